// Writes one benchmark picture as a binary PPM to standard output, for cjpeg to encode:
//   make_bench_picture WIDTH HEIGHT SEED
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/viewers/bench_picture.h"

namespace {

constexpr unsigned long kMaxSide = 20000;

}  // namespace

int main(int argc, char** argv) {
  uint32_t width = 0, height = 0, seed = 0;
  // The seed must also be at least 1, since ParseNumber rejects zero.
  if (argc != 4 || !Quarlo::Bench::ParseNumber(argv[1], kMaxSide, width) ||
      !Quarlo::Bench::ParseNumber(argv[2], kMaxSide, height) ||
      !Quarlo::Bench::ParseNumber(argv[3], 0xFFFFFFFFul, seed)) {
    std::fprintf(stderr, "usage: make_bench_picture WIDTH HEIGHT SEED (sides 1 to %lu, seed from 1)\n",
                 kMaxSide);
    return 2;
  }
  const Quarlo::Bench::BenchPicture picture(width, height, seed);
  // Only one row is held at a time, so memory stays the same whatever the height.
  std::vector<uint8_t> row(size_t(width) * 3);
  // The binary PPM header gives width, height and a maximum of 255, then raw RGB rows from top to
  // bottom.
  std::printf("P6\n%u %u\n255\n", width, height);
  for (uint32_t y = 0; y < height; ++y) {
    picture.Row(y, row);
    if (std::fwrite(row.data(), 1, row.size(), stdout) != row.size()) {
      std::perror("make_bench_picture: writing the picture");
      return 1;
    }
  }
  // The flush result is checked so that a failed final write still exits with 1; a usage error
  // exits with 2.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
