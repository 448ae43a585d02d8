// The converter's resizer: flat areas stay flat at any factor, large shrinks average every pixel
// (a point sampler would keep the checkerboard's black or white), and premultiplied results stay valid.

#include "platform/imaging/pixel_resize.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Quarlo::Imaging {
namespace {

// Opaque grey alternating 0 and 255 by x + y, so every 2 × 2 block averages 127.5.
PixelBytes Checkerboard(uint32_t width, uint32_t height) {
  PixelBytes pixels(size_t(width) * height * 4);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t v = (x + y) % 2 ? 255 : 0;
      uint8_t* p = pixels.data() + (size_t(y) * width + x) * 4;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  return pixels;
}

TEST(PixelResizeTest, FlatColourStaysFlatAtEveryScale) {
  // Each row is source width and height, then target width and height: shrinks, growths, mixed
  // axes and a 1 × 1 source grown to 7 × 9.
  const uint32_t sizes[][4] = {
      {100, 80, 3, 2}, {100, 80, 37, 91}, {5, 5, 40, 1}, {1, 1, 7, 9}, {640, 1, 1, 1}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]) + " to " + std::to_string(s[2]) + "x" +
                 std::to_string(s[3]));
    PixelBytes flat(size_t(s[0]) * s[1] * 4);
    for (size_t i = 0; i < flat.size(); i += 4)
      flat[i] = 30, flat[i + 1] = 60, flat[i + 2] = 90, flat[i + 3] = 128;
    PixelBytes out = ResizePixels(flat.data(), s[0], s[1], s[2], s[3]);
    ASSERT_EQ(out.size(), size_t(s[2]) * s[3] * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
      ASSERT_EQ(out[i], 30);
      ASSERT_EQ(out[i + 1], 60);
      ASSERT_EQ(out[i + 2], 90);
      ASSERT_EQ(out[i + 3], 128);
    }
  }
}

TEST(PixelResizeTest, LargeShrinksAverageEverySourcePixel) {
  for (uint32_t target : {3u, 11u, 64u, 137u}) {
    SCOPED_TRACE(target);
    PixelBytes board = Checkerboard(1000, 1000);
    PixelBytes out = ResizePixels(board.data(), 1000, 1000, target, target);
    ASSERT_EQ(out.size(), size_t(target) * target * 4);
    // Only the first channel is checked, because the board's three colour channels are equal.
    for (size_t i = 0; i < out.size(); i += 4) ASSERT_NEAR(out[i], 128, 3) << "pixel " << i / 4;
  }
}

TEST(PixelResizeTest, SameSizeCopiesAndOneAxisLeavesTheOtherAlone) {
  PixelBytes board = Checkerboard(9, 6);
  // Equal sizes must return a byte-for-byte copy.
  EXPECT_EQ(ResizePixels(board.data(), 9, 6, 9, 6), board);
  // Halving only the width averages pairs of columns; rows keep their own values.
  PixelBytes stripes(8 * 2 * 4);
  for (uint32_t x = 0; x < 8; ++x)
    for (uint32_t y = 0; y < 2; ++y) {
      uint8_t* p = stripes.data() + (y * 8 + x) * 4;
      p[0] = p[1] = p[2] = y == 0 ? 200 : 40;
      p[3] = 255;
    }
  PixelBytes half = ResizePixels(stripes.data(), 8, 2, 4, 2);
  ASSERT_EQ(half.size(), 4u * 2 * 4);
  // Byte 0 is column 0 of row 0 and byte 16 is column 0 of row 1 (4 pixels × 4 bytes); exact
  // values show that no row mixes into the other.
  EXPECT_EQ(half[0], 200);
  EXPECT_EQ(half[4 * 4], 40);
}

TEST(PixelResizeTest, OvershootNeverGivesColourAboveAlpha) {
  // A hard edge between transparent and opaque white: the cubic lobes overshoot on both sides.
  PixelBytes edge(16 * 4 * 4, 0);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 8; x < 16; ++x) std::fill_n(edge.data() + (y * 16 + x) * 4, 4, 255);
  for (uint32_t target : {5u, 13u, 40u}) {
    PixelBytes out = ResizePixels(edge.data(), 16, 4, target, 4);
    for (size_t i = 0; i < out.size(); i += 4) {
      // Colour channels must not exceed alpha, even where the cubic weights overshoot.
      EXPECT_LE(out[i], out[i + 3]);
      EXPECT_LE(out[i + 2], out[i + 3]);
    }
  }
}

TEST(PixelResizeTest, EmptySizesGiveNothing) {
  PixelBytes one(4, 255);
  // A zero side in either the target or the source gives an empty result.
  EXPECT_TRUE(ResizePixels(one.data(), 1, 1, 0, 5).empty());
  EXPECT_TRUE(ResizePixels(one.data(), 0, 1, 5, 5).empty());
}

TEST(PixelResizeTest, CubicWeights) {
  // Weight 1 at the centre and 0 at whole distances, so a sample falling exactly on a source pixel
  // copies it.
  EXPECT_DOUBLE_EQ(CubicWeight(0), 1);
  EXPECT_DOUBLE_EQ(CubicWeight(1), 0);
  EXPECT_DOUBLE_EQ(CubicWeight(-2), 0);
  // The weight turns negative between 1 and 2, as −0.0625 at 1.5 shows; that negative lobe causes
  // the overshoot at hard edges.
  EXPECT_DOUBLE_EQ(CubicWeight(0.5), 0.5625);
  EXPECT_DOUBLE_EQ(CubicWeight(1.5), -0.0625);
}

}  // namespace
}  // namespace Quarlo::Imaging
