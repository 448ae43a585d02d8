#include "platform/imaging/pixel_resize.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "platform/imaging/pixel_ops.h"

namespace Quarlo::Imaging {

namespace {

constexpr double kCubicRadius = 2.0;
constexpr int kWeightBits = 14;  // weights in 1/16384
// The horizontal pass keeps 4 bits below the byte, so that two roundings do not add up.
constexpr int kCarryBits = 4;
constexpr int kHorizontalShift = kWeightBits - kCarryBits;
constexpr int kVerticalShift = kWeightBits + kCarryBits;

// For each output position along one axis: the first source position of its window and the weights of
// the window's taps (the same count for every position; positions past the picture's edge count as
// the edge pixel).
struct AxisWeights {
  uint32_t taps = 0;
  std::vector<uint32_t> first;
  std::vector<int16_t> weights;  // taps per output position
};

AxisWeights WeightsFor(uint32_t source, uint32_t target) {
  const double scale = double(target) / source;
  const double widen = std::max(1.0, 1.0 / scale);
  const double support = kCubicRadius * widen;
  AxisWeights axis;
  axis.taps = std::min<uint32_t>(source, uint32_t(std::ceil(support * 2)) + 1);
  axis.first.resize(target);
  axis.weights.resize(size_t(target) * axis.taps);
  std::vector<double> window(axis.taps);
  for (uint32_t i = 0; i < target; ++i) {
    const double centre = (i + 0.5) / scale - 0.5;
    const int64_t low = int64_t(std::floor(centre - support)) + 1;
    const int64_t high = int64_t(std::floor(centre + support));
    const uint32_t first = uint32_t(std::clamp<int64_t>(low, 0, int64_t(source - axis.taps)));
    std::fill(window.begin(), window.end(), 0.0);
    double total = 0;
    for (int64_t s = low; s <= high; ++s) {
      const double weight = CubicWeight((double(s) - centre) / widen);
      const int64_t at = std::clamp<int64_t>(s, 0, source - 1) - first;
      window[size_t(std::clamp<int64_t>(at, 0, axis.taps - 1))] += weight;
      total += weight;
    }
    int16_t* out = axis.weights.data() + size_t(i) * axis.taps;
    int sum = 0;
    for (uint32_t t = 0; t < axis.taps; ++t) {
      out[t] = int16_t(std::lround(window[t] / total * (1 << kWeightBits)));
      sum += out[t];
    }
    // Rounding may leave the sum a little off; the largest weight takes the difference.
    *std::max_element(out, out + axis.taps) += int16_t((1 << kWeightBits) - sum);
    axis.first[i] = first;
  }
  return axis;
}

// One source row filtered along x: newWidth × 4 values with kCarryBits below the byte.
void FilterRow(const uint8_t* row, const AxisWeights& x, uint32_t newWidth, int16_t* out) {
  for (uint32_t i = 0; i < newWidth; ++i) {
    const uint8_t* p = row + size_t(x.first[i]) * 4;
    const int16_t* w = x.weights.data() + size_t(i) * x.taps;
    int32_t b = 0, g = 0, r = 0, a = 0;
    for (uint32_t t = 0; t < x.taps; ++t, p += 4) {
      b += w[t] * p[0];
      g += w[t] * p[1];
      r += w[t] * p[2];
      a += w[t] * p[3];
    }
    constexpr int32_t half = 1 << (kHorizontalShift - 1);
    out[i * 4 + 0] = int16_t((b + half) >> kHorizontalShift);
    out[i * 4 + 1] = int16_t((g + half) >> kHorizontalShift);
    out[i * 4 + 2] = int16_t((r + half) >> kHorizontalShift);
    out[i * 4 + 3] = int16_t((a + half) >> kHorizontalShift);
  }
}

uint8_t ToByte(int32_t sum) {
  return uint8_t(std::clamp((sum + (1 << (kVerticalShift - 1))) >> kVerticalShift, 0, 255));
}

}  // namespace

double CubicWeight(double distance) {
  const double d = std::fabs(distance);
  if (d < 1) return (1.5 * d - 2.5) * d * d + 1;
  if (d < 2) return ((-0.5 * d + 2.5) * d - 4) * d + 2;
  return 0;
}

PixelBytes ResizePixels(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t newWidth,
                        uint32_t newHeight) {
  if (width == 0 || height == 0 || newWidth == 0 || newHeight == 0) return {};
  try {
    const AxisWeights x = WeightsFor(width, newWidth);
    const AxisWeights y = WeightsFor(height, newHeight);
    PixelBytes out = AllocatePixels(newWidth, newHeight);
    const size_t rowValues = size_t(newWidth) * 4;
    // The x-filtered rows the current output row reads, kept in a ring: row r in slot r mod taps.
    std::vector<int16_t> ring(rowValues * y.taps);
    std::vector<int32_t> sums(rowValues);
    uint32_t nextRow = 0;
    for (uint32_t j = 0; j < newHeight; ++j) {
      const uint32_t first = y.first[j];
      for (; nextRow < first + y.taps; ++nextRow)
        FilterRow(pixels + size_t(nextRow) * width * 4, x, newWidth,
                  ring.data() + (nextRow % y.taps) * rowValues);
      std::fill(sums.begin(), sums.end(), 0);
      const int16_t* w = y.weights.data() + size_t(j) * y.taps;
      for (uint32_t t = 0; t < y.taps; ++t) {
        const int16_t* row = ring.data() + ((first + t) % y.taps) * rowValues;
        const int32_t weight = w[t];
        for (size_t v = 0; v < rowValues; ++v) sums[v] += weight * row[v];
      }
      uint8_t* to = out.data() + size_t(j) * rowValues;
      for (size_t v = 0; v < rowValues; v += 4) {
        // The filter's lobes may overshoot; a premultiplied colour never exceeds its alpha.
        const uint8_t alpha = ToByte(sums[v + 3]);
        to[v + 0] = std::min(ToByte(sums[v + 0]), alpha);
        to[v + 1] = std::min(ToByte(sums[v + 1]), alpha);
        to[v + 2] = std::min(ToByte(sums[v + 2]), alpha);
        to[v + 3] = alpha;
      }
    }
    return out;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace Quarlo::Imaging
