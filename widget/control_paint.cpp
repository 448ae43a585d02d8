/*
 * Paints the chrome several controls share: a text field's rounded frame, and a two-ring focus
 * indicator drawn just outside any control. The field frame is chosen from the FieldState flags: a
 * fill, a border stroke, and, for enabled fields, a strip along the bottom edge. For the focus
 * ring, ClipOf intersects the clipping ancestors into the control's own coordinates, and RingRect
 * pulls each ring inside that clip. HairlineWidth turns the canvas scale into a DIP width that
 * covers whole device pixels, for the thinnest borders.
 */
#include "widget/control_paint.h"

#include <algorithm>
#include <cmath>

#include "widget/canvas.h"
#include "widget/theme.h"
#include "widget/widget.h"

namespace Quarlo::Widget {
namespace {

// The outer ring sits 3 DIPs outside the control, the inner contrast ring 1 DIP outside.
constexpr float kOuterRingGap = 3;
constexpr float kOuterRingWidth = 2;
constexpr float kInnerRingGap = 1;
constexpr float kInnerRingWidth = 1;
// Borders whose alpha is at or below this count as invisible in IsVisibleBorder.
constexpr float kFaintestBorderAlpha = 0.002f;
// Height in DIPs of the bottom strip of a focused or erroneous field; other enabled fields use a
// hairline.
constexpr float kFieldStripHeight = 2;

// Grows the control's rectangle by gap on every side, e.g. size 100x30 with gap 3 gives {-3, -3,
// 106, 36}.
Rect Outset(Size size, float gap) { return Rect{-gap, -gap, size.width + 2 * gap, size.height + 2 * gap}; }

// What the control's clipping ancestors (a scroll viewer's viewport) let through, in the control's own
// coordinates; unbounded when nothing clips.
Rect ClipOf(const Widget& control) {
  // Each clipping ancestor's rectangle is moved into the control's space by subtracting this
  // origin. E.g. a control at window (50, 40) inside a viewport at (0, 30) sized 200x100 gets a
  // clip of left -50, top -10, right 150, bottom 90.
  const Point origin = control.LocalToWindow({0, 0});
  float left = -kUnbounded, top = -kUnbounded, right = kUnbounded, bottom = kUnbounded;
  // Every clipping ancestor up to the root narrows the running intersection. Without any, the
  // result stays ±kUnbounded, and disjoint clips give a negative size that RingRect clamps to
  // zero.
  for (const Widget* w = control.Parent(); w; w = w->Parent()) {
    if (!w->ClipsToBounds()) continue;
    const Point corner = w->LocalToWindow({0, 0});
    const Size size = w->ActualSize();
    left = std::max(left, corner.x - origin.x);
    top = std::max(top, corner.y - origin.y);
    right = std::min(right, corner.x + size.width - origin.x);
    bottom = std::min(bottom, corner.y + size.height - origin.y);
  }
  return Rect{left, top, right - left, bottom - top};
}

// The ring gap outside the control, pulled in wherever the clip would cut it, so that a control touching
// a viewport's edge still shows all four sides of its ring (the stroke is centred on the rectangle).
Rect RingRect(Size size, float gap, float width, const Rect& clip) {
  // Half the stroke width is kept inside the clip on each side. E.g. size 100x30, gap 3, width 2
  // and a clip whose top is at 0: ring.y is -3 but top becomes max(-3, 1) = 1, so the ring's top
  // edge stays fully visible.
  const Rect ring = Outset(size, gap);
  const float half = width / 2;
  const float left = std::max(ring.x, clip.x + half), top = std::max(ring.y, clip.y + half);
  const float right = std::min(ring.Right(), clip.Right() - half);
  const float bottom = std::min(ring.Bottom(), clip.Bottom() - half);
  return Rect{left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

}  // namespace

// Rounds the scale to whole device pixels, at least one, then converts back to DIPs. E.g. scale
// 1.5 gives 2 / 1.5 ≈ 1.33 DIPs (2 pixels), and scale 0.5 gives 1 / 0.5 = 2 DIPs (1 pixel). The
// negated test also sends NaN, zero and negative scales to 1.
float HairlineWidth(float scale) {
  if (!(scale > 0)) return 1;
  return std::max(std::round(scale), 1.0f) / scale;
}

bool IsVisibleBorder(const Color& color) { return color.a > kFaintestBorderAlpha; }

void PaintFieldFrame(Canvas& canvas, const Theme& theme, Size size, const FieldState& state) {
  const Rect bounds{0, 0, size.width, size.height};
  // Fill precedence: disabled, then focused, then hovered, else the plain control fill.
  ThemeColor fill = ThemeColor::ControlFill;
  if (!state.enabled) {
    fill = ThemeColor::ControlFillDisabled;
  } else if (state.focused) {
    fill = ThemeColor::PopupBackground;
  } else if (state.hovered) {
    fill = ThemeColor::ControlFillHover;
  }
  canvas.FillRoundedRect(bounds, theme.cornerRadius, theme.Get(fill));
  // An error border wins even on a disabled field; otherwise disabled fields get the divider
  // colour.
  const ThemeColor border = state.error     ? ThemeColor::Critical
                            : state.enabled ? ThemeColor::ControlBorder
                                            : ThemeColor::Divider;
  const float hairline = HairlineWidth(canvas.Scale());
  canvas.StrokeRoundedRect(bounds, theme.cornerRadius, theme.Get(border), hairline);
  // Disabled fields end here, with no bottom strip.
  if (!state.enabled) return;
  // The strip is clipped to the rounded frame, so it follows the bottom corners instead of poking
  // out of them.
  canvas.PushRoundedClip(bounds, theme.cornerRadius);
  const bool marked = state.focused || state.error;
  // Focus or error gives the 2-DIP strip, in Critical for errors and Accent for focus. A plain
  // enabled field gets a hairline in StrongBorder.
  const float strip = marked ? kFieldStripHeight : hairline;
  const ThemeColor colour = state.error ? ThemeColor::Critical
                            : marked    ? ThemeColor::Accent
                                        : ThemeColor::StrongBorder;
  canvas.FillRect(Rect{0, size.height - strip, size.width, strip}, theme.Get(colour));
  canvas.PopClip();
}

void PaintFocusRing(Canvas& canvas, const Widget& control) {
  // Nothing is drawn unless the control says its focus visual is shown.
  if (!control.IsFocusVisualShown()) return;
  const Theme& theme = control.GetTheme();
  const Size size = control.ActualSize();
  const Rect clip = ClipOf(control);
  // Each ring's corner radius grows by its gap, so it stays concentric with the control's corners.
  // The outer StrongForeground ring and the inner InverseSurface ring contrast with each other on
  // any background.
  canvas.StrokeRoundedRect(RingRect(size, kOuterRingGap, kOuterRingWidth, clip),
                           theme.cornerRadius + kOuterRingGap, theme.Get(ThemeColor::StrongForeground),
                           kOuterRingWidth);
  canvas.StrokeRoundedRect(RingRect(size, kInnerRingGap, kInnerRingWidth, clip),
                           theme.cornerRadius + kInnerRingGap, theme.Get(ThemeColor::InverseSurface),
                           kInnerRingWidth);
}

}  // namespace Quarlo::Widget
