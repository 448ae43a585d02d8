/*
 * Copies the conversion options to and from the settings record one field at a time, names each
 * output format, and works out the size a picture is converted to. TargetSize takes a scale from
 * ScaleFor, limits it to 1 for long side and box unless enlarge is on, and rounds each side.
 */
#include "fileops/convert_options.h"

#include <algorithm>
#include <cmath>

#include "core/settings/settings.h"

namespace Quarlo::View {

// The braces fill ConvertOptions' members in declaration order, so a new field needs the same
// place here and a line in StoreConvertOptions.
ConvertOptions ConvertOptionsOf(const Settings& s) {
  return {s.convertFormat,   s.convertQuality, s.convertLossless,  s.convertResize,
          s.convertLongEdge, s.convertPercent, s.convertBoxWidth,  s.convertBoxHeight,
          s.convertEnlarge,  s.convertFolder,  s.convertOverwrite, s.convertRemoveLocation};
}

void StoreConvertOptions(const ConvertOptions& o, Settings& s) {
  s.convertFormat = o.format;
  s.convertQuality = o.quality;
  s.convertLossless = o.lossless;
  s.convertResize = o.resize;
  s.convertLongEdge = o.longEdge;
  s.convertPercent = o.percent;
  s.convertBoxWidth = o.boxWidth;
  s.convertBoxHeight = o.boxHeight;
  s.convertEnlarge = o.enlarge;
  s.convertFolder = o.folder;
  s.convertOverwrite = o.overwrite;
  s.convertRemoveLocation = o.removeLocation;
}

std::string_view FormatExtension(ConvertFormat format) {
  switch (format) {
    case ConvertFormat::Png:
      return "png";
    case ConvertFormat::WebP:
      return "webp";
    case ConvertFormat::Bmp:
      return "bmp";
    case ConvertFormat::Tiff:
      return "tif";
    case ConvertFormat::Gif:
      return "gif";
    case ConvertFormat::Jpeg:
      break;
  }
  // Jpeg, and any value outside the enum, falls through to "jpg".
  return "jpg";
}

std::string_view FormatLabel(ConvertFormat format) {
  switch (format) {
    case ConvertFormat::Png:
      return "PNG";
    case ConvertFormat::WebP:
      return "WebP";
    case ConvertFormat::Bmp:
      return "BMP";
    case ConvertFormat::Tiff:
      return "TIFF";
    case ConvertFormat::Gif:
      return "GIF";
    case ConvertFormat::Jpeg:
      break;
  }
  return "JPEG";
}

namespace {

double ScaleFor(int64_t width, int64_t height, const ConvertOptions& o) {
  switch (o.resize) {
    case ConvertResize::LongSide:
      // A longEdge of 0 or less counts as 1, so the scale stays above zero; 1920 on 4000×3000
      // gives 0.48.
      return double(std::max(o.longEdge, 1)) / double(std::max(width, height));
    case ConvertResize::Percentage:
      // Stored values outside 1 to 1,000 are clamped, giving 0.01 to 10.
      return std::clamp(o.percent, kMinPercent, kMaxPercent) / 100.0;
    case ConvertResize::FitInBox:
      // The smaller ratio keeps both sides inside the box: 4000×3000 into 1920×1080 gives
      // min(0.48, 0.36) = 0.36.
      return std::min(double(std::max(o.boxWidth, 1)) / double(width),
                      double(std::max(o.boxHeight, 1)) / double(height));
    case ConvertResize::KeepSize:
      break;
  }
  return 1;
}

}  // namespace

PixelSize TargetSize(int64_t width, int64_t height, const ConvertOptions& o) {
  // Returning early on sides below 1 also keeps ScaleFor from dividing by zero.
  if (width < 1 || height < 1 || o.resize == ConvertResize::KeepSize) return {width, height};
  double scale = ScaleFor(width, height, o);
  if (!o.enlarge && o.resize != ConvertResize::Percentage) scale = std::min(scale, 1.0);
  // 3000 × 0.36 rounds to 1080; a 1-pixel side at 0.01 rounds to 0 and is raised to 1.
  auto side = [scale](int64_t length) { return std::max<int64_t>(1, std::llround(double(length) * scale)); };
  return {side(width), side(height)};
}

}  // namespace Quarlo::View
