#include "fileops/clipboard_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/imaging/picture_encoder.h"

namespace Quarlo::View {

namespace {

// A showable picture at its full size: a preview's pixels are a reduced stand-in, not the picture to copy.
bool Usable(const LoadedPicture* picture) { return IsShowable(picture) && !picture->preview; }

// Copies one tile's rows to their place in the frame, clipped to the frame.
void PlaceTile(const PictureTile& tile, uint32_t width, uint32_t height, uint8_t* frame) {
  if (!tile.pixels || tile.PixelWidth() != tile.width || tile.PixelHeight() != tile.height) return;
  if (tile.x < 0 || tile.y < 0 || uint32_t(tile.x) >= width || uint32_t(tile.y) >= height) return;
  const size_t columns = std::min<size_t>(size_t(tile.width), width - uint32_t(tile.x));
  const size_t rows = std::min<size_t>(size_t(tile.height), height - uint32_t(tile.y));
  const size_t sourceStride = size_t(tile.width) * 4;
  if (tile.pixels->size() < sourceStride * size_t(tile.height)) return;
  for (size_t row = 0; row < rows; ++row) {
    const uint8_t* from = tile.pixels->data() + row * sourceStride;
    uint8_t* to = frame + ((size_t(tile.y) + row) * width + size_t(tile.x)) * 4;
    std::memcpy(to, from, columns * 4);
  }
}

std::vector<uint8_t> Encode(PixelBytes pixels, uint32_t width, uint32_t height,
                            Imaging::EncodedFormat format) {
  Imaging::EncodeSettings settings;
  settings.format = format;
  return Imaging::EncodePicture(std::move(pixels), width, height, settings);
}

}  // namespace

bool FitsTheClipboard(uint32_t width, uint32_t height) {
  return uint64_t(width) * height <= kMaxClipboardPixels;
}

ClipboardPixels AssembleFirstFrame(const LoadedPicture* picture) {
  ClipboardPixels out;
  if (!Usable(picture)) return out;
  out.width = uint32_t(picture->width);
  out.height = uint32_t(picture->height);
  if (!FitsTheClipboard(out.width, out.height)) {
    out.status = ClipboardPictureStatus::TooLarge;
    return out;
  }
  out.bgra.assign(size_t(out.width) * out.height * 4, 0);
  if (!picture->tiles.empty() && !picture->tiles[0].empty()) {
    for (const PictureTile& tile : picture->tiles[0]) PlaceTile(tile, out.width, out.height, out.bgra.data());
  } else if (const PixelBuffer& frame = picture->frames[0].pixels;
             frame && frame->size() >= out.bgra.size()) {
    std::memcpy(out.bgra.data(), frame->data(), out.bgra.size());
  } else {
    out.bgra.clear();
    return out;
  }
  out.status = ClipboardPictureStatus::Ready;
  return out;
}

std::vector<Widget::Input::EncodedImage> ClipboardEncodings(const PixelBytes& bgra, uint32_t width,
                                                            uint32_t height) {
  std::vector<uint8_t> png = Encode(bgra, width, height, Imaging::EncodedFormat::Png);
  if (png.empty()) return {};
  std::vector<uint8_t> bmp = Encode(bgra, width, height, Imaging::EncodedFormat::Bmp);
  if (bmp.empty()) return {};
  std::vector<Widget::Input::EncodedImage> encodings;
  encodings.push_back({"image/png", std::move(png)});
  encodings.push_back({"image/bmp", std::move(bmp)});
  return encodings;
}

}  // namespace Quarlo::View
