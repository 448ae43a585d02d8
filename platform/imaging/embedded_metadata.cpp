/*
 * Reads what a picture file holds beside its pixels, and rewrites the EXIF orientation in place.
 * ReadEmbeddedMetadata recognizes the file through the decoder registry. For WebP it asks the
 * libwebp demuxer for the canvas size and the EXIF and ICCP chunks. For other formats it takes
 * size, sample model and profile from an opened decoder's header, and for JPEG and PNG it walks
 * the file's segments or chunks for EXIF. The orientation is then read from whatever EXIF was
 * found.
 */
#include "platform/imaging/embedded_metadata.h"

#include <webp/demux.h>

#include <cstring>

#include "platform/imaging/exif.h"

namespace Quarlo::Imaging {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

// The caller must make sure four bytes are readable at p.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The TIFF-structured part of the first APP1 "Exif" segment before the scan data.
std::vector<uint8_t> JpegExif(std::span<const uint8_t> file) {
  // Skips the two-byte start-of-image marker; each segment is FF, marker, then a big-endian length
  // that counts its own two bytes, so a length of 0x0010 leaves 14 payload bytes and moves the
  // walk 18 bytes on.
  size_t at = 2;
  while (at + 4 <= file.size() && file[at] == 0xFF) {
    const uint8_t marker = file[at + 1];
    if (marker == 0xDA || marker == 0xD9) break;  // start of scan, end of picture
    const size_t length = (size_t(file[at + 2]) << 8) | file[at + 3];
    // A length below 2 or one running past the file ends the walk with no EXIF.
    if (length < 2 || at + 2 + length > file.size()) break;
    std::span<const uint8_t> payload = file.subspan(at + 4, length - 2);
    if (marker == 0xE1 && payload.size() > 6 && std::memcmp(payload.data(), "Exif\0\0", 6) == 0) {
      std::span<const uint8_t> block = TiffStructured(payload);
      return {block.begin(), block.end()};
    }
    at += 2 + length;
  }
  return {};
}

// The eXIf chunk of a PNG file.
std::vector<uint8_t> PngExif(std::span<const uint8_t> file) {
  // Skips the eight-byte PNG signature; each chunk is length, type, data and CRC, hence the 12
  // extra bytes.
  size_t at = 8;
  while (at + 12 <= file.size()) {
    const uint32_t length = BigEndian32(file.data() + at);
    // Written as a subtraction so a huge length cannot wrap the sum; the loop condition keeps size
    // - at - 12 from underflowing.
    if (length > file.size() - at - 12) break;
    const uint8_t* type = file.data() + at + 4;
    if (std::memcmp(type, "eXIf", 4) == 0) {
      std::span<const uint8_t> block = TiffStructured(file.subspan(at + 8, length));
      return {block.begin(), block.end()};
    }
    if (std::memcmp(type, "IEND", 4) == 0) break;
    at += 12 + size_t(length);
  }
  return {};
}

std::vector<uint8_t> WebpChunk(WebPDemuxer* demux, const char* fourcc) {
  WebPChunkIterator chunk;
  std::vector<uint8_t> bytes;
  // Chunk number 1 is the first one with this fourcc; when there is none the result stays empty.
  if (WebPDemuxGetChunk(demux, fourcc, 1, &chunk)) {
    bytes.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  return bytes;
}

void ReadWebp(std::span<const uint8_t> file, EmbeddedMetadata& metadata) {
  WebPData data = {file.data(), file.size()};
  WebPDemuxer* demux = WebPDemux(&data);
  // A file the demuxer refuses keeps recognized true with zero size and no EXIF or profile.
  if (!demux) return;
  metadata.width = WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH);
  metadata.height = WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT);
  std::vector<uint8_t> exif = WebpChunk(demux, "EXIF");
  std::span<const uint8_t> block = TiffStructured(exif);
  metadata.exif.assign(block.begin(), block.end());
  metadata.icc = WebpChunk(demux, "ICCP");
  WebPDemuxDelete(demux);
}

// Reads a 16- or 32-bit value of a TIFF-structured block in its byte order.
struct TiffOrder {
  bool little;
  uint32_t Read(const uint8_t* p, int bytes) const {
    uint32_t value = 0;
    // With bytes 12 01, little order yields 0x0112 and big order 0x1201.
    for (int i = 0; i < bytes; ++i) value |= uint32_t(p[little ? i : bytes - 1 - i]) << (8 * i);
    return value;
  }
  void Write16(uint8_t* p, uint16_t value) const {
    p[little ? 0 : 1] = uint8_t(value);
    p[little ? 1 : 0] = uint8_t(value >> 8);
  }
};

}  // namespace

EmbeddedMetadata ReadEmbeddedMetadata(std::span<const uint8_t> file) {
  EmbeddedMetadata metadata;
  const DecoderInfo* info = RecognizeDecoder(file);
  if (!info) return metadata;
  metadata.recognized = true;
  metadata.container = info->container;
  if (info->container == ContainerFormat::Webp) {
    ReadWebp(file, metadata);
  } else {
    DecodeResult result;
    std::unique_ptr<Decoder> decoder = OpenDecoder(*info, file, result);
    if (!decoder) return metadata;
    const PictureHeader& header = decoder->Header();
    metadata.width = header.width;
    metadata.height = header.height;
    metadata.model = header.model;
    // A profile derived from primaries is not taken as an embedded one, so icc stays empty then.
    if (!header.profileFromPrimaries) metadata.icc = header.iccProfile;
    if (info->container == ContainerFormat::Jpeg) metadata.exif = JpegExif(file);
    if (info->container == ContainerFormat::Png) metadata.exif = PngExif(file);
  }
  if (!metadata.exif.empty()) {
    const std::optional<uint32_t> orientation = ReadExif(metadata.exif).orientation;
    // Any other value, or none, leaves the default of 1.
    if (orientation && *orientation >= 1 && *orientation <= 8) metadata.orientation = *orientation;
  }
  return metadata;
}

bool SetExifOrientation(std::span<uint8_t> block, uint16_t orientation) {
  if (block.size() < 8) return false;
  const bool little = block[0] == 'I' && block[1] == 'I';
  if (!little && !(block[0] == 'M' && block[1] == 'M')) return false;
  const TiffOrder order{little};
  // Held in 64 bits so that directory + 2 and the entry sums below cannot wrap.
  const uint64_t directory = order.Read(block.data() + 4, 4);
  if (directory + 2 > block.size()) return false;
  const uint32_t count = order.Read(block.data() + directory, 2);
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t entry = directory + 2 + uint64_t(i) * 12;
    if (entry + 12 > block.size()) return false;
    uint8_t* p = block.data() + entry;
    if (order.Read(p, 2) != kOrientationTag) continue;
    // Only a single SHORT is accepted; its value then lies inline in the first two bytes of the
    // value field at p + 8.
    if (order.Read(p + 2, 2) != kShortType || order.Read(p + 4, 4) != 1) return false;
    order.Write16(p + 8, orientation);
    return true;
  }
  // The first directory has no orientation entry; nothing was written.
  return false;
}

}  // namespace Quarlo::Imaging
