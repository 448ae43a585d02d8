// Every output format written by EncodePicture and read back by our own decoders: size, pixels,
// alpha where the format keeps it, and the EXIF block and colour profile where it stores them.

#include "platform/imaging/picture_encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/imaging/decoder_registry.h"
#include "platform/imaging/embedded_metadata.h"
#include "platform/imaging/exif.h"
#include "support/fixture_pictures.h"

namespace Quarlo::Imaging {
namespace {

// What DecodeBack recovers; when any decoding step fails every field stays at its default, so a
// zero width marks failure below.
struct Decoded {
  uint32_t width = 0, height = 0;
  PixelBytes pixels;  // premultiplied BGRA
  PictureHeader header;
  ContainerFormat container = ContainerFormat::Other;
};

// Recognizes, opens and decodes in that order, returning the empty Decoded at the first step that
// fails; the header is taken only after a successful decode.
Decoded DecodeBack(const std::vector<uint8_t>& file) {
  Decoded decoded;
  const DecoderInfo* info = RecognizeDecoder(file);
  if (!info) return decoded;
  DecodeResult result;
  std::unique_ptr<Decoder> decoder = OpenDecoder(*info, file, result);
  if (!decoder) return decoded;
  Bitmap bitmap;
  // The tests compare the result against the encoded size, so this default request must give the
  // whole picture unscaled.
  if (!decoder->Decode(DecodeRequest{}, bitmap).Ok()) return decoded;
  decoded.width = bitmap.width;
  decoded.height = bitmap.height;
  decoded.pixels = std::move(bitmap.pixels);
  decoded.header = decoder->Header();
  decoded.container = info->container;
  return decoded;
}

// Premultiplied BGRA pixels of a width × height picture filled by a function of x and y.
template <typename Fill>
PixelBytes MakePixels(uint32_t width, uint32_t height, Fill fill) {
  // Four bytes per pixel, with the width widened to size_t before multiplying so the byte count is
  // computed in the larger type.
  PixelBytes pixels(size_t(width) * height * 4);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      std::array<uint8_t, 4> p = fill(x, y);
      // Row-major layout: pixel (x, y) starts at byte (y × width + x) × 4, so (2, 1) in a width-48
      // picture starts at byte 200.
      std::copy(p.begin(), p.end(), pixels.begin() + (size_t(y) * width + x) * 4);
    }
  return pixels;
}

// Uses the same row-major offset with no bounds check, so callers assert the decoded width before
// reading.
std::array<uint8_t, 4> PixelAt(const Decoded& d, uint32_t x, uint32_t y) {
  const uint8_t* p = d.pixels.data() + (size_t(y) * d.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Subtracts as ints so the difference can go negative before abs; each channel out of tolerance is
// reported on its own with both values.
void ExpectNear(std::array<uint8_t, 4> actual, std::array<uint8_t, 4> expected, int tolerance) {
  for (int c = 0; c < 4; ++c)
    EXPECT_LE(std::abs(int(actual[c]) - int(expected[c])), tolerance)
        << "channel " << c << ": " << int(actual[c]) << " vs " << int(expected[c]);
}

// Settings with no EXIF block and no profile; quality 90 and lossy unless given.
EncodeSettings As(EncodedFormat format, int quality = 90, bool lossless = false) {
  EncodeSettings settings;
  settings.format = format;
  settings.quality = quality;
  settings.lossless = lossless;
  return settings;
}

struct FormatCase {
  EncodedFormat format;
  ContainerFormat container;
  bool lossless;
  // Per-channel tolerance on flat colour; only the lossy rows, JPEG and lossy WebP, have a nonzero
  // value.
  int tolerance;  // per channel on flat colour areas
  // Whether the decoded header must report alpha; JPEG is the only row where it is false, and its
  // transparent pixels are expected over white.
  bool keepsAlpha;
};

const FormatCase kFormats[] = {
    {EncodedFormat::Jpeg, ContainerFormat::Jpeg, false, 6, false},
    {EncodedFormat::Png, ContainerFormat::Png, false, 0, true},
    {EncodedFormat::WebP, ContainerFormat::Webp, false, 8, true},
    {EncodedFormat::WebP, ContainerFormat::Webp, true, 0, true},
    {EncodedFormat::Bmp, ContainerFormat::Bmp, false, 0, true},
    {EncodedFormat::Tiff, ContainerFormat::Tiff, false, 0, true},
    {EncodedFormat::Gif, ContainerFormat::Gif, false, 0, true},
};

std::string NameOf(const FormatCase& c) {
  // Indexed by the numeric EncodedFormat value, so this list must follow the enum's order for the
  // trace names to be right.
  const char* names[] = {"JPEG", "PNG", "WebP", "BMP", "TIFF", "GIF"};
  return std::string(names[int(c.format)]) + (c.lossless ? " lossless" : "");
}

// Four flat quadrants of opaque colour, large enough that lossy formats keep their middles.
std::array<uint8_t, 4> Quadrant(uint32_t x, uint32_t y) {
  // Splits 48 × 32 into four 24 × 16 blocks; every colour has alpha 255, so premultiplied and
  // straight values agree.
  if (y < 16)
    return x < 24 ? std::array<uint8_t, 4>{200, 40, 30, 255} : std::array<uint8_t, 4>{20, 180, 60, 255};
  return x < 24 ? std::array<uint8_t, 4>{90, 90, 90, 255} : std::array<uint8_t, 4>{250, 250, 250, 255};
}

// Every row of the table encodes the same picture at quality 95 with no metadata.
TEST(PictureEncoderTest, OpaquePicturesRoundTripThroughOurDecoders) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(NameOf(c));
    std::vector<uint8_t> file =
        EncodePicture(MakePixels(48, 32, Quadrant), 48, 32, {c.format, 95, c.lossless, {}, {}});
    ASSERT_FALSE(file.empty());
    Decoded d = DecodeBack(file);
    EXPECT_EQ(d.container, c.container);
    ASSERT_EQ(d.width, 48u);
    ASSERT_EQ(d.height, 32u);
    // One sample point in each quadrant, compared within that format's tolerance.
    ExpectNear(PixelAt(d, 5, 4), Quadrant(5, 4), c.tolerance);
    ExpectNear(PixelAt(d, 40, 4), Quadrant(40, 4), c.tolerance);
    ExpectNear(PixelAt(d, 5, 28), Quadrant(5, 28), c.tolerance);
    ExpectNear(PixelAt(d, 44, 30), Quadrant(44, 30), c.tolerance);
  }
}

// A third fully transparent, a third of partial alpha, the rest opaque red (premultiplied).
std::array<uint8_t, 4> HalfTransparent(uint32_t x, uint32_t) {
  // Columns 0 to 7 are transparent, 8 to 15 partial, 16 to 23 opaque, for the 24-pixel width used
  // below.
  if (x < 8) return {0, 0, 0, 0};
  if (x < 16) return {0, 0, 100, 200};  // straight red 127 at alpha 200
  return {0, 0, 255, 255};
}

TEST(PictureEncoderTest, TransparencyIsKeptOrFilledWithWhite) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(NameOf(c));
    std::vector<uint8_t> file =
        EncodePicture(MakePixels(24, 16, HalfTransparent), 24, 16, {c.format, 95, c.lossless, {}, {}});
    ASSERT_FALSE(file.empty());
    Decoded d = DecodeBack(file);
    ASSERT_EQ(d.width, 24u);
    EXPECT_EQ(d.header.hasAlpha, c.keepsAlpha);
    // In the table only JPEG reaches this branch, so it checks compositing over white.
    if (!c.keepsAlpha) {
      // Column 2 was fully transparent, so over white it must come back white.
      ExpectNear(PixelAt(d, 2, 8), {255, 255, 255, 255}, c.tolerance);
      // The opaque red gets 4 more than JPEG's flat-area tolerance.
      ExpectNear(PixelAt(d, 20, 8), {0, 0, 255, 255}, c.tolerance + 4);
      continue;
    }
    EXPECT_EQ(PixelAt(d, 2, 8)[3], 0);
    ExpectNear(PixelAt(d, 20, 8), {0, 0, 255, 255}, c.tolerance);
    // GIF has no partial alpha: above one half it is opaque.
    if (c.format == EncodedFormat::Gif) {
      // Alpha 200 is above half, so the pixel turns opaque with its straight red, 100 × 255 / 200
      // = 127.5 taken as 127.
      ExpectNear(PixelAt(d, 12, 8), {0, 0, 127, 255}, 2);
    } else {
      // The other alpha formats keep the premultiplied pixel, within 2 more than their flat
      // tolerance.
      ExpectNear(PixelAt(d, 12, 8), {0, 0, 100, 200}, c.tolerance + 2);
    }
  }
}

