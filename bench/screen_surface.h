#pragma once
// The image surface the drawing benchmarks paint into, standing in for a window's back buffer: 1920 × 1080
// unless a benchmark asks for another size.

#include <cairo.h>

namespace Quarlo::Bench {

inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

struct Screen {
  explicit Screen(int w = kScreenWidth, int h = kScreenHeight) : width(w), height(h) {}
  int width;
  int height;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  ~Screen() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

}  // namespace Quarlo::Bench
