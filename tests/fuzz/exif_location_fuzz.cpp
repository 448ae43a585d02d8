// Arbitrary bytes as an EXIF block whose location is taken out. The block keeps its size; whatever the
// remover reports as done leaves no coordinate a reader finds, and a block it refuses is unchanged.
// Status: "removed", "no-location", "not-tiff" or "bad-directory".

#include <vector>

#include "platform/imaging/exif.h"
#include "platform/imaging/exif_location.h"
#include "tests/fuzz/fuzz_targets.h"

namespace Quarlo::Fuzz {

namespace {

std::string_view StatusName(Imaging::ExifLocationStatus status) {
  switch (status) {
    case Imaging::ExifLocationStatus::Removed:
      return "removed";
    case Imaging::ExifLocationStatus::NoLocation:
      return "no-location";
    case Imaging::ExifLocationStatus::NotTiff:
      return "not-tiff";
    case Imaging::ExifLocationStatus::BadDirectory:
      break;
  }
  return "bad-directory";
}

}  // namespace

std::string ExifLocationFuzz(FuzzInput input) {
  std::vector<uint8_t> block(input.begin(), input.end());
  const Imaging::ExifLocationStatus status = Imaging::RemoveExifLocation(block);
  if (block.size() != input.size()) Violated("the block changed its size");
  if (status == Imaging::ExifLocationStatus::Removed) {
    const Imaging::ExifValues values = Imaging::ReadExif(block);
    if (!values.latitude.empty() || !values.longitude.empty()) Violated("a coordinate is still readable");
  } else if (!std::equal(block.begin(), block.end(), input.begin())) {
    Violated("a block left alone was changed");
  }
  return std::string(StatusName(status));
}

}  // namespace Quarlo::Fuzz