TEST(PictureEncoderTest, OpaqueBmpIsStoredIn24BitsAndTransparentIn32) {
  auto opaque = EncodePicture(MakePixels(5, 3, Quadrant), 5, 3, As(EncodedFormat::Bmp));
  auto clear = EncodePicture(MakePixels(5, 3, HalfTransparent), 5, 3, As(EncodedFormat::Bmp));
  // 54 is the 14-byte file header plus the 40-byte info header; 138 is 14 plus the 124-byte
  // version 5 header.
  ASSERT_GE(opaque.size(), 54u);
  ASSERT_GE(clear.size(), 138u);
  // Byte 28 is bits per pixel in both header versions, since the field sits at the same offset
  // after the 14-byte file header.
  EXPECT_EQ(opaque[28], 24);                // bits per pixel
  EXPECT_EQ(opaque.size(), 54u + 16u * 3);  // rows of 15 bytes padded to 16
  EXPECT_EQ(clear[14], 124);                // version 5 header
  EXPECT_EQ(clear[28], 32);
}

// Red and green step by 4 per pixel and blue by 2 per x + y, so each of the 4096 pixels has its
// own colour and GIF must reduce them.
TEST(PictureEncoderTest, ManyColoursGiveAGifOfAtMost256WithDithering) {
  PixelBytes pixels = MakePixels(64, 64, [](uint32_t x, uint32_t y) {
    return std::array<uint8_t, 4>{uint8_t(x * 4), uint8_t(y * 4), uint8_t((x + y) * 2), 255};
  });
  std::vector<uint8_t> file = EncodePicture(std::move(pixels), 64, 64, As(EncodedFormat::Gif));
  Decoded d = DecodeBack(file);
  ASSERT_EQ(d.width, 64u);
  // Eight bits per pixel means a palette of at most 256 entries.
  EXPECT_EQ(d.header.bitsPerPixel, 8u);
  // The source at (32, 32) is 128 in every channel; 24 allows for palette and dithering error.
  ExpectNear(PixelAt(d, 32, 32), {128, 128, 128, 255}, 24);
}

