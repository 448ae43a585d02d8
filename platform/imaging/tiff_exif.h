#pragma once
// A picture's EXIF block written into a TIFF file the way TIFF keeps it: the camera's own directory
// (exposure, lens, dates, ...) and its GPS directory become the file's EXIF and GPS directories, linked
// from the picture's directory. The main directory's few tags (make, model, orientation) the encoder
// writes itself.

#include <cstdint>
#include <span>

typedef struct _ExifData ExifData;
typedef struct tiff TIFF;

namespace Quarlo::Imaging {

class TiffExifDirectories {
 public:
  explicit TiffExifDirectories(std::span<const uint8_t> exifBlock);
  ~TiffExifDirectories();
  TiffExifDirectories(const TiffExifDirectories&) = delete;
  TiffExifDirectories& operator=(const TiffExifDirectories&) = delete;

  // Before the picture's directory is written: reserves its links to the directories there is something
  // to write into, so that setting them afterwards changes no directory's size.
  void ReserveLinks(TIFF* tiff) const;
  // After the picture's directory is written: writes the EXIF and GPS directories and links them from the
  // picture's directory. False when libtiff failed.
  bool Write(TIFF* tiff) const;

 private:
  ExifData* data_ = nullptr;
};

}  // namespace Quarlo::Imaging
