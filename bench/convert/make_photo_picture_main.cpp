// Writes one photo-like benchmark picture as a binary PPM to standard output, for cjpeg to encode:
//   make_photo_picture WIDTH HEIGHT SEED
// A converter's quality shows only on pictures with detail at every scale, as photographs have: flat
// colours or a smooth ramp come out alike from any filter, and per-pixel noise alone is averaged away.
// So the brightness is fractal noise from wavelengths of 1024 pixels down to 2 (finer scales a little
// weaker, as in photographs), over it lie hard-edged discs of other brightness and tint (edges at every
// angle), two slow colour fields tint it, and a faint grain stands for the sensor's noise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/viewers/bench_picture.h"

namespace {

constexpr unsigned long kMaxSide = 20000;
constexpr int kOctaves = 10;  // wavelengths 1024, 512, ..., 2
constexpr double kLongestWave = 1024;
constexpr double kOctaveFalloff = 0.15;  // amplitude ∝ wavelength^0.15
constexpr double kContrast = 0.7;        // of the fractal brightness around mid-grey
constexpr int kDiscs = 80;
constexpr int kGrain = 3;  // each channel moves by up to this much either way

// A lattice value in [-1, 1].
float LatticeValue(uint32_t x, uint32_t y, uint32_t seed) {
  return float(Quarlo::Bench::PositionHash(x, y, seed) >> 8) / 8388607.5f - 1;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise of one wavelength, evaluated a row at a time: the lattice rows above and below are blended
// once per lattice column, then each pixel blends its two columns.
class NoiseOctave {
 public:
  NoiseOctave(double wave, uint32_t seed, uint32_t width)
      : wave_(wave), seed_(seed), line_(size_t(width / wave) + 3) {}

  // Adds amplitude × the noise of row y to sums.
  void AddRow(uint32_t y, float amplitude, std::vector<float>& sums) {
    const double fy = y / wave_;
    const uint32_t iy = uint32_t(fy);
    const float ty = Smooth(float(fy - iy));
    for (uint32_t k = 0; k < line_.size(); ++k) {
      const float top = LatticeValue(k, iy, seed_), bottom = LatticeValue(k, iy + 1, seed_);
      line_[k] = top + (bottom - top) * ty;
    }
    for (size_t x = 0; x < sums.size(); ++x) {
      const double fx = x / wave_;
      const size_t ix = size_t(fx);
      const float tx = Smooth(float(fx - ix));
      sums[x] += amplitude * (line_[ix] + (line_[ix + 1] - line_[ix]) * tx);
    }
  }

 private:
  double wave_;
  uint32_t seed_;
  std::vector<float> line_;
};

struct Disc {
  double cx, cy, radius;
  float brightness, tint;
};

std::vector<Disc> MakeDiscs(uint32_t width, uint32_t height, uint32_t seed) {
  std::vector<Disc> discs;
  for (uint32_t i = 0; i < kDiscs; ++i) {
    auto unit = [&](uint32_t salt) {
      return double(Quarlo::Bench::PositionHash(i, salt, seed) >> 8) / 16777216.0;
    };
    discs.push_back({unit(1) * width, unit(2) * height, 30 + unit(3) * 600, float(unit(4) * 0.5 - 0.25),
                     float(unit(5) * 0.4 - 0.2)});
  }
  return discs;
}

// Adds each disc's brightness and tint over the part of row y it covers.
void AddDiscs(const std::vector<Disc>& discs, uint32_t y, std::vector<float>& brightness,
              std::vector<float>& tint) {
  const double width = double(brightness.size());
  for (const Disc& disc : discs) {
    const double dy = y + 0.5 - disc.cy;
    if (std::fabs(dy) >= disc.radius) continue;
    const double half = std::sqrt(disc.radius * disc.radius - dy * dy);
    const size_t from = size_t(std::clamp(std::ceil(disc.cx - half - 0.5), 0.0, width));
    const size_t to = size_t(std::clamp(std::ceil(disc.cx + half - 0.5), 0.0, width));
    for (size_t x = from; x < to; ++x) {
      brightness[x] += disc.brightness;
      tint[x] += disc.tint;
    }
  }
}

uint8_t ToSample(float value, uint32_t noise) {
  const int grain = int(noise % (2 * kGrain + 1)) - kGrain;
  return uint8_t(std::clamp(int(std::lround(value * 255)) + grain, 0, 255));
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t width = 0, height = 0, seed = 0;
  if (argc != 4 || !Quarlo::Bench::ParseNumber(argv[1], kMaxSide, width) ||
      !Quarlo::Bench::ParseNumber(argv[2], kMaxSide, height) ||
      !Quarlo::Bench::ParseNumber(argv[3], 0xFFFFFFFFul, seed)) {
    std::fprintf(stderr, "usage: make_photo_picture WIDTH HEIGHT SEED (sides 1 to %lu, seed from 1)\n",
                 kMaxSide);
    return 2;
  }
  std::vector<NoiseOctave> octaves;
  std::vector<float> amplitudes;
  float amplitudeSum = 0;
  for (int o = 0; o < kOctaves; ++o) {
    const double wave = kLongestWave / (1 << o);
    octaves.emplace_back(wave, seed * 31 + o, width);
    amplitudes.push_back(float(std::pow(wave, kOctaveFalloff)));
    amplitudeSum += amplitudes.back();
  }
  NoiseOctave warm(900, seed * 31 + 100, width), green(700, seed * 31 + 101, width);
  const std::vector<Disc> discs = MakeDiscs(width, height, seed);
  std::vector<float> brightness(width), tint(width), tint2(width);
  std::vector<uint8_t> row(size_t(width) * 3);
  std::printf("P6\n%u %u\n255\n", width, height);
  for (uint32_t y = 0; y < height; ++y) {
    std::fill(brightness.begin(), brightness.end(), 0.0f);
    std::fill(tint.begin(), tint.end(), 0.0f);
    std::fill(tint2.begin(), tint2.end(), 0.0f);
    for (int o = 0; o < kOctaves; ++o)
      octaves[o].AddRow(y, float(kContrast) * amplitudes[o] / amplitudeSum, brightness);
    warm.AddRow(y, 0.2f, tint);
    green.AddRow(y, 0.12f, tint2);
    AddDiscs(discs, y, brightness, tint);
    for (uint32_t x = 0; x < width; ++x) {
      const float value = 0.5f + brightness[x];
      const uint32_t noise = Quarlo::Bench::PositionHash(x, y, ~seed);
      row[x * 3] = ToSample(value + tint[x], noise);
      row[x * 3 + 1] = ToSample(value + tint2[x] - tint[x] * 0.3f, noise >> 8);
      row[x * 3 + 2] = ToSample(value - tint[x] - tint2[x] * 0.5f, noise >> 16);
    }
    if (std::fwrite(row.data(), 1, row.size(), stdout) != row.size()) {
      std::perror("make_photo_picture: writing the picture");
      return 1;
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
