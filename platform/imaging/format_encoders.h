#pragma once
// The per-format encoders behind EncodePicture, one file each. Each takes width × height pixels in the
// form its format stores (see EncodePicture) and returns the encoded file, or empty on any failure.

#include <cstdint>
#include <vector>

#include "platform/imaging/picture_encoder.h"

namespace Quarlo::Imaging {

// Opaque BGRA (alpha 255; it is ignored).
std::vector<uint8_t> EncodeJpegFile(const uint8_t* bgra, uint32_t width, uint32_t height,
                                    const EncodeSettings& settings);
// Straight BGRA; written without alpha when hasAlpha is false.
std::vector<uint8_t> EncodePngFile(const StraightRows& rows, uint32_t width, uint32_t height, bool hasAlpha,
                                   const EncodeSettings& settings);
std::vector<uint8_t> EncodeWebpFile(const uint8_t* bgra, uint32_t width, uint32_t height,
                                    const EncodeSettings& settings);
std::vector<uint8_t> EncodeTiffFile(const uint8_t* bgra, uint32_t width, uint32_t height, bool hasAlpha,
                                    const EncodeSettings& settings);
// Straight BGRA; modified in place (alpha is cut to 0 or 255 at one half before the palette is made).
std::vector<uint8_t> EncodeGifFile(uint8_t* bgra, uint32_t width, uint32_t height, bool hasAlpha);
// Straight BGRA with alpha as 32 bits, or opaque BGRA as 24 bits.
std::vector<uint8_t> EncodeBmpFile(const StraightRows& rows, uint32_t width, uint32_t height, bool hasAlpha);

// The rows of width × height BGRA pixels held in one buffer.
StraightRows RowsOf(const uint8_t* bgra, uint32_t width);

}  // namespace Quarlo::Imaging
