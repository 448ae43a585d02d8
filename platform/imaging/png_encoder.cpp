// PNG through libpng, straight alpha (or none for an opaque picture), with the EXIF block (eXIf) and
// colour profile (iCCP) kept.

#include <png.h>

#include <csetjmp>

#include "platform/imaging/format_encoders.h"
#include "platform/imaging/png_memory.h"

namespace Quarlo::Imaging {

namespace {

// A middle zlib level: the default (6) costs twice the time for a few per cent of size.
constexpr int kCompressionLevel = 4;

void AppendBytes(png_structp png, png_bytep data, size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}
void NoFlush(png_structp) {}

struct Session {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Session() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngLongJumpOnError, PngIgnoreWarning);
    if (png) info = png_create_info_struct(png);
  }
  ~Session() { png_destroy_write_struct(&png, info ? &info : nullptr); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

bool Write(Session& s, const StraightRows& rows, uint32_t width, uint32_t height, bool hasAlpha,
           const EncodeSettings& settings, std::vector<uint8_t>& out) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_write_fn(s.png, &out, AppendBytes, NoFlush);
  png_set_compression_level(s.png, kCompressionLevel);
  png_set_IHDR(s.png, s.info, width, height, 8, hasAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!settings.icc.empty())
    png_set_iCCP(s.png, s.info, "icc", PNG_COMPRESSION_TYPE_BASE, settings.icc.data(),
                 png_uint_32(settings.icc.size()));
  if (!settings.exif.empty())
    png_set_eXIf_1(s.png, s.info, png_uint_32(settings.exif.size()),
                   const_cast<png_bytep>(settings.exif.data()));
  png_write_info(s.png, s.info);
  png_set_bgr(s.png);
  // The fourth byte of each pixel is dropped when the picture is written without alpha.
  if (!hasAlpha) png_set_filler(s.png, 0, PNG_FILLER_AFTER);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows(y);
    if (!row) png_error(s.png, "stopped");
    png_write_row(s.png, const_cast<png_bytep>(row));
  }
  png_write_end(s.png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePngFile(const StraightRows& rows, uint32_t width, uint32_t height, bool hasAlpha,
                                   const EncodeSettings& settings) {
  if (width < 1 || height < 1 || width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) return {};
  Session s;
  if (!s.info) return {};
  std::vector<uint8_t> out;
  if (!Write(s, rows, width, height, hasAlpha, settings, out)) return {};
  return out;
}

}  // namespace Quarlo::Imaging
