#pragma once
// Taking the location out of a TIFF-structured EXIF block (no "Exif\0\0" prefix), in place: every pointer
// to a GPS directory (tag 0x8825) leaves the directory holding it — the first directory, the chain after
// it, or an Exif, GPS or interoperability directory, wherever a lenient reader looks — and each GPS
// directory with every value it points to is overwritten with zeros, so that no reader of the copy,
// however lenient, finds the place a picture was taken. Dates, camera and lens data, maker notes and the
// thumbnail stay as they are.

#include <cstdint>
#include <span>

namespace Quarlo::Imaging {

enum class ExifLocationStatus {
  Removed,       // the block had a GPS directory; it is gone
  NoLocation,    // no directory a reader walks has a GPS pointer; nothing changed
  NotTiff,       // no TIFF byte-order mark and first-directory offset; nothing changed
  BadDirectory,  // the first directory or a GPS directory lies outside the block, a directory cut short
                 // holds a GPS pointer, or there are more directories or pointers than a camera writes;
                 // nothing changed
};

// Callers: the converter, for copies made with the location removal on. A status other than Removed
// and NoLocation means the block cannot be trusted to hold no location: the caller drops it whole.
ExifLocationStatus RemoveExifLocation(std::span<uint8_t> block);

}  // namespace Quarlo::Imaging
