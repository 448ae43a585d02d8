// Reads the X server's pixels for the end-to-end tests, as a person would see them on screen: the colour
// of one point (screen_pixels X Y prints RRGGBB) or a fingerprint of a rectangle (screen_pixels X Y W H
// prints a 64-bit hash of its pixels), so a script can tell whether what is shown changed.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct ImageDeleter {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

int Usage() {
  std::fprintf(stderr, "usage: screen_pixels X Y [WIDTH HEIGHT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) return Usage();
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  const unsigned width = argc == 5 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
  const unsigned height = argc == 5 ? static_cast<unsigned>(std::atoi(argv[4])) : 1;
  if (width == 0 || height == 0) return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "screen_pixels: no X display\n");
    return 1;
  }
  const std::unique_ptr<XImage, ImageDeleter> image(
      XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap));
  if (!image) {
    std::fprintf(stderr, "screen_pixels: the pixels could not be read\n");
    XCloseDisplay(display);
    return 1;
  }
  if (argc == 3) {
    std::printf("%06lx\n", XGetPixel(image.get(), 0, 0) & 0xFFFFFFul);
  } else {
    // FNV-1a over the pixels' colours.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned row = 0; row < height; ++row) {
      for (unsigned column = 0; column < width; ++column) {
        hash =
            (hash ^ (XGetPixel(image.get(), static_cast<int>(column), static_cast<int>(row)) & 0xFFFFFFul)) *
            1099511628211ull;
      }
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
  }
  XCloseDisplay(display);
  return 0;
}
