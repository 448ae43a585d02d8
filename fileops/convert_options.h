#pragma once
// The conversion settings: what the converter writes (format, quality), how it resizes, and where the
// results go. They live in the settings record; the options dialog edits a ConvertOptions copy, and a
// run works from the copy taken when the dialog was accepted.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings/setting_choices.h"

namespace Quarlo::View {

struct Settings;

struct ConvertOptions {
  ConvertFormat format = ConvertFormat::Jpeg;
  int quality = 90;       // JPEG and lossy WebP, 1 to 100
  bool lossless = false;  // WebP
  ConvertResize resize = ConvertResize::KeepSize;
  int longEdge = 1920;                    // pixels, 16 to 30,000
  int percent = 50;                       // 1 to 1,000
  int boxWidth = 1920, boxHeight = 1080;  // pixels, 16 to 30,000
  bool enlarge = false;                   // pictures smaller than the target grow to it
  std::string folder;                     // empty: the picture's own folder
  bool overwrite = false;                 // replace files with the same name
  bool removeLocation = true;             // leave the original's GPS directory out of the copies

  bool operator==(const ConvertOptions&) const = default;
};

// The limits of the dialog's number boxes.
inline constexpr int kMinQuality = 1, kMaxQuality = 100;
inline constexpr int kMinSide = 16, kMaxSide = 30000;
inline constexpr int kMinPercent = 1, kMaxPercent = 1000;

ConvertOptions ConvertOptionsOf(const Settings& settings);
void StoreConvertOptions(const ConvertOptions& options, Settings& settings);

// The extension written for a format, without the dot: "jpg", "png", "webp", "bmp", "tif", "gif".
std::string_view FormatExtension(ConvertFormat format);
// The name shown in the format combo: "JPEG", "PNG", "WebP", "BMP", "TIFF", "GIF".
std::string_view FormatLabel(ConvertFormat format);

struct PixelSize {
  int64_t width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The size a width × height picture is converted to. Sizes below 1 and "keep size" leave it as it is.
// Long side and box shrink only, unless enlarge is on; a percentage enlarges whatever enlarge says.
// Each side is rounded half away from zero and is at least 1.
PixelSize TargetSize(int64_t width, int64_t height, const ConvertOptions& options);

}  // namespace Quarlo::View
