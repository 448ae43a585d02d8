// TileView: painting the visible tiles (background, thumbnail or placeholder, texts, focus) or the empty
// text, with the per-index cache of text layouts.

#include <algorithm>
#include <cmath>

#include "widget/list/tile_view.h"
#include "widget/theme.h"
#include "widget/toolkit_language.h"

namespace Quarlo::Widget::List {

namespace {

// Paints a TileView. Paint clips to the content rectangle. When there is no source or no items, it
// draws only the centred empty-state text. Otherwise it walks the visible index range and paints
// each tile in layers. Each tile gets a background that shows hover, selection and high contrast.
// Next comes the source's thumbnail fitted into a fixed box, or a placeholder, then up to two text
// lines from the per-index layout cache, and last a two-ring focus outline. The thumbnail size
// requested from the source is computed once per frame in device pixels, so every tile in a frame
// asks for the same size.
constexpr char32_t kPlaceholderGlyph = 0xEB9F;
constexpr float kPlaceholderGlyphSize = 28;
constexpr float kBackgroundInset = 2;
constexpr float kThumbnailInset = 8;
constexpr float kTitleGap = 14;  // from the thumbnail box's bottom edge (8 margin + 6)
constexpr float kSelectedAlphaDark = 0.26f;
constexpr float kSelectedAlphaLight = 0.15f;
constexpr float kSelectedHoverExtra = 0.07f;
constexpr float kSelectedStroke = 1.5f;
constexpr float kFocusOuterStroke = 2;
constexpr float kFocusInnerStroke = 1;
constexpr float kEmptyTextMaxDrop = 80;

// Moves each edge inward by the amount, with width and height clamped at zero. A rect 3 wide inset
// by 2 becomes 0 wide, not -1.
Rect Inset(Rect r, float by) {
  return Rect{r.x + by, r.y + by, std::max(r.width - 2 * by, 0.0f), std::max(r.height - 2 * by, 0.0f)};
}

// The bitmap's own size scaled to fit inside box, centred.
Rect FitInside(const Bitmap& bitmap, Rect box) {
  // The smaller axis ratio wins, so the whole bitmap fits. A 200x100 bitmap in an 80x80 box scales
  // by min(0.4, 0.8) = 0.4 to 80x40 and sits (80 - 40) / 2 = 20 below the box top. PaintTile calls
  // this only after checking that both bitmap sides are positive, so neither division is by zero.
  const float scale = std::min(box.width / static_cast<float>(bitmap.Width()),
                               box.height / static_cast<float>(bitmap.Height()));
  const float width = static_cast<float>(bitmap.Width()) * scale;
  const float height = static_cast<float>(bitmap.Height()) * scale;
  return Rect{box.x + (box.width - width) * 0.5f, box.y + (box.height - height) * 0.5f, width, height};
}

// Snaps the rect's position to device pixels but keeps its size in device pixels wherever it lands: a
// thumbnail then has one size through a whole scroll, and its one shrunk copy serves every frame.
Rect SnapKeepingSize(const Canvas& canvas, Rect rect) {
  const float scale = canvas.Scale();
  // Only the corner goes through SnapRect, as a zero-sized rect, so snapping cannot alter the
  // size. The size is rounded on its own: at scale 1.5, a width of 79.9 becomes round(119.85) =
  // 120 device pixels, which is 80 logical.
  const Rect origin = canvas.SnapRect(Rect{rect.x, rect.y, 0, 0});
  return Rect{origin.x, origin.y, std::round(rect.width * scale) / scale,
              std::round(rect.height * scale) / scale};
}

}  // namespace

// Returns the title and subtitle layouts for an index. Both are rebuilt only when the stored width
// differs from the one asked for; a call with the same width returns the stored entry untouched.
// Both lines are one line high and centred, and they are trimmed with an ellipsis instead of
// wrapping.
const TileView::TileTexts& TileView::TextsOf(int64_t index, float width) {
  TileTexts& entry = layoutCache_[index];
  if (entry.width == width) return entry;
  TextOptions options;
  options.alignment = TextAlignment::Center;
  options.verticalAlignment = TextVerticalAlignment::Center;
  options.wrapping = TextWrapping::None;
  options.trimming = TextTrimming::CharacterEllipsis;
  const Size maximum{width, geometry_.LineHeight()};
  entry.title = TextLayout::Create(source_->Title(index), titleStyle_, maximum, options);
  // Cleared before the checks below. An entry rebuilt for a one-line geometry, or for an empty
  // subtitle, then holds no subtitle, and PaintTile skips drawing it.
  entry.subtitle = {};
  // A subtitle layout is built only when the geometry allows a second text line and the source's
  // subtitle is non-empty.
  if (geometry_.textLines > 1) {
    const std::string_view subtitle = source_->Subtitle(index);
    if (!subtitle.empty()) entry.subtitle = TextLayout::Create(subtitle, subtitleStyle_, maximum, options);
  }
  // The width is stored only after both layouts are built, because it is the key the next call
  // compares against.
  entry.width = width;
  return entry;
}

void TileView::Paint(Canvas& canvas) {
  const Theme& theme = GetTheme();
  canvas.PushClip(ContentRect());
  // This path pops the clip pushed above as well, so pushes and pops stay paired.
  if (!source_ || itemCount_ == 0) {
    PaintEmpty(canvas, theme);
    canvas.PopClip();
    return;
  }
  // Once the cache holds more entries than the limit, it is emptied whole and then refilled by
  // this frame's visible tiles through TextsOf.
  if (layoutCache_.size() > kTileLayoutCacheLimit) layoutCache_.clear();
  const float scale = canvas.Scale();
  // Thumbnail size in device pixels, at least 1 on each side. A 96-wide tile at scale 1.25 asks
  // for round(120) = 120 pixels.
  const Size pixels{std::max(1.0f, std::round(scale * geometry_.tileWidth)),
                    std::max(1.0f, std::round(scale * geometry_.tileHeight))};
  const IndexRange visible = VisibleItems(0);
  for (int64_t i = visible.begin; i < visible.end; ++i) PaintTile(canvas, theme, i, pixels);
  canvas.PopClip();
}

void TileView::PaintEmpty(Canvas& canvas, const Theme& theme) {
  // Built once, on first use, from the title style at the theme's body text size with no size
  // bound. Later calls reuse it.
  if (!emptyLayout_) {
    TextStyle style = titleStyle_;
    style.size = theme.Metric(ThemeMetric::BodyTextSize);
    emptyLayout_ = TextLayout::Create(ToolkitString(ToolkitText::NothingToShow), style,
                                      Size{kUnbounded, kUnbounded}, TextOptions{});
  }
  const Rect content = ContentRect();
  const Size text = emptyLayout_.Metrics();
  // Centred across the content width. Vertically, the text is centred on half the content height,
  // but that centre never drops more than kEmptyTextMaxDrop below the content top. In a 600-high
  // view, a 20-high text has its top at content.y + min(80, 300) - 10 = content.y + 70.
  const Point at{(content.width - text.width) * 0.5f,
                 content.y + std::min(kEmptyTextMaxDrop, content.height * 0.5f) - text.height * 0.5f};
  canvas.DrawText(emptyLayout_, at, theme.Get(ThemeColor::TextSecondary));
}

// Layers are drawn in this order: background, thumbnail or placeholder, texts, focus rings. Each
// later layer paints over the earlier ones.
void TileView::PaintTile(Canvas& canvas, const Theme& theme, int64_t index, Size thumbnailPixels) {
  const Rect cell = TileRect(index);
  const Rect background = canvas.SnapRect(Inset(cell, kBackgroundInset));
  const bool selected = selection.IsSelected(index);
  const bool hovered = index == hoverIndex_;
  const bool contrast = theme.highContrast;
  ThemeColor titleColor = ThemeColor::TextPrimary;
  ThemeColor subtitleColor = ThemeColor::TextSecondary;
  // There are three background cases. An unselected tile is filled only while hovered. A selected
  // tile in high contrast gets the solid accent, and both texts switch to the on-accent colour.
  // Any other selected tile gets a translucent accent fill plus an accent stroke.
  if (!selected) {
    if (hovered)
      canvas.FillRoundedRect(background, theme.cornerRadius, theme.Get(ThemeColor::SubtleFillHover));
  } else if (contrast) {
    canvas.FillRoundedRect(background, theme.cornerRadius, theme.Get(ThemeColor::Accent));
    titleColor = subtitleColor = ThemeColor::TextOnAccent;
  } else {
    // Dark themes use the stronger tint, and hover adds a fixed amount. A hovered, selected tile
    // on a dark theme fills at 0.26 + 0.07 = 0.33 alpha.
    const float alpha = (theme.mode == ThemeKind::Dark ? kSelectedAlphaDark : kSelectedAlphaLight) +
                        (hovered ? kSelectedHoverExtra : 0.0f);
    canvas.FillRoundedRect(background, theme.cornerRadius, theme.Get(ThemeColor::Accent).WithAlpha(alpha));
    canvas.StrokeRoundedRect(background, theme.cornerRadius, theme.Get(ThemeColor::Accent), kSelectedStroke);
  }

  // The box keeps the tile's full configured size and is offset from the cell corner by the inset.
  // The background, by contrast, is inset on all sides.
  const Rect box{cell.x + kThumbnailInset, cell.y + kThumbnailInset, geometry_.tileWidth,
                 geometry_.tileHeight};
  const Bitmap bitmap = source_->Thumbnail(index, static_cast<int>(thumbnailPixels.width),
                                           static_cast<int>(thumbnailPixels.height));
  // A bitmap with a zero side counts as no thumbnail, and the outlined placeholder box with its
  // glyph is drawn instead.
  if (bitmap.Width() > 0 && bitmap.Height() > 0) {
    canvas.DrawBitmap(bitmap, SnapKeepingSize(canvas, FitInside(bitmap, box)), Rect{}, 1,
                      Interpolation::HighQualityCubic);
  } else {
    canvas.FillRoundedRect(box, theme.cornerRadius, theme.Get(ThemeColor::ControlFill));
    canvas.StrokeRoundedRect(box, theme.cornerRadius, theme.Get(ThemeColor::ControlBorder), 1);
    canvas.DrawIcon(kPlaceholderGlyph, box, kPlaceholderGlyphSize, theme.Get(ThemeColor::TextDisabled));
  }

  if (geometry_.textLines > 0) {
    const TileTexts& texts = TextsOf(index, geometry_.tileWidth);
    // The title starts at the box's left edge and at tileHeight + kTitleGap below the cell top.
    // The subtitle goes one line height lower.
    const Point title{cell.x + kThumbnailInset, cell.y + geometry_.tileHeight + kTitleGap};
    canvas.DrawText(texts.title, title, theme.Get(titleColor));
    if (texts.subtitle) {
      canvas.DrawText(texts.subtitle, Point{title.x, title.y + geometry_.LineHeight()},
                      theme.Get(subtitleColor));
    }
  }

  // Drawn only for the focused index, and only while focus visuals are shown. The outer ring lies
  // on the background edge. The thinner inner ring is inset by the outer stroke width, with a
  // corner radius one smaller, clamped at zero.
  if (IsFocusVisualShown() && index == selection.Focus()) {
    canvas.StrokeRoundedRect(background, theme.cornerRadius, theme.Get(ThemeColor::StrongForeground),
                             kFocusOuterStroke);
    canvas.StrokeRoundedRect(Inset(background, kFocusOuterStroke), std::max(theme.cornerRadius - 1, 0.0f),
                             theme.Get(ThemeColor::InverseSurface), kFocusInnerStroke);
  }
}

}  // namespace Quarlo::Widget::List
