#include "platform/imaging/exif_location.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/byte_cursor.h"

namespace Quarlo::Imaging {

namespace {

constexpr uint16_t kGpsPointerTag = 0x8825;
constexpr uint16_t kExifPointerTag = 0x8769;
constexpr uint16_t kInteroperabilityPointerTag = 0xA005;
// More directories, and more GPS pointers, than a camera writes, by far; a block with more is refused
// rather than walked.
constexpr size_t kMaxDirectories = 32;
constexpr size_t kMaxLinks = 8;
constexpr size_t kTiffHeaderSize = 8;
constexpr size_t kEntrySize = 12;
constexpr size_t kCountSize = 2;
constexpr size_t kNextDirectorySize = 4;
// A value of at most this many bytes is held in the entry itself, not pointed to.
constexpr uint64_t kInlineValueBytes = 4;
// The size of one value of each TIFF field type (1 BYTE to 12 DOUBLE); 0: a type the reader does not know.
constexpr std::array<uint8_t, 13> kTypeSizes = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

// Reads the block's 16- and 32-bit fields in its own byte order through a bounds-checked cursor.
class TiffReader {
 public:
  TiffReader(std::span<const uint8_t> block, bool little) : cursor_(block), little_(little) {}

  void Seek(size_t position) { cursor_ = cursor_.At(position); }
  uint16_t U16() { return uint16_t(Read(2)); }
  uint32_t U32() { return uint32_t(Read(4)); }
  bool Ok() const { return cursor_.Ok(); }

 private:
  uint32_t Read(size_t width) {
    const std::span<const uint8_t> bytes = cursor_.Bytes(width);
    uint32_t value = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
      value |= uint32_t(bytes[little_ ? i : width - 1 - i]) << (8 * i);
    return value;
  }

  Platform::ByteCursor cursor_;
  bool little_;
};

struct Directory {
  size_t offset = 0;
  uint16_t count = 0;
  bool Fits(size_t blockSize) const {
    return offset <= blockSize && kCountSize + count * kEntrySize + kNextDirectorySize <= blockSize - offset;
  }
  size_t Entry(size_t index) const { return offset + kCountSize + index * kEntrySize; }
  size_t End() const { return Entry(count) + kNextDirectorySize; }
};

std::optional<Directory> DirectoryAt(TiffReader& reader, size_t offset, size_t blockSize) {
  reader.Seek(offset);
  Directory directory{offset, reader.U16()};
  if (!reader.Ok() || !directory.Fits(blockSize)) return std::nullopt;
  return directory;
}

void Zero(std::span<uint8_t> block, uint64_t offset, uint64_t length) {
  if (offset >= block.size()) return;
  const uint64_t end = std::min<uint64_t>(block.size(), offset + length);
  std::fill(block.begin() + ptrdiff_t(offset), block.begin() + ptrdiff_t(end), uint8_t{0});
}

// Overwrites the values the GPS directory points to, then the directory itself. A value whose type is
// unknown or whose offset lies outside the block has nothing in the block to overwrite.
void ZeroDirectory(std::span<uint8_t> block, TiffReader& reader, const Directory& gps) {
  for (size_t i = 0; i < gps.count; ++i) {
    reader.Seek(gps.Entry(i) + 2);
    const uint16_t type = reader.U16();
    const uint64_t bytes = uint64_t(reader.U32()) * (type < kTypeSizes.size() ? kTypeSizes[type] : 0);
    const uint32_t valueOffset = reader.U32();
    if (bytes > kInlineValueBytes) Zero(block, valueOffset, bytes);
  }
  Zero(block, gps.offset, gps.End() - gps.offset);
}

// Takes entry index out of the directory: the entries after it and the next-directory link move up one
// place, the count drops by one, and the freed last place is zeroed.
void DropEntry(std::span<uint8_t> block, const Directory& directory, size_t index, bool little) {
  uint8_t* data = block.data();
  std::copy(data + directory.Entry(index + 1), data + directory.End(), data + directory.Entry(index));
  Zero(block, directory.End() - kEntrySize, kEntrySize);
  const uint16_t count = uint16_t(directory.count - 1);
  data[directory.offset + (little ? 0 : 1)] = uint8_t(count);
  data[directory.offset + (little ? 1 : 0)] = uint8_t(count >> 8);
}

// A GPS pointer found on the walk: the directory that holds it, its place there, and where it points.
struct GpsLink {
  Directory holder;
  size_t index = 0;
  uint32_t target = 0;
};

// Every directory a lenient reader loads: the first one and the chain after it, and the Exif, GPS and
// interoperability directories any of them points to. Pointers are collected as found; a directory that
// does not fit holding a GPS pointer, or more directories than kMaxDirectories, makes the walk fail.
class DirectoryWalk {
 public:
  DirectoryWalk(std::span<const uint8_t> block, bool little) : block_(block), reader_(block, little) {}

