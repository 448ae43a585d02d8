// TIFF through libtiff: 8-bit RGB, or RGBA with the alpha marked unassociated (straight), compressed
// with Deflate and the horizontal predictor (lossless). The colour profile is kept; of the EXIF block
// the picture's own tags (orientation, camera, software, date) go into the main directory.

#include <tiffio.h>

#include <algorithm>
#include <cstring>

#include "platform/imaging/exif.h"
#include "platform/imaging/format_encoders.h"
#include "platform/imaging/tiff_exif.h"

namespace Quarlo::Imaging {

namespace {

// The file being written: libtiff seeks back to patch offsets, so writes may land inside it.
struct GrowingFile {
  // The whole file written so far. Write grows it when a write runs past its end, and Read serves
  // libtiff's reads back from it.
  std::vector<uint8_t> bytes;
  // Where the next Read or Write starts. Seek may set it past the end, and a later Write then
  // zero-fills the gap through resize.
  uint64_t position = 0;
  // Set by a failed allocation in Write or by any libtiff error through OnError. The encoder
  // checks it after each step and returns an empty result once it is set.
  bool failed = false;
};

tmsize_t Read(thandle_t handle, void* out, tmsize_t size) {
  auto* file = static_cast<GrowingFile*>(handle);
  // A read at or past the end yields 0 bytes rather than an error.
  if (size <= 0 || file->position >= file->bytes.size()) return 0;
  // With 100 bytes stored and position 90, a request for 32 bytes copies 10.
  uint64_t count = std::min<uint64_t>(uint64_t(size), file->bytes.size() - file->position);
  std::memcpy(out, file->bytes.data() + file->position, count);
  file->position += count;
  return tmsize_t(count);
}
tmsize_t Write(thandle_t handle, void* data, tmsize_t size) {
  auto* file = static_cast<GrowingFile*>(handle);
  if (size < 0) return 0;
  try {
    // The file grows only when the write reaches past its end. A write inside the file overwrites
    // bytes in place, as when libtiff patches an offset.
    if (file->position + uint64_t(size) > file->bytes.size()) file->bytes.resize(file->position + size);
  } catch (const std::bad_alloc&) {
    // Returning 0 for a nonzero size makes libtiff see a short write, and failed records it for
    // the encoder too.
    file->failed = true;
    return 0;
  }
  std::memcpy(file->bytes.data() + file->position, data, size_t(size));
  file->position += uint64_t(size);
  return size;
}
toff_t Seek(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<GrowingFile*>(handle);
  // SEEK_SET, and any other whence, counts from 0.
  uint64_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->bytes.size() : 0;
  file->position = base + offset;
  return file->position;
}
int Close(thandle_t) { return 0; }
toff_t Size(thandle_t handle) { return static_cast<GrowingFile*>(handle)->bytes.size(); }

// The message itself is dropped; only the flag on the file records that libtiff failed.
int OnError(TIFF*, void* user, const char*, const char*, va_list) {
  static_cast<GrowingFile*>(user)->failed = true;
  return 1;
}
int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Owns the libtiff handle that writes into file. The handle stays null when allocating the options
// or opening fails. The destructor closes it unless the encoder has already closed it and cleared
// the pointer.
struct Session {
  GrowingFile file;
  TIFF* tiff = nullptr;

  Session() {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return;
    // The handlers and the client I/O get &file as their pointer, so a Session must stay where it
    // is; copying is deleted for that reason.
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &file);
    // "8" would make a BigTIFF; classic TIFF holds up to 4 GiB, which the converter stays below.
    tiff =
        TIFFClientOpenExt("memory", "wm", &file, Read, Write, Seek, Close, Size, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
  }
  ~Session() {
    if (tiff) TIFFClose(tiff);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// Empty strings are skipped, so an absent EXIF value sets no tag at all.
void SetText(TIFF* tiff, uint32_t tag, const std::string& text) {
  if (!text.empty()) TIFFSetField(tiff, tag, text.c_str());
}

void SetPictureTags(TIFF* tiff, const EncodeSettings& settings) {
  if (!settings.icc.empty())
    TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(settings.icc.size()), settings.icc.data());
  if (settings.exif.empty()) return;
  const ExifValues exif = ReadExif(settings.exif);
  // Values outside 1 to 8 are not valid TIFF orientations and are left out.
  if (exif.orientation && *exif.orientation >= 1 && *exif.orientation <= 8)
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(*exif.orientation));
  SetText(tiff, TIFFTAG_MAKE, exif.make);
  SetText(tiff, TIFFTAG_MODEL, exif.model);
  SetText(tiff, TIFFTAG_SOFTWARE, exif.software);
  SetText(tiff, TIFFTAG_DATETIME, exif.dateTimeOriginal);
}

}  // namespace

std::vector<uint8_t> EncodeTiffFile(const uint8_t* bgra, uint32_t width, uint32_t height, bool hasAlpha,
                                    const EncodeSettings& settings) {
  Session s;
  if (!s.tiff) return {};
  // Three samples for RGB and four when alpha is kept. The source always has four bytes per pixel
  // either way.
  const uint16_t samples = hasAlpha ? 4 : 3;
  TIFFSetField(s.tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(s.tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(s.tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(s.tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(s.tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(s.tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(s.tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(s.tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  if (hasAlpha) {
    // libtiff takes the extra sample types as a count and a pointer to an array; here that is one
    // unassociated alpha sample.
    const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(s.tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  // Passing 0 lets libtiff pick the strip height from the scanline size, so this call must come
  // after width, bit depth and samples are set.
  TIFFSetField(s.tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(s.tiff, 0));
  SetPictureTags(s.tiff, settings);
  // ReserveLinks must run before TIFFWriteDirectory below and Write after it, so that the links
  // are patched into a directory already on disk.
  const TiffExifDirectories exif(settings.exif);
  exif.ReserveLinks(s.tiff);
  std::vector<uint8_t> row(size_t(width) * samples);
  for (uint32_t y = 0; y < height && !s.file.failed; ++y) {
    // Source rows are packed BGRA with no padding, so row y starts at y × width × 4; at width 10
    // that is 40 bytes per row.
    const uint8_t* from = bgra + size_t(y) * width * 4;
    for (uint32_t x = 0; x < width; ++x, from += 4) {
      uint8_t* to = row.data() + size_t(x) * samples;
      // Converting BGRA to RGB or RGBA swaps blue and red, while green and alpha stay in place.
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      if (hasAlpha) to[3] = from[3];
    }
    // Rows must go in order from 0. On failure the function returns at once, and the Session
    // destructor closes the handle.
    if (TIFFWriteScanline(s.tiff, row.data(), y, 0) < 0) return {};
  }
  // The flag is tested before and after writing the directory because OnError or a failed grow can
  // set it during the write itself.
  if (s.file.failed || !TIFFWriteDirectory(s.tiff) || s.file.failed) return {};
  if (!exif.Write(s.tiff) || s.file.failed) return {};
  // Closing flushes any pending data into bytes. The pointer is then cleared so the destructor
  // does not close the handle again, and the flag is tested once more afterwards.
  TIFFClose(s.tiff);
  s.tiff = nullptr;
  if (s.file.failed) return {};
  return std::move(s.file.bytes);
}

}  // namespace Quarlo::Imaging
