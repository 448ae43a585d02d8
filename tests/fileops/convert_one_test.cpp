// Converting pictures of a folder or an archive: what reaches the disk, read back by our own decoders,
// and what a run counts.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "core/paths.h"
#include "fileops/convert_job.h"
#include "fileops/plain_file_system.h"
#include "platform/imaging/embedded_metadata.h"
#include "platform/imaging/exif.h"
#include "support/fixture_pictures.h"
#include "support/gif_builder.h"
#include "support/special_folders.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace Quarlo::View {
namespace {

namespace Fx = Quarlo::Test;

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The display name is the path's file-name part, and the three trailing fields stay zero.
PictureItem FileItem(const std::string& path) { return {FileNameOf(path), path, 0, 0, 0}; }

// Pairs a temporary folder with a job whose destination is that same folder, so copies land beside
// their sources and name clashes with them can be tested.
struct Converter {
  Fx::TempFolder folder;
  ConvertJob job;
  Converter() { job.destination = folder.Path(); }
  std::string Add(const std::string& name, const std::vector<uint8_t>& bytes) {
    return folder.AddFile(name, std::span<const uint8_t>(bytes));
  }
  bool Convert(const std::string& path) { return ConvertOne(job, FileItem(path)); }
  // Orientation is not applied on reading, so the pixels are checked as they were written.
  PicturePtr Load(const std::string& name) const {
    DecodeOptions plain;
    plain.applyOrientation = false;
    return LoadPictureFile(folder.At(name), plain);
  }
};

// Reads the first frame only, with rows packed at 4 bytes per pixel. For example, (29, 8) in a
// 32-wide picture starts at byte (8×32+29)×4 = 1140. The checks in this file show that the third
// Filled argument lands in byte 0 and the first in byte 2.
std::array<uint8_t, 4> PixelAt(const LoadedPicture& picture, int x, int y) {
  const uint8_t* p = picture.frames.at(0).pixels->data() + (size_t(y) * picture.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Left half transparent, right half opaque blue.
Fx::RgbaImage HalfClear(uint32_t width, uint32_t height) {
  Fx::RgbaImage image = Fx::RgbaImage::Filled(width, height, 0, 0, 255);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width / 2; ++x) image.Set(x, y, 0, 0, 0, 0);
  return image;
}

TEST(ConvertOneTest, EveryFormatReadsBackWithItsSizeAndColours) {
  // formatNames is indexed by int(format), which assumes these six enum values are 0 to 5 in this
  // order.
  const ConvertFormat formats[] = {ConvertFormat::Jpeg, ConvertFormat::Png,  ConvertFormat::WebP,
                                   ConvertFormat::Bmp,  ConvertFormat::Tiff, ConvertFormat::Gif};
  const char* formatNames[] = {"JPEG", "PNG", "WebP", "BMP", "TIFF", "GIF"};
  for (ConvertFormat format : formats) {
    SCOPED_TRACE(int(format));
    Converter c;
    const std::string source = c.Add("photo.source", Fx::EncodePng(HalfClear(64, 32)));
    c.job.options.format = format;
    c.job.options.quality = 95;
    c.job.options.resize = ConvertResize::LongSide;
    // 64×32 with a long side of 32 gives 32×16.
    c.job.options.longEdge = 32;
    ASSERT_TRUE(c.Convert(source));
    const std::string name = "photo." + std::string(FormatExtension(format));
    PicturePtr out = c.Load(name);
    ASSERT_EQ(out->error, LoadError::None);
    EXPECT_EQ(out->format, formatNames[int(format)]);
    EXPECT_EQ(out->width, 32);
    EXPECT_EQ(out->height, 16);
    // Both samples sit well away from the new half-way edge at x = 16, so resampling blur does not
    // reach them.
    const std::array<uint8_t, 4> left = PixelAt(*out, 2, 8), right = PixelAt(*out, 29, 8);
    if (format == ConvertFormat::Jpeg) {
      EXPECT_GE(left[0], 250);  // transparent areas become white
      EXPECT_GE(left[2], 250);
    } else {
      EXPECT_EQ(left[3], 0);
    }
    EXPECT_GE(right[0], 245);
    EXPECT_LE(right[2], 10);
    EXPECT_EQ(right[3], 255);
  }
}

TEST(ConvertOneTest, TheSourceIsNeverReplaced) {
  Converter c;
  const std::vector<uint8_t> original = Fx::EncodeJpeg(Fx::RgbaImage::Photo(40, 30));
  const std::string source = c.Add("photo.jpg", original);
  // Even with overwrite on, the copy would be named photo.jpg, which is the source itself, so it
  // must take photo (2).jpg.
  c.job.options.overwrite = true;
  ASSERT_TRUE(c.Convert(source));
  EXPECT_EQ(FileBytes(source), original);
  EXPECT_EQ(Quarlo::Test::NamesIn(c.folder.Path()), (std::vector<std::string>{"photo (2).jpg", "photo.jpg"}));
  // One file under another spelling (as on a FAT disk): photo.JPG is the source, photo.jpg the same file.
  const std::string upper = c.Add("scan.JPG", original);
  // A hard link gives the same file a second name, so only checking the file itself, not the
  // spelling of its name, can show that scan.jpg is the source.
  ASSERT_EQ(link(upper.c_str(), c.folder.At("scan.jpg").c_str()), 0);
  ASSERT_TRUE(c.Convert(upper));
  EXPECT_EQ(FileBytes(upper), original);
  EXPECT_TRUE(std::filesystem::exists(c.folder.At("scan (2).jpg")));
}

TEST(ConvertOneTest, ReplacesOtherFilesOnlyWhenAsked) {
  Converter c;
  const std::string source = c.Add("photo.png", Fx::EncodePng(Fx::RgbaImage::Filled(8, 8, 9, 9, 9)));
  c.folder.AddFile("photo.jpg", "older");
  ASSERT_TRUE(c.Convert(source));
  // Without overwrite, the 5-byte "older" file survives.
  EXPECT_EQ(FileBytes(c.folder.At("photo.jpg")).size(), 5u);
  EXPECT_TRUE(std::filesystem::exists(c.folder.At("photo (2).jpg")));
  c.job.options.overwrite = true;
  ASSERT_TRUE(c.Convert(source));
  // With overwrite on, photo.jpg now decodes as the 8-wide picture.
  EXPECT_EQ(c.Load("photo.jpg")->width, 8);
}

// With "Replace files with the same name" a run still never writes over a picture it reads nor over a
// copy it made before: photo.png's JPEG would be photo.jpg, another picture of the run, and photo.gif's
// would replace photo.png's. Such copies take the next numbered name, and every picture counts.
TEST(ConvertOneTest, ARunNeverWritesOverItsOwnPicturesOrItsEarlierCopies) {
  const std::vector<uint8_t> jpeg = Fx::EncodeJpeg(Fx::RgbaImage::Photo(12, 8));
  const std::vector<uint8_t> png = Fx::EncodePng(Fx::RgbaImage::Filled(6, 4, 1, 2, 3));
  Fx::TestGif animation;
  animation.width = 5;
  animation.height = 3;
  animation.frames = {Fx::FilledGifFrame(0, 0, 5, 3, Fx::kGifGreen)};
  const std::vector<uint8_t> gif = Fx::EncodeGif(animation);
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> pictures;
    std::vector<std::string> expected;
  } cases[] = {
      {"another picture of the run",
       {{"photo.png", png}, {"photo.jpg", jpeg}},
       {"photo (2).jpg", "photo (3).jpg", "photo.jpg", "photo.png"}},
      {"an earlier copy",
       {{"photo.png", png}, {"photo.gif", gif}},
       {"photo (2).jpg", "photo.gif", "photo.jpg", "photo.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Converter run;
    run.job.options.overwrite = true;
    // Each source is written first, then queued as an item, in this order.
    for (const auto& [name, bytes] : c.pictures) run.job.items.push_back(FileItem(run.Add(name, bytes)));
    RunConvertItems(run.job, {});
    // Every picture must count as converted, even the ones pushed onto a numbered name.
    EXPECT_EQ(run.job.converted.load(), c.pictures.size());
    // Each source must still hold its original bytes.
    for (const auto& [name, bytes] : c.pictures) EXPECT_EQ(FileBytes(run.folder.At(name)), bytes) << name;
    // Names come back sorted. In the first row, photo.png's copy avoids photo.jpg (a source) and
    // takes (2), and photo.jpg's own copy then takes (3). In the second row, photo.gif's copy
    // avoids the photo.jpg written earlier in the run.
    EXPECT_EQ(Quarlo::Test::NamesIn(run.folder.Path()), c.expected);
  }
}

// Entries of one name in different folders of an archive are copies of their own beside it; a file of
// that name that is no picture of the run is replaced, as asked.
TEST(ConvertOneTest, ArchiveEntriesOfOneNameInTwoFoldersKeepBothCopies) {
  Converter c;
  Fx::ZipTestEntry first, second;
  first.name = "ch1/001.png";
  first.data = Fx::EncodePng(Fx::RgbaImage::Filled(12, 10, 1, 2, 3));
  second.name = "ch2/001.png";
  second.data = Fx::EncodePng(Fx::RgbaImage::Filled(7, 5, 1, 2, 3));
  const std::string archive =
      c.folder.AddFile("book.cbz", std::span<const uint8_t>(Fx::BuildZip({first, second}).bytes));
  // This file is no picture of the run, so with overwrite on it is replaced.
  c.folder.AddFile("001.jpg", "older");
  OpenedSource opened = OpenSource(archive, "");
  ASSERT_TRUE(opened.outcome.succeeded);
  c.job.items = opened.list.items;
  c.job.reader = opened.list.reader;
  c.job.archivePath = archive;
  c.job.options.overwrite = true;
  RunConvertItems(c.job, {});
  EXPECT_EQ(c.job.converted.load(), 2u);
  // The widths, 12 and 7, show which entry took which name: the first in archive order takes
  // 001.jpg.
  EXPECT_EQ(c.Load("001.jpg")->width, 12);
  EXPECT_EQ(c.Load("001 (2).jpg")->width, 7);
  EXPECT_EQ(Quarlo::Test::NamesIn(c.folder.Path()),
            (std::vector<std::string>{"001 (2).jpg", "001.jpg", "book.cbz"}));
}

// Some FUSE mounts and network shares have neither renameat2's no-replace flag nor hard links: without
// "Replace" the copies still get their names, numbered beside a file already there.
TEST(ConvertOneTest, PicturesConvertWithoutTheNoReplaceFlagAndHardLinks) {
  Converter c;
  const std::string source = c.Add("photo.png", Fx::EncodePng(Fx::RgbaImage::Filled(8, 8, 9, 9, 9)));
  c.folder.AddFile("photo.jpg", "older");
  Testing::PlainFileSystem plain;
  // Overwrite is off, so the first copy takes photo (2).jpg and the second, finding that taken,
  // takes photo (3).jpg.
  ASSERT_TRUE(c.Convert(source));
  ASSERT_TRUE(c.Convert(source));
  EXPECT_EQ(Quarlo::Test::FileContent(c.folder.At("photo.jpg")), "older");
  EXPECT_EQ(c.Load("photo (3).jpg")->width, 8);
  EXPECT_EQ(Quarlo::Test::NamesIn(c.folder.Path()),
            (std::vector<std::string>{"photo (2).jpg", "photo (3).jpg", "photo.jpg", "photo.png"}));
}

TEST(ConvertOneTest, AnAnimatedGifGivesItsFirstFrameOnItsScreen) {
  Converter c;
  Fx::TestGif gif;
  gif.width = 6;
  gif.height = 4;
  // The second frame paints red over the 2×2 patch at (2, 1), and the third paints the whole
  // picture blue.
  gif.frames = {Fx::FilledGifFrame(0, 0, 6, 4, Fx::kGifGreen), Fx::FilledGifFrame(2, 1, 2, 2, Fx::kGifRed),
                Fx::FilledGifFrame(0, 0, 6, 4, Fx::kGifBlue)};
  const std::string source = c.Add("anim.gif", Fx::EncodeGif(gif));
  c.job.options.format = ConvertFormat::Png;
  ASSERT_TRUE(c.Convert(source));
  PicturePtr out = c.Load("anim.png");
  ASSERT_EQ(out->error, LoadError::None);
  EXPECT_EQ(out->width, 6);
  EXPECT_EQ(out->height, 4);
  EXPECT_EQ(out->frames.size(), 1u);
  // (3, 2) lies inside the red patch, so the expected green shows that only the first frame is
  // kept, with nothing composited over it.
  EXPECT_EQ(PixelAt(*out, 3, 2), (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

TEST(ConvertOneTest, AVeryWidePictureFailsAsWebpAndWorksAsPng) {
  Converter c;
  const std::string source = c.Add("strip.png", Fx::EncodePng(Fx::RgbaImage::Filled(20000, 100, 10, 20, 30)));
  c.job.options.format = ConvertFormat::WebP;
  // WebP cannot store sides above 16383 pixels, so a 20000-wide copy must fail.
  EXPECT_FALSE(c.Convert(source));
  c.job.options.format = ConvertFormat::Png;
  ASSERT_TRUE(c.Convert(source));
  PicturePtr out = c.Load("strip (2).png");  // beside its source, which keeps its name
  EXPECT_EQ(out->width, 20000);
  EXPECT_EQ(out->height, 100);
  // The failed WebP attempt must leave no file behind.
  EXPECT_EQ(Quarlo::Test::NamesIn(c.folder.Path()), (std::vector<std::string>{"strip (2).png", "strip.png"}));
}

// Resizing by up to 1,000 % could ask for tens of gigabytes: a copy larger than the viewer opens
// (400 megapixels; here 20,010 × 20,000) fails as a picture of the run, and nothing is written.
TEST(ConvertOneTest, ACopyAboveThePictureLimitFails) {
  Converter c;
  const std::string source = c.Add("small.png", Fx::EncodePng(Fx::RgbaImage::Filled(2001, 2000, 9, 9, 9)));
  c.job.options.resize = ConvertResize::Percentage;
  // 2001×2000 at 1000 % asks for 20010×20000, or 400.2 million pixels.
  c.job.options.percent = 1000;
  c.job.items = {FileItem(source)};
  RunConvertItems(c.job, {});
  EXPECT_EQ(c.job.failed.load(), 1u);
  // A failure is reported by the item's display name.
  EXPECT_EQ(c.job.FirstFailure(), "small.png");
  EXPECT_EQ(Quarlo::Test::NamesIn(c.folder.Path()), std::vector<std::string>{"small.png"});
}

TEST(ConvertOneTest, ExifOrientationIsResetOnlyWhenThePixelsWereTurned) {
  Fx::ExifFields fields;
  // Orientation 6 turns the picture a quarter, so applying it swaps 48×16 into 16×48.
  fields.orientation = 6;
  fields.make = "Camera";
  Fx::JpegOptions jpeg;
  jpeg.exif = Fx::BuildExif(fields);
  for (bool apply : {true, false}) {
    SCOPED_TRACE(apply);
    Converter c;
    const std::string source = c.Add("turned.jpg", Fx::EncodeJpeg(Fx::RgbaImage::Photo(48, 16), jpeg));
    c.job.decode.applyOrientation = apply;
    c.job.options.format = ConvertFormat::Png;
    ASSERT_TRUE(c.Convert(source));
    PicturePtr out = c.Load("turned.png");
    EXPECT_EQ(out->width, apply ? 16 : 48);
    const Imaging::EmbeddedMetadata metadata =
        Imaging::ReadEmbeddedMetadata(FileBytes(c.folder.At("turned.png")));
    // Turned pixels must carry orientation 1, so viewers do not turn them again. Unturned pixels
    // keep 6. The camera make survives in both cases.
    EXPECT_EQ(metadata.orientation, apply ? 1u : 6u);
    EXPECT_EQ(Imaging::ReadExif(metadata.exif).make, "Camera");
  }
}

// A copy keeps the original's dates and camera data; its GPS directory goes unless the user keeps it.
TEST(ConvertOneTest, CopiesLoseTheLocationUnlessItIsKept) {
  Fx::ExifFields fields;
  fields.make = "Camera";
  fields.dateTimeOriginal = "2026:12:13 10:20:30";
  // These rationals decode to 37, 33 and 1200/100 = 12, the values compared below.
  fields.latitude = {{{{37, 1}, {33, 1}, {1200, 100}}}};
  fields.latitudeRef = "N";
  Fx::JpegOptions jpeg;
  jpeg.exif = Fx::BuildExif(fields);
  for (ConvertFormat format :
       {ConvertFormat::Jpeg, ConvertFormat::Png, ConvertFormat::WebP, ConvertFormat::Tiff}) {
    for (bool remove : {true, false}) {
      SCOPED_TRACE(testing::Message() << FormatLabel(format) << (remove ? " removing" : " keeping"));
      Converter c;
      const std::string source = c.Add("trip.jpg", Fx::EncodeJpeg(Fx::RgbaImage::Photo(16, 16), jpeg));
      c.job.options.format = format;
      c.job.options.removeLocation = remove;
      ASSERT_TRUE(c.Convert(source));
      // The JPEG copy would be trip.jpg, which is its source, so it is numbered.
      const std::string copy = c.folder.At(
          format == ConvertFormat::Jpeg ? "trip (2).jpg" : "trip." + std::string(FormatExtension(format)));
      const std::vector<uint8_t> bytes = FileBytes(copy);
      // TIFF copies are read with the TIFF reader, and the other formats through their embedded
      // metadata.
      const Imaging::ExifValues exif = format == ConvertFormat::Tiff
                                           ? Imaging::ReadTiffFileExif(bytes)
                                           : Imaging::ReadExif(Imaging::ReadEmbeddedMetadata(bytes).exif);
      EXPECT_EQ(exif.make, "Camera");
      EXPECT_EQ(exif.dateTimeOriginal, "2026:12:13 10:20:30");
      const std::vector<double> kept = {37, 33, 12};
      EXPECT_EQ(exif.latitude, remove ? std::vector<double>() : kept);
      EXPECT_EQ(exif.latitudeRef, remove ? "" : "N");
    }
  }
}

TEST(ConvertOneTest, TheProfileTravelsWithUnmanagedColours) {
  Fx::JpegOptions jpeg;
  jpeg.icc = Fx::GammaProfile(1.8, "Wide test");
  for (bool manage : {true, false}) {
    SCOPED_TRACE(manage);
    Converter c;
    const std::string source = c.Add("p.jpg", Fx::EncodeJpeg(Fx::RgbaImage::Photo(16, 16), jpeg));
    c.job.decode.colorManage = manage;
    c.job.options.format = ConvertFormat::WebP;
    ASSERT_TRUE(c.Convert(source));
    const Imaging::EmbeddedMetadata metadata =
        Imaging::ReadEmbeddedMetadata(FileBytes(c.folder.At("p.webp")));
    // With colour management on, the pixels are converted and no profile may go with them. With it
    // off, the source's profile must travel along.
    EXPECT_EQ(metadata.icc.empty(), manage);
  }
}

TEST(ConvertOneTest, ALargeShrinkOfAJpegKeepsItsColours) {
  Converter c;
  const std::string source =
      c.Add("big.jpg", Fx::EncodeJpeg(Fx::RgbaImage::Filled(1600, 1200, 200, 100, 50)));
  c.job.options.resize = ConvertResize::LongSide;
  c.job.options.longEdge = 150;
  c.job.options.format = ConvertFormat::Png;
  ASSERT_TRUE(c.Convert(source));
  PicturePtr out = c.Load("big.png");
  EXPECT_EQ(out->width, 150);
  // 1200×150/1600 = 112.5, rounded half away from zero to 113.
  EXPECT_EQ(out->height, 113);
  // The sample is taken near the centre, away from the edges, so edge effects of the shrink stay
  // out of it.
  const std::array<uint8_t, 4> p = PixelAt(*out, 75, 56);
  EXPECT_NEAR(p[2], 200, 3);
  EXPECT_NEAR(p[1], 100, 3);
  EXPECT_NEAR(p[0], 50, 3);
}

TEST(ConvertOneTest, ArchiveEntriesGoBesideTheArchive) {
  Converter c;
  const std::vector<uint8_t> page = Fx::EncodePng(Fx::RgbaImage::Filled(12, 10, 1, 2, 3));
  Fx::ZipTestEntry entry;
  entry.name = "ch1/page.png";
  entry.data = page;
  const std::string archive =
      c.folder.AddFile("book.cbz", std::span<const uint8_t>(Fx::BuildZip({entry}).bytes));
  OpenedSource opened = OpenSource(archive, "");
  ASSERT_TRUE(opened.outcome.succeeded);
  c.job.reader = opened.list.reader;
  c.job.archivePath = archive;
  ASSERT_TRUE(ConvertOne(c.job, opened.list.items.at(0)));
  // The entry's ch1/ folder is dropped, and the default format gives page.jpg.
  EXPECT_EQ(c.Load("page.jpg")->width, 12);
}

// A run over several pictures: failures are counted and the first is named; the run goes on.
TEST(ConvertOneTest, FailuresAreCountedAndTheRunGoesOn) {
  Converter c;
  const std::vector<uint8_t> good = Fx::EncodePng(Fx::RgbaImage::Filled(4, 4, 1, 2, 3));
  // Two good pictures, one file that is not a picture, and one path that does not exist.
  c.job.items = {FileItem(c.Add("a.png", good)), FileItem(c.folder.AddFile("broken.png", "not a picture")),
                 FileItem(c.folder.At("missing.png")), FileItem(c.Add("d.png", good))};
  c.job.options.format = ConvertFormat::Bmp;
  int progress = 0;
  RunConvertItems(c.job, [&] { ++progress; });
  // Progress is reported once per item, whether it fails or not.
  EXPECT_EQ(progress, 4);
  EXPECT_EQ(c.job.done.load(), 4u);
  EXPECT_EQ(c.job.converted.load(), 2u);
  EXPECT_EQ(c.job.failed.load(), 2u);
  // broken.png is queued before missing.png, so it is named as the first failure.
  EXPECT_EQ(c.job.FirstFailure(), "broken.png");
  EXPECT_EQ(Quarlo::Test::NamesIn(c.folder.Path()),
            (std::vector<std::string>{"a.bmp", "a.png", "broken.png", "d.bmp", "d.png"}));
}

TEST(ConvertOneTest, WriteFailuresLeaveNothingBehind) {
  Converter c;
  const std::string source = c.Add("photo.png", Fx::EncodePng(Fx::RgbaImage::Photo(300, 200)));
  c.job.options.format = ConvertFormat::Bmp;  // 180 KB, over the limit below
  {
    // The file-size limit is lowered only around the one conversion and restored before any
    // expectation runs.
    rlimit saved{}, lowered{};
    getrlimit(RLIMIT_FSIZE, &saved);
    lowered = saved;
    lowered.rlim_cur = 64 * 1024;
    // Ignoring SIGXFSZ turns an over-limit write into a write error instead of ending the test
    // process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &lowered);
    const bool converted = c.Convert(source);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(converted);
  }
  EXPECT_EQ(Quarlo::Test::NamesIn(c.folder.Path()), std::vector<std::string>{"photo.png"});
  c.job.destination = c.folder.At("vanished");
  EXPECT_FALSE(c.Convert(source));
  c.job.destination = c.folder.Path();
  // The target name, 254 characters plus ".jpg", is longer than the 255-byte name limit of common
  // file systems.
  EXPECT_FALSE(ConvertOne(c.job, {std::string(254, 'n') + ".png", source, 0, 0, 0}));  // name too long
  EXPECT_EQ(Quarlo::Test::NamesIn(c.folder.Path()), std::vector<std::string>{"photo.png"});
  // A read-only destination, last: where no folder can be made read-only only this case is skipped.
  c.job.destination = c.folder.AddFolder("locked");
  Fx::LockedFolder locked(c.job.destination);
  if (!locked.Locked()) GTEST_SKIP() << "no way to make a folder read-only here";
  EXPECT_FALSE(c.Convert(source));
  EXPECT_TRUE(Quarlo::Test::NamesIn(c.job.destination).empty());
}

TEST(ConvertOneTest, ACancelStopsTheRunAfterThePictureInProgress) {
  Converter c;
  const std::vector<uint8_t> good = Fx::EncodePng(Fx::RgbaImage::Filled(4, 4, 1, 2, 3));
  // Ten identical pictures, p0.png to p9.png.
  for (int i = 0; i < 10; ++i) c.job.items.push_back(FileItem(c.Add("p" + std::to_string(i) + ".png", good)));
  c.job.options.format = ConvertFormat::Gif;
  // A flag raised while the fourth picture is converted is read when it is done, as its progress
  // update goes out: the fourth counts and no fifth starts.
  RunConvertItems(c.job, [&] {
    if (c.job.done.load() == 4) c.job.cancelRequested = true;
  });
  EXPECT_EQ(c.job.done.load(), 4u);
  EXPECT_EQ(c.job.converted.load(), 4u);
  // Pictures p0 to p3 are the four converted, so p3.gif exists and p4.gif never starts.
  EXPECT_TRUE(std::filesystem::exists(c.folder.At("p3.gif")));
  EXPECT_FALSE(std::filesystem::exists(c.folder.At("p4.gif")));
}

}  // namespace
}  // namespace Quarlo::View
