/*
 * Tests MetadataFromExif, which turns raw ExifValues into display texts and checked numbers, and
 * FormatDecimal. Unset or non-positive numbers give empty text. Text fields lose trailing spaces
 * and NULs. GPS coordinates count only when both are present and finite, and orientation falls
 * back to 1 outside 1 to 8.
 */
#include "core/pictures/picture_metadata.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quarlo::View {
namespace {

// FormatDecimal rounds to the given number of decimals, then strips trailing zeros and the point.
// So 100.00 becomes "100", and 0.04 at one decimal rounds to "0".
TEST(PictureMetadataTest, FormatDecimalDropsTrailingZeros) {
  EXPECT_EQ(FormatDecimal(2.0, 1), "2");
  EXPECT_EQ(FormatDecimal(2.8, 1), "2.8");
  EXPECT_EQ(FormatDecimal(250.0, 0), "250");
  EXPECT_EQ(FormatDecimal(4.25, 2), "4.25");
  EXPECT_EQ(FormatDecimal(100.0, 2), "100");
  EXPECT_EQ(FormatDecimal(0.04, 1), "0");
}

TEST(PictureMetadataTest, NumbersBecomeTheirTexts) {
  struct Case {
    double exposure;
    const char* text;
  };
  // Times below one second show as a reciprocal: 0.004 gives 1/250, and 0.3 (1/3.33) gives 1/3.
  // Times of a second or more show as a decimal, and zero or negative times show nothing.
  const Case exposures[] = {{0.004, "1/250 s"},
                            {0.3, "1/3 s"},
                            {1.0 / 200, "1/200 s"},
                            {2, "2 s"},
                            {2.5, "2.5 s"},
                            {1.5, "1.5 s"},
                            {0, ""},
                            {-1, ""}};
  for (const Case& c : exposures) {
    ExifValues values;
    values.exposureTime = c.exposure;
    EXPECT_EQ(MetadataFromExif(values).exposure, c.text) << c.exposure;
  }
  ExifValues values;
  values.fNumber = 2.8;
  values.focalLength = 4.3;
  // An ISO of 0 yields empty text rather than "0".
  values.isoSpeed = 0;
  PictureMetadata m = MetadataFromExif(values);
  EXPECT_EQ(m.fNumber, "f/2.8");
  EXPECT_EQ(m.focalLength, "4.3 mm");
  EXPECT_EQ(m.isoSpeed, "");
  values.fNumber = 8;
  values.focalLength = 50;
  values.isoSpeed = 3200;
  m = MetadataFromExif(values);
  EXPECT_EQ(m.fNumber, "f/8");
  EXPECT_EQ(m.focalLength, "50 mm");
  EXPECT_EQ(m.isoSpeed, "3200");
}

TEST(PictureMetadataTest, TextsLoseTrailingSpacesAndZeros) {
  ExifValues values;
  // The length is passed so the embedded NULs stay in the string. Only trailing spaces and NULs
  // are trimmed, so " D850" keeps its leading space.
  values.make = std::string("NIKON \0 \0", 9);
  values.model = " D850 ";
  PictureMetadata m = MetadataFromExif(values);
  EXPECT_EQ(m.cameraMaker, "NIKON");
  EXPECT_EQ(m.cameraModel, " D850");
}

TEST(PictureMetadataTest, LocationNeedsBothCoordinates) {
  ExifValues values;
  values.latitude = {37, 33, 59.4};
  values.latitudeRef = "S";
  // A latitude alone is not valid.
  EXPECT_FALSE(MetadataFromExif(values).latitudeValid);
  values.longitude = {126, 58.5};  // seconds missing: count as 0
  values.longitudeRef = "w";
  PictureMetadata m = MetadataFromExif(values);
  ASSERT_TRUE(m.latitudeValid);
  ASSERT_TRUE(m.longitudeValid);
  // 37 + 33/60 + 59.4/3600 = 37.5665, made negative by "S". 126 + 58.5/60 = 126.975, made negative
  // by a lower-case "w".
  EXPECT_NEAR(m.latitude, -37.5665, 1e-4);
  EXPECT_NEAR(m.longitude, -126.975, 1e-9);
  // A NaN degree value invalidates both coordinates, not just the latitude.
  values.latitude = {NAN};
  m = MetadataFromExif(values);
  EXPECT_FALSE(m.latitudeValid);
  EXPECT_FALSE(m.longitudeValid);
}

TEST(PictureMetadataTest, OrientationOutsideOneToEightIsOne) {
  // 0, 9 and 65535 all fall outside 1 to 8 and become 1, while 8 is kept as it is.
  for (uint32_t value : {0u, 9u, 65535u}) {
    ExifValues values;
    values.orientation = value;
    EXPECT_EQ(MetadataFromExif(values).orientation, 1u) << value;
  }
  ExifValues values;
  values.orientation = 8;
  EXPECT_EQ(MetadataFromExif(values).orientation, 8u);
}

}  // namespace
}  // namespace Quarlo::View
