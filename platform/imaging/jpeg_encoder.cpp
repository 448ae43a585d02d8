// JPEG through libjpeg-turbo, with the picture's EXIF block (APP1) and colour profile (APP2) kept.

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h uses size_t and FILE without declaring them.
#include <jpeglib.h>

#include "platform/imaging/format_encoders.h"

namespace Quarlo::Imaging {

namespace {

constexpr int kApp1 = JPEG_APP0 + 1;
// An APP1 segment holds at most 65,533 bytes after its length; the "Exif\0\0" prefix takes 6.
constexpr size_t kLargestExif = 65533 - 6;

struct ErrorState {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

// libjpeg's default error handler calls exit(); this one returns to the encoder's setjmp.
[[noreturn]] void OnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorState*>(info->err)->jump, 1);
}
void Silent(j_common_ptr) {}

// One compression into memory; the library's output buffer is freed with it.
struct Session {
  jpeg_compress_struct info;
  ErrorState error;
  unsigned char* output = nullptr;
  unsigned long outputSize = 0;

  Session() {
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnError;
    error.manager.output_message = Silent;
  }
  ~Session() {
    jpeg_destroy_compress(&info);
    std::free(output);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// Only plain data and the session live across the setjmp, so the long jump skips no destructor.
bool Compress(Session& s, const uint8_t* bgra, uint32_t width, uint32_t height,
              const EncodeSettings& settings, const std::vector<uint8_t>& exifPayload) {
  if (setjmp(s.error.jump)) return false;
  jpeg_create_compress(&s.info);
  jpeg_mem_dest(&s.info, &s.output, &s.outputSize);
  s.info.image_width = width;
  s.info.image_height = height;
  s.info.input_components = 4;
  s.info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&s.info);
  jpeg_set_quality(&s.info, std::clamp(settings.quality, 1, 100), TRUE);
  jpeg_start_compress(&s.info, TRUE);
  if (!exifPayload.empty())
    jpeg_write_marker(&s.info, kApp1, exifPayload.data(), unsigned(exifPayload.size()));
  if (!settings.icc.empty())
    jpeg_write_icc_profile(&s.info, settings.icc.data(), unsigned(settings.icc.size()));
  while (s.info.next_scanline < height) {
    JSAMPROW row = const_cast<JSAMPROW>(bgra + size_t(s.info.next_scanline) * width * 4);
    jpeg_write_scanlines(&s.info, &row, 1);
  }
  jpeg_finish_compress(&s.info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpegFile(const uint8_t* bgra, uint32_t width, uint32_t height,
                                    const EncodeSettings& settings) {
  if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) return {};
  std::vector<uint8_t> exifPayload;
  if (!settings.exif.empty() && settings.exif.size() <= kLargestExif) {
    exifPayload = {'E', 'x', 'i', 'f', 0, 0};
    exifPayload.insert(exifPayload.end(), settings.exif.begin(), settings.exif.end());
  }
  Session s;
  if (!Compress(s, bgra, width, height, settings, exifPayload) || !s.output) return {};
  return std::vector<uint8_t>(s.output, s.output + s.outputSize);
}

}  // namespace Quarlo::Imaging
