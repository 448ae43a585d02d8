/*
 * Turns a premultiplied BGRA picture into an encoded file. EncodePicture checks the sizes first.
 * For JPEG and opaque BMP it composites the pixels over white. Otherwise it makes the pixels
 * straight in place and hands them to EncodeStraight, which picks the format's encoder.
 * EncodePngRows and EncodeBmpRows reach the same PNG and BMP writers from rows a caller supplies,
 * and every entry turns std::bad_alloc into an empty vector.
 */
#include "platform/imaging/picture_encoder.h"

#include <algorithm>
#include <new>

#include "platform/imaging/format_encoders.h"
#include "platform/imaging/pixel_ops.h"

namespace Quarlo::Imaging {

namespace {

std::vector<uint8_t> EncodeStraight(uint8_t* bgra, uint32_t width, uint32_t height, bool hasAlpha,
                                    const EncodeSettings& settings) {
  switch (settings.format) {
    case EncodedFormat::Png:
      return EncodePngFile(RowsOf(bgra, width), width, height, hasAlpha, settings);
    case EncodedFormat::WebP:
      return EncodeWebpFile(bgra, width, height, settings);
    case EncodedFormat::Tiff:
      return EncodeTiffFile(bgra, width, height, hasAlpha, settings);
    case EncodedFormat::Gif:
      return EncodeGifFile(bgra, width, height, hasAlpha);
    case EncodedFormat::Bmp:
      // Only pictures with some alpha below 255 reach this case from EncodePicture, so this BMP
      // always keeps its alpha channel.
      return EncodeBmpFile(RowsOf(bgra, width), width, height, true);
    case EncodedFormat::Jpeg:
      // EncodePicture handles JPEG before calling here, so this case only yields an empty vector.
      break;
  }
  return {};
}

}  // namespace

StraightRows RowsOf(const uint8_t* bgra, uint32_t width) {
  // Row y starts y × width × 4 bytes in: for width 3, row 2 starts at byte 24. The pixels must
  // outlive every call.
  return [bgra, width](uint32_t y) { return bgra + size_t(y) * width * 4; };
}

std::vector<uint8_t> EncodePngRows(uint32_t width, uint32_t height, bool hasAlpha, const StraightRows& rows) {
  try {
    return EncodePngFile(rows, width, height, hasAlpha, EncodeSettings{});
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::vector<uint8_t> EncodeBmpRows(uint32_t width, uint32_t height, bool hasAlpha, const StraightRows& rows) {
  try {
    return EncodeBmpFile(rows, width, height, hasAlpha);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

void Unpremultiply(uint8_t* bgra, size_t count) {
  for (size_t i = 0; i < count; ++i, bgra += 4) {
    const uint32_t a = bgra[3];
    if (a == 0 || a == 255) continue;
    // The quotient is rounded to nearest: c 64 with a 128 gives (16320 + 64) / 128 = 128. Skipping
    // alpha 0 and 255 avoids dividing by zero and leaves opaque pixels untouched.
    for (int c = 0; c < 3; ++c) bgra[c] = uint8_t(std::min<uint32_t>((bgra[c] * 255u + a / 2) / a, 255));
  }
}

void CompositeOverWhite(uint8_t* bgra, size_t count) {
  for (size_t i = 0; i < count; ++i, bgra += 4) {
    // A colour of 64 with alpha 128 lacks 127 and becomes 191.
    const uint32_t lack = 255u - bgra[3];
    // Premultiplied colours never exceed their alpha, but damaged input may; the sum is capped.
    for (int c = 0; c < 3; ++c) bgra[c] = uint8_t(std::min<uint32_t>(bgra[c] + lack, 255));
    bgra[3] = 255;
  }
}

std::vector<uint8_t> EncodePicture(PixelBytes pixels, uint32_t width, uint32_t height,
                                   const EncodeSettings& settings) {
  // Dividing the byte count, rather than multiplying the sides, cannot overflow. With 40 bytes and
  // width 2 there are 5 whole rows, so height 6 is refused.
  if (width < 1 || height < 1 || pixels.size() / 4 / width < height) return {};
  if (settings.format == EncodedFormat::WebP && (width > kWebpLargestSide || height > kWebpLargestSide))
    return {};
  if (settings.format == EncodedFormat::Gif && (width > kGifLargestSide || height > kGifLargestSide))
    return {};
  const size_t count = size_t(width) * height;
  // Only the first width × height pixels are scanned; any bytes past them are ignored.
  const bool hasAlpha = AnyAlphaBelowOpaque({pixels.data(), count * 4});
  try {
    // JPEG has no alpha, and an opaque BMP is stored in 24 bits: both take the colours over white.
    if (settings.format == EncodedFormat::Jpeg || (settings.format == EncodedFormat::Bmp && !hasAlpha)) {
      if (hasAlpha) CompositeOverWhite(pixels.data(), count);  // opaque pixels are their own composite
      if (settings.format == EncodedFormat::Jpeg)
        return EncodeJpegFile(pixels.data(), width, height, settings);
      return EncodeBmpFile(RowsOf(pixels.data(), width), width, height, false);
    }
    Unpremultiply(pixels.data(), count);
    return EncodeStraight(pixels.data(), width, height, hasAlpha, settings);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace Quarlo::Imaging
