// The peak signal-to-noise ratio between two pictures of the same size, over their red, green and blue
// samples, in dB with two decimals ("inf" when they are equal): how close a converter's resized pixels
// come to a reference's. Both are read with the viewer's own decoders, as stored (no orientation, no
// colour management).
//   picture_psnr A B
#include <cmath>
#include <cstdio>

#include "core/pictures/loaded_picture.h"

namespace {

using Quarlo::View::DecodeOptions;
using Quarlo::View::LoadError;
using Quarlo::View::LoadPictureFile;
using Quarlo::View::PicturePtr;

// The picture's pixels as one frame, or null with a message when it cannot serve.
const Quarlo::View::PixelBytes* WholeFrame(const PicturePtr& picture, const char* path) {
  if (picture->error != LoadError::None || picture->frames.empty() || !picture->frames.front().pixels) {
    std::fprintf(stderr, "picture_psnr: cannot read %s as one frame (%s)\n", path,
                 Quarlo::View::LoadErrorName(picture->error).data());
    return nullptr;
  }
  return picture->frames.front().pixels.get();
}

double SquaredErrorSum(const Quarlo::View::PixelBytes& a, const Quarlo::View::PixelBytes& b, size_t pixels) {
  double sum = 0;
  for (size_t i = 0; i < pixels * 4; i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      const double d = double(a[i + c]) - double(b[i + c]);
      sum += d * d;
    }
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: picture_psnr A B\n", stderr);
    return 2;
  }
  DecodeOptions asStored;
  asStored.applyOrientation = false;
  asStored.colorManage = false;
  const PicturePtr a = LoadPictureFile(argv[1], asStored), b = LoadPictureFile(argv[2], asStored);
  const auto* pixelsA = WholeFrame(a, argv[1]);
  const auto* pixelsB = WholeFrame(b, argv[2]);
  if (!pixelsA || !pixelsB) return 1;
  if (a->width != b->width || a->height != b->height) {
    std::fprintf(stderr, "picture_psnr: sizes differ: %dx%d and %dx%d\n", a->width, a->height, b->width,
                 b->height);
    return 1;
  }
  const size_t pixels = size_t(a->width) * size_t(a->height);
  const double meanSquare = SquaredErrorSum(*pixelsA, *pixelsB, pixels) / (double(pixels) * 3);
  if (meanSquare == 0) {
    std::puts("inf");
  } else {
    std::printf("%.2f\n", 10 * std::log10(255.0 * 255.0 / meanSquare));
  }
  return 0;
}
