#include "platform/imaging/pixel_resize.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "platform/imaging/pixel_ops.h"

namespace Quarlo::Imaging {

namespace {

constexpr double kCubicRadius = 2.0;

// The four channels of one pixel, filtered together: the compiler's vector extension gives one SIMD
// register per pixel on every target, so each tap costs one multiply and one add.
using Pixel4 = float __attribute__((vector_size(16)));
using Lanes4 = int32_t __attribute__((vector_size(16)));
using Bytes4 = uint8_t __attribute__((vector_size(4)));

// For each output position along one axis: the first source position of its window and the weights of
// the window's taps (the same count for every position; positions past the picture's edge count as
// the edge pixel). The weights of a position sum to 1.
struct AxisWeights {
  uint32_t taps = 0;
  std::vector<uint32_t> first;
  std::vector<float> weights;  // taps per output position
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
    float* out = axis.weights.data() + size_t(i) * axis.taps;
    for (uint32_t t = 0; t < axis.taps; ++t) out[t] = float(window[t] / total);
    axis.first[i] = first;
  }
  return axis;
}

// One source row filtered along x. The row is widened to floats first, once, as every source pixel
// feeds several output pixels.
void FilterRow(const uint8_t* row, uint32_t width, const AxisWeights& x, std::vector<Pixel4>& widened,
               Pixel4* out) {
  for (uint32_t i = 0; i < width; ++i, row += 4) {
    Bytes4 bytes;
    std::memcpy(&bytes, row, sizeof bytes);
    widened[i] = __builtin_convertvector(__builtin_convertvector(bytes, Lanes4), Pixel4);
  }
  const size_t outputs = x.first.size();
  for (size_t i = 0; i < outputs; ++i) {
    const Pixel4* p = widened.data() + x.first[i];
    const float* w = x.weights.data() + i * x.taps;
    Pixel4 sum = {};
    for (uint32_t t = 0; t < x.taps; ++t) sum += w[t] * p[t];
    out[i] = sum;
  }
}

// One output row: the taps' x-filtered rows weighted and summed per pixel, rounded to bytes. The
// filter's lobes may overshoot; a premultiplied colour never exceeds its alpha.
void StoreRow(const Pixel4* const* rows, const float* weights, uint32_t taps, size_t count, uint8_t* to) {
  for (size_t i = 0; i < count; ++i, to += 4) {
    Pixel4 sum = {};
    for (uint32_t t = 0; t < taps; ++t) sum += weights[t] * rows[t][i];
    const float alpha = std::clamp(sum[3], 0.0f, 255.0f);
    const Pixel4 limit = {alpha, alpha, alpha, alpha};
    sum = sum < 0 ? Pixel4{} : sum;
    sum = sum > limit ? limit : sum;
    const Lanes4 rounded = __builtin_convertvector(sum + 0.5f, Lanes4);
    to[0] = uint8_t(rounded[0]);
    to[1] = uint8_t(rounded[1]);
    to[2] = uint8_t(rounded[2]);
    to[3] = uint8_t(rounded[3]);
  }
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
    // The x-filtered rows the current output row reads, kept in a ring: row r in slot r mod taps.
    std::vector<Pixel4> ring(size_t(newWidth) * y.taps), widened(width);
    std::vector<const Pixel4*> rows(y.taps);
    uint32_t nextRow = 0;
    for (uint32_t j = 0; j < newHeight; ++j) {
      const uint32_t first = y.first[j];
      for (; nextRow < first + y.taps; ++nextRow)
        FilterRow(pixels + size_t(nextRow) * width * 4, width, x, widened,
                  ring.data() + size_t(nextRow % y.taps) * newWidth);
      for (uint32_t t = 0; t < y.taps; ++t) rows[t] = ring.data() + size_t((first + t) % y.taps) * newWidth;
      StoreRow(rows.data(), y.weights.data() + size_t(j) * y.taps, y.taps, newWidth,
               out.data() + size_t(j) * newWidth * 4);
    }
    return out;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace Quarlo::Imaging
