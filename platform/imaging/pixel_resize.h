#pragma once
// Resizing a premultiplied BGRA picture with a separable cubic filter: the converter's resizer. When
// shrinking, the filter widens with the scale, so that every source pixel contributes to the result
// however large the factor (a fixed-width filter would skip pixels and alias, as point sampling does).

#include <cstdint>

#include "platform/imaging/pixel_memory.h"

namespace Quarlo::Imaging {

// The Catmull-Rom cubic: sharp, with small negative lobes; 2 source pixels on each side at scale 1.
double CubicWeight(double distance);

// Resizes width × height premultiplied pixels (stride width × 4) to newWidth × newHeight. Colours
// never exceed their alpha in the result. Empty when a size is 0 or memory runs out.
PixelBytes ResizePixels(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t newWidth,
                        uint32_t newHeight);

}  // namespace Quarlo::Imaging
