// The sizes and names converted pictures get.

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/settings/settings.h"
#include "fileops/convert_options.h"
#include "fileops/target_names.h"
#include "support/temp_folder.h"

namespace Quarlo::View {
namespace {

// Sets only the fields the chosen mode reads: b matters only for FitInBox, and enlarge is stored
// for every mode. All other fields keep the ConvertOptions defaults.
ConvertOptions Resize(ConvertResize mode, int a, int b = 0, bool enlarge = false) {
  ConvertOptions o;
  o.resize = mode;
  o.enlarge = enlarge;
  switch (mode) {
    case ConvertResize::LongSide:
      o.longEdge = a;
      break;
    case ConvertResize::Percentage:
      o.percent = a;
      break;
    case ConvertResize::FitInBox:
      o.boxWidth = a;
      o.boxHeight = b;
      break;
    case ConvertResize::KeepSize:
      break;
  }
  return o;
}

TEST(ConvertNamesTest, TargetSizes) {
  struct Case {
    const char* what;
    int64_t width, height;
    ConvertOptions options;
    PixelSize expected;
  };
  // Worked rows: 4000×3000 to a long side of 1000 scales by 0.25, giving 750 high. A 1000×3000
  // picture in an 800 box scales by 800/3000, so 1000 becomes 266.67, rounded to 267. The
  // percentage rows show the factor held between 1 % and 1000 %: 10×10 at 5000 % gives 100×100,
  // and 1000×10 at -3 % gives 10×0.1, raised to 1. At 50 %, 3×1 gives 1.5 and 0.5, rounded to 2
  // and 1.
  const Case cases[] = {
      {"keep", 4000, 3000, Resize(ConvertResize::KeepSize, 0), {4000, 3000}},
      {"long side shrinks", 4000, 3000, Resize(ConvertResize::LongSide, 1000), {1000, 750}},
      {"long side of a tall picture", 3000, 4000, Resize(ConvertResize::LongSide, 1000), {750, 1000}},
      {"long side does not enlarge", 4000, 3000, Resize(ConvertResize::LongSide, 6000), {4000, 3000}},
      {"long side enlarges when asked",
       4000,
       3000,
       Resize(ConvertResize::LongSide, 6000, 0, true),
       {6000, 4500}},
      {"percentage enlarges always", 4000, 3000, Resize(ConvertResize::Percentage, 150), {6000, 4500}},
      {"percentage above the limit", 10, 10, Resize(ConvertResize::Percentage, 5000), {100, 100}},
      {"percentage below the limit", 1000, 10, Resize(ConvertResize::Percentage, -3), {10, 1}},
      {"box", 1000, 3000, Resize(ConvertResize::FitInBox, 800, 800), {267, 800}},
      {"box does not enlarge", 100, 50, Resize(ConvertResize::FitInBox, 800, 800), {100, 50}},
      {"box enlarges when asked", 100, 50, Resize(ConvertResize::FitInBox, 800, 800, true), {800, 400}},
      {"zero box counts as one", 1000, 1000, Resize(ConvertResize::FitInBox, 0, 0), {1, 1}},
      {"rounds half away from zero", 3, 1, Resize(ConvertResize::Percentage, 50), {2, 1}},
      {"never below one", 30000, 2, Resize(ConvertResize::LongSide, 16), {16, 1}},
      {"empty picture", 0, 100, Resize(ConvertResize::LongSide, 16), {0, 100}},
  };
  // SCOPED_TRACE tags each failure with the row's label, so a failing row can be told apart inside
  // the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TargetSize(c.width, c.height, c.options), c.expected);
  }
}

// Numbering starts at 2 and goes before the last dot. A name whose only dot leads it, such as
// .hidden, counts as having no extension.
TEST(ConvertNamesTest, UniqueNamesCountUpPastTakenOnes) {
  Quarlo::Test::TempFolder folder;
  const std::string& f = folder.Path();
  EXPECT_EQ(UniqueName(f, "photo.jpg"), f + "/photo.jpg");
  folder.AddFile("photo.jpg");
  EXPECT_EQ(UniqueName(f, "photo.jpg"), f + "/photo (2).jpg");
  folder.AddFile("photo (2).jpg");
  EXPECT_EQ(UniqueName(f, "photo.jpg"), f + "/photo (3).jpg");
  folder.AddFolder("album.tif");  // a folder takes a name too
  EXPECT_EQ(UniqueName(f, "album.tif"), f + "/album (2).tif");
  // The link's target does not exist, yet its name must still count as taken.
  ASSERT_EQ(symlink("/nowhere", folder.At("gone.png").c_str()), 0);  // and a dangling link
  EXPECT_EQ(UniqueName(f, "gone.png"), f + "/gone (2).png");
  folder.AddFile(".hidden");
  EXPECT_EQ(UniqueName(f, ".hidden"), f + "/.hidden (2)");
  folder.AddFile("a.b.c");
  EXPECT_EQ(UniqueName(f, "a.b.c"), f + "/a.b (2).c");
  // A trailing slash on the folder must not double the separator.
  EXPECT_EQ(UniqueName(f + "/", "x.gif"), f + "/x.gif");
}

// Existing photo.jpg and photo (2).jpg make a default JPEG target take (3), and overwrite reuses
// photo.jpg. The folder part of the entry name is dropped whether it uses '/' or '\\', and the
// TIFF extension is "tif".
TEST(ConvertNamesTest, TargetPaths) {
  Quarlo::Test::TempFolder folder;
  const std::string& f = folder.Path();
  folder.AddFile("photo.jpg");
  folder.AddFile("photo (2).jpg");
  ConvertOptions jpeg, png, replacing;
  png.format = ConvertFormat::Png;
  replacing.overwrite = true;
  struct Case {
    std::string name;
    ConvertOptions options;
    std::string expected;
  };
  const Case cases[] = {
      {"photo.png", jpeg, "photo (3).jpg"},
      {"photo.png", replacing, "photo.jpg"},
      {"photo.png", png, "photo.png"},
      {".hidden", png, ".hidden.png"},
      {"chapter 1/page.02.webp", png, "page.02.png"},
      {"win\\dir\\scan.bmp", png, "scan.png"},
      {"noext", png, "noext.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A default-constructed ConvertOptions gives a .jpg, so JPEG is the default format.
    EXPECT_EQ(TargetPath(c.name, f, c.options), f + "/" + c.expected);
  }
  ConvertOptions tiff;
  tiff.format = ConvertFormat::Tiff;
  EXPECT_EQ(TargetPath("x.png", f, tiff), f + "/x.tif");
}

TEST(ConvertNamesTest, OptionsTravelToAndFromTheSettings) {
  Settings settings;
  // Default Settings must give a quality of 90 and a long edge of 1920.
  ConvertOptions options = ConvertOptionsOf(settings);
  EXPECT_EQ(options.quality, 90);
  EXPECT_EQ(options.longEdge, 1920);
  options.format = ConvertFormat::Gif;
  options.folder = "/pictures/out";
  options.overwrite = true;
  options.boxHeight = 777;
  StoreConvertOptions(options, settings);
  EXPECT_EQ(settings.convertFormat, ConvertFormat::Gif);
  EXPECT_EQ(settings.convertFolder, "/pictures/out");
  EXPECT_TRUE(settings.convertOverwrite);
  EXPECT_EQ(settings.convertBoxHeight, 777);
  // The round trip is compared field by field through ConvertOptions' equality, so every stored
  // field must come back unchanged.
  EXPECT_EQ(ConvertOptionsOf(settings), options);
}

}  // namespace
}  // namespace Quarlo::View