  bool Run(uint32_t firstOffset) {
    std::vector<std::pair<uint32_t, bool>> pending{{firstOffset, true}};  // offset, in the first chain
    while (!pending.empty()) {
      const auto [offset, chained] = pending.back();
      pending.pop_back();
      if (std::find(visited_.begin(), visited_.end(), offset) != visited_.end()) continue;
      if (visited_.size() == kMaxDirectories) return false;
      visited_.push_back(offset);
      if (!Visit(offset, chained, pending)) return false;
    }
    return true;
  }
  const std::vector<GpsLink>& Links() const { return links_; }

 private:
  bool Visit(uint32_t offset, bool chained, std::vector<std::pair<uint32_t, bool>>& pending) {
    reader_.Seek(offset);
    const uint16_t count = reader_.U16();
    // A pointer outside the block leads a reader nowhere.
    if (!reader_.Ok()) return true;
    const Directory directory{offset, count};
    const bool fits = directory.Fits(block_.size());
    // A reader takes the entries that fit from a directory cut short; so does the walk.
    const size_t entries =
        fits ? count : (block_.size() - std::min(block_.size(), offset + kCountSize)) / kEntrySize;
    for (size_t i = 0; i < entries; ++i) {
      reader_.Seek(directory.Entry(i));
      const uint16_t tag = reader_.U16();
      if (tag != kGpsPointerTag && tag != kExifPointerTag && tag != kInteroperabilityPointerTag) continue;
      reader_.Seek(directory.Entry(i) + 8);
      const uint32_t target = reader_.U32();
      if (tag == kGpsPointerTag) {
        if (!fits) return false;
        links_.push_back({directory, i, target});
      }
      pending.emplace_back(target, false);
    }
    if (chained && fits) {
      reader_.Seek(directory.Entry(count));
      const uint32_t next = reader_.U32();
      if (next != 0) pending.emplace_back(next, true);
    }
    return true;
  }

  std::span<const uint8_t> block_;
  TiffReader reader_;
  std::vector<uint32_t> visited_;
  std::vector<GpsLink> links_;
};

}  // namespace

ExifLocationStatus RemoveExifLocation(std::span<uint8_t> block) {
  if (block.size() < kTiffHeaderSize) return ExifLocationStatus::NotTiff;
  const bool little = block[0] == 'I' && block[1] == 'I';
  if (!little && !(block[0] == 'M' && block[1] == 'M')) return ExifLocationStatus::NotTiff;
  // The work is done on a copy, which replaces the block only when no GPS pointer is left anywhere.
  std::vector<uint8_t> copy(block.begin(), block.end());
  TiffReader reader(copy, little);
  reader.Seek(4);
  const uint32_t firstOffset = reader.U32();
  if (!DirectoryAt(reader, firstOffset, copy.size())) return ExifLocationStatus::BadDirectory;
  // One link per round, walked again after each: a removal in one directory may move the entries of
  // another laid over it (a crafted block), so places found before it are not trusted after it.
  for (size_t round = 0; round <= kMaxLinks; ++round) {
    DirectoryWalk walk(copy, little);
    if (!walk.Run(firstOffset)) return ExifLocationStatus::BadDirectory;
    if (walk.Links().empty()) {
      if (round == 0) return ExifLocationStatus::NoLocation;
      std::copy(copy.begin(), copy.end(), block.begin());
      return ExifLocationStatus::Removed;
    }
    const GpsLink& link = walk.Links().front();
    const std::optional<Directory> gps = DirectoryAt(reader, link.target, copy.size());
    if (!gps) return ExifLocationStatus::BadDirectory;
    // The link goes first: a GPS directory laid over the one holding it then loses nothing that the
    // link's removal still needs.
    DropEntry(copy, link.holder, link.index, little);
    ZeroDirectory(copy, reader, *gps);
  }
  return ExifLocationStatus::BadDirectory;
}

}  // namespace Quarlo::Imaging
