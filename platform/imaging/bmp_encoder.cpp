// BMP, written by hand: 24-bit rows for an opaque picture, or 32-bit straight BGRA with a version 5
// header whose masks name the alpha byte (readers that know only the 40-byte header still see the
// colours). Rows are stored bottom to top.

#include <cstring>
#include <limits>

#include "platform/imaging/format_encoders.h"

namespace Quarlo::Imaging {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV5HeaderSize = 124;
constexpr uint32_t kBiRgb = 0, kBiBitfields = 3;
constexpr uint32_t kLcsSrgb = 0x73524742;   // 'sRGB'
constexpr uint32_t kLcsGmImages = 4;        // perceptual intent
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void U16(uint32_t value) { Bytes(value, 2); }
  void U32(uint32_t value) { Bytes(value, 4); }
  void Zeros(size_t count) { out_.insert(out_.end(), count, 0); }

 private:
  void Bytes(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) out_.push_back(uint8_t(value >> (8 * i)));
  }
  std::vector<uint8_t>& out_;
};

}  // namespace

std::vector<uint8_t> EncodeBmpFile(const StraightRows& rows, uint32_t width, uint32_t height, bool hasAlpha) {
  const uint32_t bytesPerPixel = hasAlpha ? 4 : 3;
  const uint64_t rowBytes = (uint64_t(width) * bytesPerPixel + 3) / 4 * 4;
  const uint32_t headerSize = kFileHeaderSize + (hasAlpha ? kV5HeaderSize : kInfoHeaderSize);
  const uint64_t fileSize = headerSize + rowBytes * height;
  if (width < 1 || height < 1 || fileSize > std::numeric_limits<uint32_t>::max() ||
      width > uint32_t(std::numeric_limits<int32_t>::max()) ||
      height > uint32_t(std::numeric_limits<int32_t>::max()))
    return {};
  std::vector<uint8_t> out;
  out.reserve(size_t(fileSize));
  Writer w(out);
  w.U16('B' | ('M' << 8));
  w.U32(uint32_t(fileSize));
  w.U32(0);
  w.U32(headerSize);
  w.U32(hasAlpha ? kV5HeaderSize : kInfoHeaderSize);
  w.U32(width);
  w.U32(height);  // positive: bottom-up rows
  w.U16(1);
  w.U16(bytesPerPixel * 8);
  w.U32(hasAlpha ? kBiBitfields : kBiRgb);
  w.U32(uint32_t(rowBytes * height));
  w.U32(kPixelsPerMetre);
  w.U32(kPixelsPerMetre);
  w.U32(0);
  w.U32(0);
  if (hasAlpha) {
    w.U32(0x00FF0000);  // red
    w.U32(0x0000FF00);  // green
    w.U32(0x000000FF);  // blue
    w.U32(0xFF000000);  // alpha
    w.U32(kLcsSrgb);
    w.Zeros(36 + 12);  // endpoints and gamma, unused for sRGB
    w.U32(kLcsGmImages);
    w.Zeros(12);  // profile data, profile size, reserved
  }
  const size_t start = out.size();
  out.resize(size_t(fileSize));
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* from = rows(height - 1 - y);
    if (!from) return {};
    uint8_t* to = out.data() + start + size_t(y) * rowBytes;
    if (hasAlpha) {
      std::memcpy(to, from, size_t(width) * 4);
      continue;
    }
    for (uint32_t x = 0; x < width; ++x, from += 4, to += 3) std::memcpy(to, from, 3);
    std::memset(to, 0, size_t(rowBytes - uint64_t(width) * 3));
  }
  return out;
}

}  // namespace Quarlo::Imaging
