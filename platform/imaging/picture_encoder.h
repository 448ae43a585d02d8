#pragma once
// Encoding a picture into one of the formats the converter writes: JPEG (libjpeg-turbo), PNG (libpng),
// WebP (libwebp), BMP (a writer of our own), TIFF (libtiff) and GIF (libimagequant's palette, giflib).
// The encoders take premultiplied BGRA, as every decoded picture is held, and make from it what each
// format stores: straight alpha, or colours composited over white where the format has no alpha.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/imaging/pixel_memory.h"

namespace Quarlo::Imaging {

// The formats in the order of their stored numbers (the converter's format setting).
enum class EncodedFormat : int32_t { Jpeg = 0, Png = 1, WebP = 2, Bmp = 3, Tiff = 4, Gif = 5 };

// WebP cannot hold a side longer than this.
inline constexpr uint32_t kWebpLargestSide = 16383;
// The GIF screen and BMP header store sides in 16 and 32 bits.
inline constexpr uint32_t kGifLargestSide = 65535;

struct EncodeSettings {
  EncodedFormat format = EncodedFormat::Jpeg;
  int quality = 90;       // JPEG and lossy WebP, clamped to 1 to 100
  bool lossless = false;  // WebP only
  // A TIFF-structured EXIF block (no "Exif\0\0" prefix) and an RGB ICC profile to store with the
  // pixels; empty: none. BMP and GIF store neither, TIFF only the profile.
  std::span<const uint8_t> exif;
  std::span<const uint8_t> icc;
};

// The encoded file, or an empty vector when the picture cannot be stored in the format (a side too
// long, fewer than width × height × 4 bytes, a library failure, no memory). pixels (premultiplied
// BGRA, stride width × 4) are consumed: they are made straight or composited in place.
std::vector<uint8_t> EncodePicture(PixelBytes pixels, uint32_t width, uint32_t height,
                                   const EncodeSettings& settings);

// Row y (0 at the top) of a picture as straight BGRA, width × 4 bytes, valid until the next call; rows
// may be asked for in any order. Null stops the encoding, which then gives nothing.
using StraightRows = std::function<const uint8_t*(uint32_t y)>;

// The PNG (without metadata) and the BMP that EncodePicture makes, from a picture's rows: for a caller
// that holds the pixels in pieces and can spare no whole copy of them (the clipboard's copy of a huge
// picture). hasAlpha: some alpha byte is below 255; without, the PNG is RGB and the BMP 24-bit. Empty
// on the failures EncodePicture has, and when rows stops.
std::vector<uint8_t> EncodePngRows(uint32_t width, uint32_t height, bool hasAlpha, const StraightRows& rows);
std::vector<uint8_t> EncodeBmpRows(uint32_t width, uint32_t height, bool hasAlpha, const StraightRows& rows);

// Turns count premultiplied BGRA pixels straight, in place: a colour byte c of a pixel with alpha a
// strictly between 0 and 255 becomes min((c × 255 + a / 2) / a, 255).
void Unpremultiply(uint8_t* bgra, size_t count);

// Composites count premultiplied BGRA pixels over white, in place: each colour byte gains 255 − alpha
// and alpha becomes 255.
void CompositeOverWhite(uint8_t* bgra, size_t count);

}  // namespace Quarlo::Imaging
