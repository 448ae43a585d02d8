// ButtonBase: pushes by pointer, keyboard, access key and accessibility, and the fading state colours.

#include "widget/input/button_base.h"

#include "widget/control_paint.h"
#include "widget/events.h"
#include "widget/input/virtual_keys.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

// Keys push controls only bare or with Shift; other chords belong to the window's shortcuts.
bool PlainOrShift(const KeyEvent& event) { return (event.modifiers & ~Modifier::Shift) == 0; }

}  // namespace

// The accessible role comes from the subclass, so check boxes and other subclasses report their
// own roles through this shared base.
ButtonBase::ButtonBase(const std::string& text, Quarlo::Widget::Role accessibleRole) {
  role = accessibleRole;
  text_.SetText(text, true);
}

// The text's width changes the measured size, so layout is invalidated. NameChanged is raised
// because AccessibleName falls back to the displayed text when no explicit name is set.
void ButtonBase::SetText(const std::string& text) {
  text_.SetText(text, true);
  InvalidateMeasure();
  RaiseAutomationEvent(AutomationEvent::NameChanged);
}

// These are the in-flight values of the three fades, so a paint during a transition shows
// intermediate colours rather than the targets ColorTargets gives.
ControlColors ButtonBase::CurrentColors() const {
  return ControlColors{background_.Current(), border_.Current(), foreground_.Current()};
}

// With animate false the duration is 0 and the colours jump to their targets. Attaching and theme
// changes use this, so a control starts at its final colours instead of fading in from stale ones.
void ButtonBase::RefreshColors(bool animate) {
  const ControlColors targets = ColorTargets();
  const double seconds = animate ? GetTheme().transitionSeconds : 0;
  background_.AnimateTo(targets.background, seconds);
  border_.AnimateTo(targets.border, seconds);
  foreground_.AnimateTo(targets.foreground, seconds);
}

// The subclass's FormatText is applied on every call, so a theme's text style reaches the cached
// text before it is laid out.
ControlText& ButtonBase::FormattedText() {
  FormatText(text_);
  return text_;
}

// ColorTargets reads the subclass's state, so subclasses call this after storing the new state, as
// CheckBox::SetState does.
void ButtonBase::ShowToggleState() {
  RefreshColors(true);
  RaiseAutomationEvent(AutomationEvent::ToggleStateChanged);
}

bool ButtonBase::IsFocusable() const { return true; }
char16_t ButtonBase::AccessKey() const { return text_.AccessKey(); }

std::string ButtonBase::AccessibleName() const {
  std::string name = Widget::AccessibleName();
  return name.empty() ? text_.Display() : name;
}

// A disabled control reports failure without pushing; what a push means is left to the subclass's
// Click.
bool ButtonBase::Invoke() {
  if (!IsEnabledInTree()) return false;
  Click();
  return true;
}

bool ButtonBase::OnPointerDown(const PointerEvent& event) { return event.button == PointerButton::Left; }

// A push needs the release inside the bounds while still pressed, so dragging off before releasing
// cancels it. The release is consumed either way.
bool ButtonBase::OnPointerUp(const PointerEvent& event) {
  if (event.button != PointerButton::Left) return false;
  const Size size = ActualSize();
  if (IsPressed() && Rect{0, 0, size.width, size.height}.Contains(event.position)) Click();
  return true;
}

// Space only arms the push, and the click comes on key up. Enter clicks on key down, ignores
// auto-repeat, and only where ActivatesOnEnter allows it.
bool ButtonBase::OnKeyDown(const KeyEvent& event) {
  if (!PlainOrShift(event)) return false;
  if (event.key == Vk::Space) {
    spacePressed_ = true;
    return true;
  }
  if (event.key == Vk::Enter && ActivatesOnEnter()) {
    if (!event.repeat) Click();
    return true;
  }
  return false;
}

// Only a Space release that follows a Space press on this control clicks, so a press that began
// elsewhere does nothing here.
bool ButtonBase::OnKeyUp(const KeyEvent& event) {
  if (event.key != Vk::Space || !spacePressed_) return false;
  spacePressed_ = false;
  Click();
  return true;
}

// Losing capture disarms Space, so a later release does not click.
void ButtonBase::OnCaptureLost() { spacePressed_ = false; }

void ButtonBase::OnAccessKey() {
  Focus(FocusReason::Keyboard);
  Click();
}

void ButtonBase::OnFocusChanged(bool) { InvalidateVisual(); }
void ButtonBase::OnVisualStateChanged() { RefreshColors(true); }
void ButtonBase::OnAttached() { RefreshColors(false); }

void ButtonBase::OnThemeChanged() {
  RefreshColors(false);
  InvalidateMeasure();
}

// The cached text layout is dropped so it is rebuilt at the new scale on next use.
void ButtonBase::OnScaleChanged() { text_.Drop(); }

void ButtonBase::PaintOverlay(Canvas& canvas) { PaintFocusRing(canvas, *this); }

}  // namespace Quarlo::Widget::Input
