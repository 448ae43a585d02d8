/*
 * Tests the GIF decoder on files built in memory by the test encoder. Single frames go through
 * OpenGifDecoder and Decode, which give one frame at its own size. Whole animations go through
 * ComposeGifAnimation, which lays every frame on a canvas of the screen's size while keeping
 * within a byte cap. Pixels come out in B, G, R, A order. The tests cover disposal, transparency,
 * colour tables, interlacing, delays, clipping, the cap, cancelling and damaged data.
 */
#include "platform/imaging/gif_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/imaging/animation_frames.h"
#include "platform/imaging/gif_composer.h"
#include "support/gif_builder.h"

namespace {

using namespace Quarlo::Imaging;
using Quarlo::Test::EncodeGif;
using Quarlo::Test::FilledGifFrame;
using Quarlo::Test::TestGif;
using TestFrame = Quarlo::Test::TestGifFrame;

// Palette indices from the test builder, written as pixel values into frames; the colours below
// are what those indices decode to.
constexpr uint8_t kRed = Quarlo::Test::kGifRed, kGreen = Quarlo::Test::kGifGreen,
                  kBlue = Quarlo::Test::kGifBlue;
// Expected pixels in byte order B, G, R, A, so red is {0, 0, 255, 255}; kClear is what a pixel no
// frame has covered holds.
constexpr std::array<uint8_t, 4> kRedPixel{0, 0, 255, 255}, kGreenPixel{0, 255, 0, 255},
    kBluePixel{255, 0, 0, 255}, kClear{0, 0, 0, 0};

// Every composed frame is a full canvas, so the row stride is the animation's width: on a 4-wide
// canvas, (3, 2) starts at byte (2 * 4 + 3) * 4 = 44. at() throws on a frame index past the end.
std::array<uint8_t, 4> PixelAt(const ComposedAnimation& animation, size_t frame, int x, int y) {
  const PixelBytes& bytes = *animation.frames.at(frame).pixels;
  size_t at = (size_t(y) * animation.width + x) * 4;
  return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

// The default cap of 1 << 30 bytes is far above any test canvas, so only the cap tests can be
// truncated. EXPECT, not ASSERT, lets a failed open go on and return an empty animation, which the
// callers' frame-count checks then report.
ComposedAnimation Compose(const std::vector<uint8_t>& bytes, uint64_t cap = 1 << 30) {
  DecodeResult opened;
  std::unique_ptr<Decoder> decoder = OpenGifDecoder(bytes, opened);
  EXPECT_TRUE(opened.Ok());
  if (!decoder) return {};
  return ComposeGifAnimation(*decoder, cap, nullptr);
}

// A 2 x 1 frame at (1, 1) on an 8 x 8 screen: the header gives the frame's own size plus the
// screen's, and Decode returns just its two pixels. The second index is the transparent one, so
// that pixel is all zeros and hasAlpha is set.
TEST(GifDecoderTest, StillFrameKeepsItsOwnSizeAndTransparentIndex) {
  TestFrame frame{1, 1, 2, 1, {kRed, kGreen}, 10, 0, kGreen};
  std::vector<uint8_t> bytes = EncodeGif({8, 8, false, {frame}});
  DecodeResult opened;
  auto decoder = OpenGifDecoder(bytes, opened);
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->Header().width, 2u);
  EXPECT_EQ(decoder->Header().height, 1u);
  EXPECT_EQ(decoder->Header().canvasWidth, 8u);
  EXPECT_EQ(decoder->Header().frameCount, 1u);
  EXPECT_EQ(decoder->Header().bitsPerPixel, 8u);
  EXPECT_TRUE(decoder->Header().hasAlpha);
  Bitmap bitmap;
  ASSERT_TRUE(decoder->Decode({}, bitmap).Ok());
  EXPECT_EQ(bitmap.pixels, (PixelBytes{0, 0, 255, 255, 0, 0, 0, 0}));
}

// Frame 1 is disposed to background, so frame 2 is drawn over a canvas whose 2 x 2 rectangle at
// (1, 1) has been cleared. Only that rectangle is cleared: (3, 3) keeps frame 0's red.
TEST(GifDecoderTest, DisposalToBackgroundClearsOnlyTheFrameRectangle) {
  TestGif file{4,
               4,
               false,
               {FilledGifFrame(0, 0, 4, 4, kRed), FilledGifFrame(1, 1, 2, 2, kGreen, kDisposeBackground),
                FilledGifFrame(0, 0, 1, 1, kBlue)}};
  ComposedAnimation animation = Compose(EncodeGif(file));
  ASSERT_EQ(animation.status, AnimationStatus::Ok);
  ASSERT_EQ(animation.frames.size(), 3u);
  EXPECT_EQ(PixelAt(animation, 1, 1, 1), kGreenPixel);
  EXPECT_EQ(PixelAt(animation, 1, 0, 0), kRedPixel);
  EXPECT_EQ(PixelAt(animation, 2, 0, 0), kBluePixel);
  // The cleared pixels are what make the animation report transparency.
  EXPECT_EQ(PixelAt(animation, 2, 1, 1), kClear);  // transparent, not the background colour
  EXPECT_EQ(PixelAt(animation, 2, 2, 2), kClear);
  EXPECT_EQ(PixelAt(animation, 2, 3, 3), kRedPixel);
  EXPECT_TRUE(animation.hasTransparency);
}

// Disposing to previous returns the canvas to how it was before frame 1, all red, so green
// survives only in frame 1. Nothing is ever uncovered, hence no transparency.
TEST(GifDecoderTest, DisposalToPreviousRestoresTheEarlierScreen) {
  TestGif file{4,
               4,
               false,
               {FilledGifFrame(0, 0, 4, 4, kRed), FilledGifFrame(1, 1, 2, 2, kGreen, kDisposePrevious),
                FilledGifFrame(3, 3, 1, 1, kBlue)}};
  ComposedAnimation animation = Compose(EncodeGif(file));
  ASSERT_EQ(animation.frames.size(), 3u);
  EXPECT_EQ(PixelAt(animation, 1, 1, 1), kGreenPixel);
  EXPECT_EQ(PixelAt(animation, 2, 1, 1), kRedPixel);
  EXPECT_EQ(PixelAt(animation, 2, 2, 2), kRedPixel);
  EXPECT_EQ(PixelAt(animation, 2, 3, 3), kBluePixel);
  EXPECT_FALSE(animation.hasTransparency);
}

// With nothing drawn before frame 0, restoring the previous screen leaves an empty canvas, so (0,
// 0) is clear in frame 1.
TEST(GifDecoderTest, DisposalToPreviousOnTheFirstFrameRestoresTheEmptyScreen) {
  TestGif file{
      2, 1, false, {FilledGifFrame(0, 0, 2, 1, kRed, kDisposePrevious), FilledGifFrame(1, 0, 1, 1, kBlue)}};
  ComposedAnimation animation = Compose(EncodeGif(file));
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(PixelAt(animation, 1, 0, 0), kClear);
  EXPECT_EQ(PixelAt(animation, 1, 1, 0), kBluePixel);
}

// Frame 1's second pixel uses its transparent index, so frame 0's red shows through there while
// the first pixel turns green.
TEST(GifDecoderTest, TransparentIndexShowsWhatLiesBelow) {
  TestFrame holes{0, 0, 2, 1, {kGreen, kBlue}, 10, 0, kBlue};
  ComposedAnimation animation = Compose(EncodeGif({2, 1, false, {FilledGifFrame(0, 0, 2, 1, kRed), holes}}));
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(PixelAt(animation, 1, 0, 0), kGreenPixel);
  EXPECT_EQ(PixelAt(animation, 1, 1, 0), kRedPixel);
}

// Index 1 in frame 1 looks up the local table's RGB (10, 20, 30), which comes out as B, G, R, A
// {30, 20, 10, 255}. Frame 0, which has no local table, still uses the global red.
TEST(GifDecoderTest, LocalColourTableOverridesTheGlobalOne) {
  TestFrame local = FilledGifFrame(0, 0, 1, 1, 1);
  local.localTable = {{0, 0, 0}, {10, 20, 30}};
  ComposedAnimation animation = Compose(EncodeGif({1, 1, false, {FilledGifFrame(0, 0, 1, 1, kRed), local}}));
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(PixelAt(animation, 0, 0, 0), kRedPixel);
  EXPECT_EQ(PixelAt(animation, 1, 0, 0), (std::array<uint8_t, 4>{30, 20, 10, 255}));
}

// Eleven one-pixel rows take index row % 4 in display order. The encoder writes them in interlaced
// pass order, and with eleven rows every pass is partly filled. Decode must put each row back in
// place; index 0 reads as opaque black.
TEST(GifDecoderTest, InterlacedRowsLandInPlace) {
  TestFrame tall{0, 0, 1, 11, {}, 10};
  for (int row = 0; row < 11; ++row) tall.indices.push_back(uint8_t(row % 4));
  tall.interlace = true;
  std::vector<uint8_t> bytes = EncodeGif({1, 11, false, {tall}});
  DecodeResult opened;
  auto decoder = OpenGifDecoder(bytes, opened);
  ASSERT_TRUE(decoder);
  Bitmap bitmap;
  ASSERT_TRUE(decoder->Decode({}, bitmap).Ok());
  const std::array<uint8_t, 4> colours[] = {{0, 0, 0, 255}, kRedPixel, kGreenPixel, kBluePixel};
  for (int row = 0; row < 11; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(
        std::equal(colours[row % 4].begin(), colours[row % 4].end(), bitmap.pixels.begin() + row * 4));
  }
}

// Delays are stored in hundredths of a second. Stored 0 or 1 becomes 100 ms, no stored delay also
// becomes 100 ms, and any other value is multiplied by ten: 2 gives 20, 7 gives 70, 50 gives 500.
TEST(GifDecoderTest, DelayRules) {
  const struct {
    std::optional<int> stored;
    uint32_t shown;
  } cases[] = {{0, 100}, {1, 100}, {2, 20}, {7, 70}, {std::nullopt, 100}, {50, 500}};
  TestGif file{1, 1, true, {}};
  for (const auto& c : cases) {
    TestFrame frame = FilledGifFrame(0, 0, 1, 1, kRed);
    frame.delay = c.stored;
    file.frames.push_back(frame);
  }
  ComposedAnimation animation = Compose(EncodeGif(file));
  ASSERT_EQ(animation.frames.size(), std::size(cases));
  for (size_t index = 0; index < std::size(cases); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(animation.frames[index].delayMs, cases[index].shown);
  }
}

// The screen is 4 x 3 and both frames are 1 x 1, so most of the canvas stays clear. Frame 1 keeps
// frame 0's red at (1, 1) and adds blue at (3, 2).
TEST(GifDecoderTest, FramesOnALargerScreenSitAtTheirOffsets) {
  TestGif file{4, 3, false, {FilledGifFrame(1, 1, 1, 1, kRed), FilledGifFrame(3, 2, 1, 1, kBlue)}};
  ComposedAnimation animation = Compose(EncodeGif(file));
  ASSERT_EQ(animation.width, 4u);
  ASSERT_EQ(animation.height, 3u);
  EXPECT_EQ(PixelAt(animation, 0, 0, 0), kClear);
  EXPECT_EQ(PixelAt(animation, 0, 1, 1), kRedPixel);
  EXPECT_EQ(PixelAt(animation, 1, 1, 1), kRedPixel);
  EXPECT_EQ(PixelAt(animation, 1, 3, 2), kBluePixel);
  EXPECT_TRUE(animation.hasTransparency);
}

// A 3 x 3 frame at (1, 1) on a 2 x 2 screen covers only (1, 1); the rest is clipped. Its
// background disposal clears just that clipped pixel, so frame 2 shows it clear while (0, 1) keeps
// red.
TEST(GifDecoderTest, FramePartlyOffTheScreenIsClipped) {
  TestGif file{2,
               2,
               false,
               {FilledGifFrame(0, 0, 2, 2, kRed), FilledGifFrame(1, 1, 3, 3, kBlue, kDisposeBackground),
                FilledGifFrame(0, 0, 1, 1, kGreen)}};
  ComposedAnimation animation = Compose(EncodeGif(file));
  ASSERT_EQ(animation.frames.size(), 3u);
  EXPECT_EQ(PixelAt(animation, 1, 1, 1), kBluePixel);
  EXPECT_EQ(PixelAt(animation, 1, 0, 1), kRedPixel);
  EXPECT_EQ(PixelAt(animation, 2, 1, 1), kClear);
}

// Each composed frame costs 8 * 8 * 4 = 256 bytes. A cap of 0 still keeps the first frame, 1024
// keeps 4, 1279 still keeps 4 because a fifth needs 1280, and 2560 keeps all 10. Only a frame cut
// off by the cap sets truncated.
TEST(GifDecoderTest, FrameCapTruncatesALongAnimation) {
  TestGif file{8, 8, true, {}};
  for (int index = 0; index < 10; ++index)
    file.frames.push_back(FilledGifFrame(0, 0, 8, 8, uint8_t(index % 4)));
  std::vector<uint8_t> bytes = EncodeGif(file);
  const uint64_t canvas = 8 * 8 * 4;
  const struct {
    uint64_t cap;
    size_t frames;
    bool truncated;
  } cases[] = {{0, 1, true}, {canvas * 4, 4, true}, {canvas * 5 - 1, 4, true}, {canvas * 10, 10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cap);
    ComposedAnimation animation = Compose(bytes, c.cap);
    EXPECT_EQ(animation.status, AnimationStatus::Ok);
    EXPECT_EQ(animation.frames.size(), c.frames);
    EXPECT_EQ(animation.truncated, c.truncated);
  }
}

// Frame 1 claims 64 x 64 on a 4 x 4 screen. The header still counts three frames, but composition
// ends before frame 1 with status Ok. The cap of three canvases (192 bytes) would have held every
// frame, so the animation is not marked truncated.
TEST(GifDecoderTest, LaterFrameFarLargerThanTheScreenEndsTheAnimation) {
  TestGif file{4,
               4,
               false,
               {FilledGifFrame(0, 0, 4, 4, kRed), FilledGifFrame(0, 0, 64, 64, kBlue),
                FilledGifFrame(0, 0, 1, 1, kGreen)}};
  std::vector<uint8_t> bytes = EncodeGif(file);
  DecodeResult opened;
  ASSERT_EQ(OpenGifDecoder(bytes, opened)->Header().frameCount, 3u);
  ComposedAnimation animation = Compose(bytes, 4 * 4 * 4 * 3);
  EXPECT_EQ(animation.status, AnimationStatus::Ok);
  EXPECT_EQ(animation.frames.size(), 1u);
  EXPECT_FALSE(animation.truncated);
}

// A canvas is 8,294,400 bytes and the cap is 805,306,368. A third argument of 96 passes, because
// 97 canvases (804,556,800) fit. 97 fails, because 98 canvases (812,851,200) do not. A third
// argument of 0 passes even with a zero cap, matching the one frame always kept.
TEST(GifDecoderTest, CapRuleMatchesTheFullHdCase) {
  const uint64_t canvas = 1920ull * 1080 * 4;
  EXPECT_TRUE(FrameFitsCap(805'306'368, canvas, 96));
  EXPECT_FALSE(FrameFitsCap(805'306'368, canvas, 97));
  EXPECT_TRUE(FrameFitsCap(0, canvas, 0));
  EXPECT_FALSE(FrameFitsCap(0, canvas, 1));
}

// With the flag already set, the decode stops and fails. Clearing it lets the same decoder decode
// the 256-row frame fully, so a cancelled decode leaves the decoder usable.
TEST(GifDecoderTest, CancelFlagStopsATallFrameBetweenRows) {
  std::vector<uint8_t> bytes = EncodeGif({4, 256, false, {FilledGifFrame(0, 0, 4, 256, kRed)}});
  DecodeResult opened;
  auto decoder = OpenGifDecoder(bytes, opened);
  ASSERT_TRUE(decoder);
  std::atomic<bool> cancel{true};
  Bitmap bitmap;
  EXPECT_FALSE(decoder->Decode(DecodeRequest{.cancel = &cancel}, bitmap).Ok());
  cancel = false;
  EXPECT_TRUE(decoder->Decode(DecodeRequest{.cancel = &cancel}, bitmap).Ok());
}

// A flag set before composition starts gives Cancelled, not a shorter animation with status Ok.
TEST(GifDecoderTest, CancelFlagStopsComposition) {
  std::vector<uint8_t> bytes =
      EncodeGif({2, 2, false, {FilledGifFrame(0, 0, 2, 2, kRed), FilledGifFrame(0, 0, 1, 1, kBlue)}});
  DecodeResult opened;
  auto decoder = OpenGifDecoder(bytes, opened);
  ASSERT_TRUE(decoder);
  std::atomic<bool> cancel{true};
  EXPECT_EQ(ComposeGifAnimation(*decoder, 1 << 20, &cancel).status, AnimationStatus::Cancelled);
}

// Cutting 8 bytes leaves the third frame's data incomplete. The frames before it are kept with
// status Ok, and truncated stays false because that flag belongs to the cap.
TEST(GifDecoderTest, DataEndingInsideALaterFrameKeepsTheFramesBefore) {
  TestGif file{8,
               8,
               false,
               {FilledGifFrame(0, 0, 8, 8, kRed), FilledGifFrame(0, 0, 8, 8, kGreen),
                FilledGifFrame(0, 0, 8, 8, kBlue)}};
  std::vector<uint8_t> bytes = EncodeGif(file);
  bytes.resize(bytes.size() - 8);  // cuts into the last frame's data
  ComposedAnimation animation = Compose(bytes);
  ASSERT_EQ(animation.status, AnimationStatus::Ok);
  EXPECT_EQ(animation.frames.size(), 2u);
  EXPECT_FALSE(animation.truncated);
}

// Rewrites the size in the image descriptor of the frame placed at (left, top).
void ClaimSize(std::vector<uint8_t>& bytes, uint8_t left, uint8_t top, uint16_t width, uint16_t height) {
  // Searches for the separator 0x2C followed by the low bytes of left and top, each with a zero
  // high byte, and takes the first match. Width and height follow at offsets 5 to 8,
  // little-endian; the ASSERT only returns from this helper.
  const uint8_t descriptor[] = {0x2C, left, 0, top, 0};
  auto at = std::search(bytes.begin(), bytes.end(), std::begin(descriptor), std::end(descriptor));
  ASSERT_LT(at + 9, bytes.end());
  at[5] = uint8_t(width), at[6] = uint8_t(width >> 8), at[7] = uint8_t(height), at[8] = uint8_t(height >> 8);
}

// A frame whose few bytes of LZW data claim 16000 × 16000 pixels is damaged before anything is
// allocated for it: alone it does not open; after a sound frame it ends the animation there.
TEST(GifDecoderTest, FrameLargerThanItsDataCouldHoldIsDamaged) {
  // A lone frame with an impossible size leaves nothing to show, so the open fails and reports
  // Damaged.
  std::vector<uint8_t> alone = EncodeGif({4, 4, false, {FilledGifFrame(0, 0, 1, 1, kRed)}});
  ClaimSize(alone, 0, 0, 16000, 16000);
  DecodeResult opened;
  EXPECT_EQ(OpenGifDecoder(alone, opened), nullptr);
  EXPECT_EQ(opened.status, DecodeStatus::Damaged);

  // When a sound frame comes first, the open succeeds and the frame claiming 16000 x 16000 is
  // dropped from the count.
  std::vector<uint8_t> second =
      EncodeGif({4, 4, false, {FilledGifFrame(0, 0, 4, 4, kRed), FilledGifFrame(1, 1, 1, 1, kBlue)}});
  ClaimSize(second, 1, 1, 16000, 16000);
  auto decoder = OpenGifDecoder(second, opened);
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->Header().frameCount, 1u);
}

// Four cases: the file missing its last 6 bytes, only the 13 bytes of signature and screen
// descriptor, a bad block after the signature, and a frame with no colour table. Unlike a cut into
// a later frame, each of these fails to open.
TEST(GifDecoderTest, DamagedFilesFailToOpen) {
  std::vector<uint8_t> whole = EncodeGif({4, 4, false, {FilledGifFrame(0, 0, 4, 4, kRed)}});
  std::vector<uint8_t> cut(whole.begin(), whole.end() - 6);
  std::vector<uint8_t> headerOnly(whole.begin(), whole.begin() + 13);
  std::vector<uint8_t> garbage{'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0x00};
  TestGif colourless{4, 4, false, {FilledGifFrame(0, 0, 4, 4, kRed)}};
  colourless.globalTable = false;  // and no local table: the frame has no colours at all
  std::vector<uint8_t> noTable = EncodeGif(colourless);
  for (const std::vector<uint8_t>* bytes : {&cut, &headerOnly, &garbage, &noTable}) {
    DecodeResult opened;
    EXPECT_EQ(OpenGifDecoder(*bytes, opened), nullptr);
    EXPECT_EQ(opened.status, DecodeStatus::Damaged);
  }
}

}  // namespace