TEST(PictureEncoderTest, JpegQualityDecidesTheSize) {
  Quarlo::Test::RgbaImage photo = Quarlo::Test::RgbaImage::Photo(256, 256);
  auto pixels = [&] {
    return MakePixels(256, 256, [&](uint32_t x, uint32_t y) {
      const uint8_t* p = &photo.rgba[(size_t(y) * 256 + x) * 4];
      // The photo is RGBA while PixelBytes is BGRA, so red and blue swap; alpha is forced opaque.
      return std::array<uint8_t, 4>{p[2], p[1], p[0], 255};
    });
  };
  auto low = EncodePicture(pixels(), 256, 256, As(EncodedFormat::Jpeg, 20));
  auto high = EncodePicture(pixels(), 256, 256, As(EncodedFormat::Jpeg, 98));
  ASSERT_FALSE(low.empty());
  // Quality 98 must give more than twice the bytes of quality 20.
  EXPECT_LT(low.size() * 2, high.size());
}

TEST(PictureEncoderTest, SizesTheFormatCannotHoldGiveNothing) {
  auto wide = [] { return MakePixels(20000, 100, Quadrant); };
  // 20000 pixels is beyond WebP's 16383 limit, so both WebP modes give nothing, while PNG holds it
  // and 16383 itself still encodes.
  EXPECT_TRUE(EncodePicture(wide(), 20000, 100, As(EncodedFormat::WebP)).empty());
  EXPECT_TRUE(EncodePicture(wide(), 20000, 100, As(EncodedFormat::WebP, 90, true)).empty());
  std::vector<uint8_t> png = EncodePicture(wide(), 20000, 100, As(EncodedFormat::Png));
  EXPECT_EQ(DecodeBack(png).width, 20000u);
  EXPECT_EQ(
      DecodeBack(EncodePicture(MakePixels(16383, 2, Quadrant), 16383, 2, As(EncodedFormat::WebP))).width,
      16383u);
  // Fewer bytes than the size says, and empty sizes.
  EXPECT_TRUE(EncodePicture(MakePixels(4, 4, Quadrant), 4, 5, As(EncodedFormat::Png)).empty());
  // A zero by zero picture gives an empty result, not a header alone.
  EXPECT_TRUE(EncodePicture(PixelBytes{}, 0, 0, As(EncodedFormat::Bmp)).empty());
}

