/*
 * Computes benchmark pictures pixel by pixel from their coordinates alone, with no image kept in
 * memory. Pixel takes a hue from the seed's base hue plus a sweep across x, and a brightness from
 * a ramp down y. It converts these through FromHsv, then adds grain from PositionHash, each
 * channel reading the hash shifted by 0, 8 or 16 bits. Row unpacks Pixel's 0xRRGGBB values into
 * byte triples. ParseNumber checks command-line numbers for the picture maker.
 */
#include "bench/viewers/bench_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quarlo::Bench {
namespace {

constexpr double kGoldenAngle = 137.507764;
constexpr double kHueSweep = 120.0;  // degrees from the left edge to the right edge
constexpr double kSaturation = 0.75;
constexpr double kTopValue = 0.45, kBottomValue = 0.95;
constexpr int kGrain = 20;  // each channel moves by up to this much either way

struct Channels {
  double r, g, b;
};

Channels FromHsv(double hue, double saturation, double value) {
  // Standard HSV to RGB by 60-degree sector; for example, hue 200 gives sector 3.33 and row {0, x,
  // c}, so blue leads.
  const double sector = std::fmod(hue, 360.0) / 60.0;
  const double c = value * saturation;
  const double x = c * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
  const double m = value - c;
  const int index = int(sector) % 6;
  const Channels table[6] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
  const Channels& t = table[index];
  return {t.r + m, t.g + m, t.b + m};
}

uint8_t WithGrain(double channel, uint32_t noise) {
  // The offset falls between -20 and +20 inclusive, because the remainder is taken modulo 41.
  const int grain = int(noise % (2 * kGrain + 1)) - kGrain;
  // The clamp keeps grained channels inside a byte: a value of 0.95 rounds to 242, and +20 would
  // give 262, which is held at 255.
  return uint8_t(std::clamp(int(std::lround(channel * 255.0)) + grain, 0, 255));
}

}  // namespace

uint32_t PositionHash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

bool ParseNumber(const char* text, unsigned long max, uint32_t& out) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  // Empty or non-numeric text, trailing characters, zero and anything above max are all rejected.
  if (end == text || *end != '\0' || value == 0 || value > max) return false;
  out = uint32_t(value);
  return true;
}

BenchPicture::BenchPicture(uint32_t width, uint32_t height, uint32_t seed)
    : width_(width), height_(height), seed_(seed), baseHue_(std::fmod(seed * kGoldenAngle, 360.0)) {}

uint32_t BenchPicture::Pixel(uint32_t x, uint32_t y) const {
  // The max keeps a one-row picture from dividing by zero; the last row gets kBottomValue.
  const double value = kTopValue + (kBottomValue - kTopValue) * y / std::max(height_ - 1, 1u);
  const double hue = baseHue_ + kHueSweep * x / std::max(width_ - 1, 1u);
  const Channels c = FromHsv(hue, kSaturation, value);
  const uint32_t noise = PositionHash(x, y, seed_);
  return uint32_t(WithGrain(c.r, noise)) << 16 | uint32_t(WithGrain(c.g, noise >> 8)) << 8 |
         WithGrain(c.b, noise >> 16);
}

// The caller must size rgb to Width() * 3 bytes, because span indexing here is unchecked.
void BenchPicture::Row(uint32_t y, std::span<uint8_t> rgb) const {
  for (uint32_t x = 0; x < width_; ++x) {
    const uint32_t pixel = Pixel(x, y);
    rgb[x * 3] = uint8_t(pixel >> 16);
    rgb[x * 3 + 1] = uint8_t(pixel >> 8);
    rgb[x * 3 + 2] = uint8_t(pixel);
  }
}

}  // namespace Quarlo::Bench
