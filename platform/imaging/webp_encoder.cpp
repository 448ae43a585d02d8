// WebP through libwebp, lossy at the chosen quality or lossless, with the EXIF block and colour
// profile added as chunks through libwebpmux.

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>

#include "platform/imaging/format_encoders.h"

namespace Quarlo::Imaging {

namespace {

struct LibraryBytes {
  uint8_t* data = nullptr;
  size_t size = 0;
  ~LibraryBytes() { WebPFree(data); }
};

struct Mux {
  WebPMux* mux = WebPMuxNew();
  ~Mux() { WebPMuxDelete(mux); }
};

// The bitstream wrapped with its EXIF and ICCP chunks; empty when the muxer fails.
std::vector<uint8_t> WithChunks(const LibraryBytes& image, const EncodeSettings& settings) {
  Mux mux;
  if (!mux.mux) return {};
  WebPData bitstream = {image.data, image.size};
  if (WebPMuxSetImage(mux.mux, &bitstream, 0) != WEBP_MUX_OK) return {};
  if (!settings.exif.empty()) {
    WebPData exif = {settings.exif.data(), settings.exif.size()};
    if (WebPMuxSetChunk(mux.mux, "EXIF", &exif, 1) != WEBP_MUX_OK) return {};
  }
  if (!settings.icc.empty()) {
    WebPData icc = {settings.icc.data(), settings.icc.size()};
    if (WebPMuxSetChunk(mux.mux, "ICCP", &icc, 1) != WEBP_MUX_OK) return {};
  }
  WebPData assembled = {nullptr, 0};
  if (WebPMuxAssemble(mux.mux, &assembled) != WEBP_MUX_OK) return {};
  std::vector<uint8_t> out(assembled.bytes, assembled.bytes + assembled.size);
  WebPDataClear(&assembled);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeWebpFile(const uint8_t* bgra, uint32_t width, uint32_t height,
                                    const EncodeSettings& settings) {
  LibraryBytes image;
  const int stride = int(width * 4);
  image.size = settings.lossless ? WebPEncodeLosslessBGRA(bgra, int(width), int(height), stride, &image.data)
                                 : WebPEncodeBGRA(bgra, int(width), int(height), stride,
                                                  float(std::clamp(settings.quality, 1, 100)), &image.data);
  if (image.size == 0 || !image.data) return {};
  if (settings.exif.empty() && settings.icc.empty())
    return std::vector<uint8_t>(image.data, image.data + image.size);
  return WithChunks(image, settings);
}

}  // namespace Quarlo::Imaging
