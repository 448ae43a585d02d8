// Taking the location out of an EXIF block: the GPS directory and its values are gone from the bytes,
// everything else reads as before, and blocks that cannot be walked are reported, never half-changed.

#include "platform/imaging/exif_location.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/imaging/exif.h"
#include "support/fixture_pictures.h"

namespace Quarlo::Imaging {
namespace {

Quarlo::Test::ExifFields PhotoFields() {
  Quarlo::Test::ExifFields fields;
  fields.orientation = 1;
  fields.make = "Maker";
  fields.model = "Model 7";
  fields.dateTimeOriginal = "2026:12:13 10:20:30";
  fields.exposure = {{1, 250}};
  fields.latitude = {{{{37, 1}, {33, 1}, {1234567, 100}}}};
  fields.latitudeRef = "N";
  fields.longitude = {{{{126, 1}, {58, 1}, {7654321, 100}}}};
  fields.longitudeRef = "E";
  return fields;
}

bool Holds(const std::vector<uint8_t>& block, std::vector<uint8_t> bytes) {
  return std::search(block.begin(), block.end(), bytes.begin(), bytes.end()) != block.end();
}

TEST(RemoveExifLocation, TheGpsDirectoryGoesAndTheCameraDataStays) {
  std::vector<uint8_t> block = Quarlo::Test::BuildExif(PhotoFields());
  // The seconds' numerators, little-endian, as the fixture stores them.
  const std::vector<uint8_t> latitudeSeconds = {0x87, 0xD6, 0x12, 0x00};
  const std::vector<uint8_t> longitudeSeconds = {0xB1, 0xCB, 0x74, 0x00};
  ASSERT_TRUE(Holds(block, latitudeSeconds) && Holds(block, longitudeSeconds));
  const size_t size = block.size();

  EXPECT_EQ(RemoveExifLocation(block), ExifLocationStatus::Removed);
  EXPECT_EQ(block.size(), size);
  const ExifValues values = ReadExif(block);
  EXPECT_TRUE(values.latitude.empty());
  EXPECT_TRUE(values.longitude.empty());
  EXPECT_EQ(values.latitudeRef, "");
  EXPECT_EQ(values.make, "Maker");
  EXPECT_EQ(values.model, "Model 7");
  EXPECT_EQ(values.dateTimeOriginal, "2026:12:13 10:20:30");
  EXPECT_NEAR(values.exposureTime.value_or(0), 1.0 / 250, 1e-9);
  EXPECT_EQ(values.orientation.value_or(0), 1u);
  // Not only unlinked: the coordinates' bytes are no longer in the block for a lenient reader to find.
  EXPECT_FALSE(Holds(block, latitudeSeconds));
  EXPECT_FALSE(Holds(block, longitudeSeconds));
  // A second pass finds nothing more to take.
  EXPECT_EQ(RemoveExifLocation(block), ExifLocationStatus::NoLocation);
}

// A big-endian block made by hand: the first directory holds Make and the GPS pointer, the GPS directory
// GPSLatitudeRef ("N", inline) and GPSLatitude (three rationals at offset 68).
std::vector<uint8_t> BigEndianBlock() {
  return {
      'M',  'M',  0, 42, 0, 0, 0, 8,                 // header, first directory at 8
      0,    2,                                       // two entries
      0x01, 0x0F, 0, 2,  0, 0, 0, 2, 'X', 0, 0, 0,   // Make "X"
      0x88, 0x25, 0, 4,  0, 0, 0, 1, 0,   0, 0, 38,  // GPS directory at 38
      0,    0,    0, 0,                              // no next directory
      0,    2,                                       // GPS: two entries
      0x00, 0x01, 0, 2,  0, 0, 0, 2, 'N', 0, 0, 0,   // GPSLatitudeRef "N"
      0x00, 0x02, 0, 5,  0, 0, 0, 3, 0,   0, 0, 68,  // GPSLatitude at 68
      0,    0,    0, 0,                              // no next directory
      0,    0,    0, 37, 0, 0, 0, 1, 0,   0, 0, 33, 0, 0, 0, 1, 0, 0, 0x30, 0x39, 0, 0, 0, 100,
  };
}

// The GPS pointer in the second directory of the chain (where a thumbnail's tags go), which a reader
// follows as it follows the first: Make in the first directory, the pointer in the second at 26, the GPS
// directory at 44 with GPSLatitudeRef and GPSLatitude (three rationals at 74).
std::vector<uint8_t> PointerInTheSecondDirectory() {
  return {
      'M',  'M',  0, 42, 0, 0, 0, 8,                 // header, first directory at 8
      0,    1,                                       // one entry
      0x01, 0x0F, 0, 2,  0, 0, 0, 2, 'X', 0, 0, 0,   // Make "X"
      0,    0,    0, 26,                             // next directory at 26
      0,    1,                                       // one entry
      0x88, 0x25, 0, 4,  0, 0, 0, 1, 0,   0, 0, 44,  // GPS directory at 44
      0,    0,    0, 0,                              // no next directory
      0,    2,                                       // GPS: two entries
      0x00, 0x01, 0, 2,  0, 0, 0, 2, 'N', 0, 0, 0,   // GPSLatitudeRef "N"
      0x00, 0x02, 0, 5,  0, 0, 0, 3, 0,   0, 0, 74,  // GPSLatitude at 74
      0,    0,    0, 0,                              // no next directory
      0,    0,    0, 37, 0, 0, 0, 1, 0,   0, 0, 33, 0, 0, 0, 1, 0, 0, 0x30, 0x39, 0, 0, 0, 100,
  };
}

TEST(RemoveExifLocation, APointerBeyondTheFirstDirectoryGoesToo) {
  std::vector<uint8_t> block = PointerInTheSecondDirectory();
  ASSERT_EQ(ReadExif(block).latitude, (std::vector<double>{37, 33, 123.45}));
  EXPECT_EQ(RemoveExifLocation(block), ExifLocationStatus::Removed);
  EXPECT_TRUE(ReadExif(block).latitude.empty());
  EXPECT_EQ(ReadExif(block).make, "X");
  EXPECT_EQ(RemoveExifLocation(block), ExifLocationStatus::NoLocation);
}

TEST(RemoveExifLocation, BigEndianBlocksToo) {
  std::vector<uint8_t> block = BigEndianBlock();
  ASSERT_EQ(ReadExif(block).latitude, (std::vector<double>{37, 33, 123.45}));
  EXPECT_EQ(RemoveExifLocation(block), ExifLocationStatus::Removed);
  const ExifValues values = ReadExif(block);
  EXPECT_TRUE(values.latitude.empty());
  EXPECT_EQ(values.make, "X");
  // One entry is left, followed by the (moved) empty link; the GPS directory and its values are zeros.
  EXPECT_EQ(block[9], 1);
  EXPECT_TRUE(std::all_of(block.begin() + 38, block.end(), [](uint8_t b) { return b == 0; }));
}

TEST(RemoveExifLocation, BlocksItCannotWalkAreReportedAndLeftAlone) {
  Quarlo::Test::ExifFields noGps = PhotoFields();
  noGps.latitude.reset();
  noGps.longitude.reset();
  noGps.latitudeRef.clear();
  noGps.longitudeRef.clear();
  Quarlo::Test::ExifFields farDirectory = PhotoFields();
  farDirectory.ifd0Offset = 0x7FFFFFF0;
  std::vector<uint8_t> gpsOutside = BigEndianBlock();
  gpsOutside[33] = 200;  // the GPS pointer now names an offset past the block's end
  std::vector<uint8_t> entriesOutside = BigEndianBlock();
  const std::vector<uint8_t> cutShort(gpsOutside.begin(), gpsOutside.begin() + 20);
  entriesOutside[39] = 9;  // nine GPS entries cannot fit in what is left of the block
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    ExifLocationStatus expected;
  };
  const Case cases[] = {
      {"no GPS", Quarlo::Test::BuildExif(noGps), ExifLocationStatus::NoLocation},
      {"empty", {}, ExifLocationStatus::NotTiff},
      {"no byte-order mark", {'X', 'X', 0, 42, 0, 0, 0, 8, 0, 0}, ExifLocationStatus::NotTiff},
      {"first directory outside", Quarlo::Test::BuildExif(farDirectory), ExifLocationStatus::BadDirectory},
      {"GPS directory outside", gpsOutside, ExifLocationStatus::BadDirectory},
      {"GPS entries outside", entriesOutside, ExifLocationStatus::BadDirectory},
      {"first directory cut short", cutShort, ExifLocationStatus::BadDirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> block = c.block;
    EXPECT_EQ(RemoveExifLocation(block), c.expected);
    EXPECT_EQ(block, c.block);
  }
}

}  // namespace
}  // namespace Quarlo::Imaging