TEST(PictureEncoderTest, ExifAndProfileTravelInJpegPngWebpAndTiff) {
  Quarlo::Test::ExifFields fields;
  fields.orientation = 1;
  fields.make = "Maker";
  fields.model = "Model 7";
  fields.lensModel = "Lens 35";
  fields.dateTimeOriginal = "2026:12:13 10:20:30";
  fields.exposure = {{1, 250}};
  fields.fNumber = {{28, 10}};
  fields.iso = 400;
  // Degrees, minutes and seconds as rationals: 1200/100 is 12 seconds, read back below as {37, 33,
  // 12}.
  fields.latitude = {{{{37, 1}, {33, 1}, {1200, 100}}}};
  fields.latitudeRef = "N";
  const std::vector<uint8_t> exif = Quarlo::Test::BuildExif(fields);
  const std::vector<uint8_t> icc = Quarlo::Test::GammaProfile(2.2, "Test gamma");
  const EncodedFormat formats[] = {EncodedFormat::Jpeg, EncodedFormat::Png, EncodedFormat::WebP,
                                   EncodedFormat::Tiff};
  for (EncodedFormat format : formats) {
    SCOPED_TRACE(int(format));
    std::vector<uint8_t> file =
        EncodePicture(MakePixels(8, 8, Quadrant), 8, 8, {format, 90, false, exif, icc});
    EmbeddedMetadata metadata = ReadEmbeddedMetadata(file);
    EXPECT_EQ(metadata.icc, icc);
    // TIFF has no separate block, so its EXIF is read from the whole file; the other formats are
    // read from the block extracted from the file.
    ExifValues values = format == EncodedFormat::Tiff ? ReadTiffFileExif(file) : ReadExif(metadata.exif);
    EXPECT_EQ(values.make, "Maker");
    EXPECT_EQ(values.model, "Model 7");
    EXPECT_EQ(values.orientation.value_or(0), 1u);
    // The camera's own directory and the GPS directory travel too: in TIFF as the file's own directories.
    EXPECT_EQ(values.lensModel, "Lens 35");
    EXPECT_EQ(values.dateTimeOriginal, "2026:12:13 10:20:30");
    // The rationals 1/250 and 28/10 come back as 0.004 and 2.8.
    EXPECT_NEAR(values.exposureTime.value_or(0), 1.0 / 250, 1e-6);
    EXPECT_NEAR(values.fNumber.value_or(0), 2.8, 1e-6);
    EXPECT_EQ(values.isoSpeed.value_or(0), 400u);
    EXPECT_EQ(values.latitude, (std::vector<double>{37, 33, 12}));
    EXPECT_EQ(values.latitudeRef, "N");
    // Only the formats that embed a block must carry it byte for byte.
    if (format != EncodedFormat::Tiff) {
      EXPECT_EQ(metadata.exif, exif);
    }
  }
}

TEST(PictureEncoderTest, OrientationIsRewrittenInPlace) {
  Quarlo::Test::ExifFields fields;
  fields.orientation = 6;
  fields.make = "M";
  std::vector<uint8_t> turned = Quarlo::Test::BuildExif(fields);
  // Turning 6 into 1 must keep the make readable, so only the orientation value changes.
  ASSERT_TRUE(SetExifOrientation(turned, 1));
  EXPECT_EQ(ReadExif(turned).orientation.value_or(0), 1u);
  EXPECT_EQ(ReadExif(turned).make, "M");
  Quarlo::Test::ExifFields without;
  without.make = "M";
  std::vector<uint8_t> block = Quarlo::Test::BuildExif(without);
  const std::vector<uint8_t> before = block;
  // A block without an orientation tag gets none added: the call fails and every byte stays as it
  // was.
  EXPECT_FALSE(SetExifOrientation(block, 1));
  EXPECT_EQ(block, before);
  // A little-endian TIFF header whose first directory offset, 65535, lies far past the 8-byte
  // block.
  std::vector<uint8_t> broken = {'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0};
  EXPECT_FALSE(SetExifOrientation(broken, 1));
}

TEST(PictureEncoderTest, UnpremultiplyAndWhiteCompositing) {
  struct Case {
    std::array<uint8_t, 4> premultiplied, straight, overWhite;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255, 255}},
      {{10, 20, 30, 255}, {10, 20, 30, 255}, {10, 20, 30, 255}},
      {{64, 0, 128, 128}, {128, 0, 255, 128}, {191, 127, 255, 255}},
      {{1, 1, 1, 2}, {128, 128, 128, 2}, {254, 254, 254, 255}},
      {{9, 0, 0, 3}, {255, 0, 0, 3}, {255, 252, 252, 255}},  // damaged: colour above alpha
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 4> straight = c.premultiplied, white = c.premultiplied;
    Unpremultiply(straight.data(), 1);
    CompositeOverWhite(white.data(), 1);
    EXPECT_EQ(straight, c.straight);
    EXPECT_EQ(white, c.overWhite);
  }
}

}  // namespace
}  // namespace Quarlo::Imaging
