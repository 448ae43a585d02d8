// The libunarr backend, for solid RAR 4 archives only: libarchive cannot decode those. libunarr opens a
// file by name or bytes in memory; an input without a path is read into memory whole for it.

#include <unarr.h>

#include <new>

#include "platform/archive/archive_stream.h"

namespace Quarlo::Platform {

namespace {

// An input without a file behind it is held in memory whole; above this it is refused.
constexpr uint64_t kMaxMemoryInput = uint64_t{512} << 20;
// A RAR 4 file header: CRC (2 bytes), type 0x74, flags (2 bytes) whose bit 2 marks a password.
constexpr size_t kFileHeaderStart = 5;
constexpr uint8_t kFileHeaderType = 0x74;
constexpr uint16_t kPasswordFlag = 0x0004;

class UnarrStream final : public ArchiveStream {
 public:
  UnarrStream() = default;
  ~UnarrStream() override {
    if (archive_) ar_close_archive(archive_);
    if (stream_) ar_close(stream_);
  }
  UnarrStream(const UnarrStream&) = delete;
  UnarrStream& operator=(const UnarrStream&) = delete;

  StreamStatus Open(const ArchiveInput& input) {
    input_ = input;
    if (!input.path.empty()) {
      stream_ = ar_open_file(input.path.c_str());
    } else {
      if (input.size > kMaxMemoryInput) return StreamStatus::TooLarge;
      try {
        bytes_.resize(static_cast<size_t>(input.size));
      } catch (const std::bad_alloc&) {
        return StreamStatus::TooLarge;
      }
      if (!input.readAt(0, bytes_)) return StreamStatus::Damaged;
      stream_ = ar_open_memory(bytes_.data(), bytes_.size());
    }
    if (!stream_) return StreamStatus::Damaged;
    archive_ = ar_open_rar_archive(stream_);
    // The signature said RAR 4, so a refusal means a header that does not read.
    return archive_ ? StreamStatus::Ok : StreamStatus::Damaged;
  }

  StreamStatus Next(StreamEntry& entry) override {
    if (!ar_parse_entry(archive_)) return ar_at_eof(archive_) ? StreamStatus::End : StreamStatus::Damaged;
    const char* name = ar_entry_get_name(archive_);
    entry.name = name ? name : "";
    entry.size = ar_entry_get_size(archive_);
    entry.sizeKnown = true;
    // libunarr lists files only: it passes over folders and the archive's service headers itself.
    entry.isFile = true;
    entry.encrypted = HasPasswordFlag(ar_entry_get_offset(archive_));
    entry.modified = ar_entry_get_filetime(archive_);
    size_ = entry.size;
    encrypted_ = entry.encrypted;
    return StreamStatus::Ok;
  }

  StreamStatus Read(uint64_t limit, std::vector<uint8_t>& out) override {
    out.clear();
    if (encrypted_) return StreamStatus::Encrypted;
    if (size_ > limit) return StreamStatus::TooLarge;
    try {
      out.resize(static_cast<size_t>(size_));
    } catch (const std::bad_alloc&) {
      return StreamStatus::TooLarge;
    }
    if (!out.empty() && !ar_entry_uncompress(archive_, out.data(), out.size())) {
      out = {};
      return StreamStatus::Damaged;
    }
    return StreamStatus::Ok;
  }

  ArchiveFormat Format() const override { return ArchiveFormat::Rar; }

 private:
  // libunarr tells nothing of passwords (their entries only fail to decode), so the flag is read from
  // the entry's header, where libunarr says it lies.
  bool HasPasswordFlag(int64_t offset) const {
    uint8_t header[kFileHeaderStart] = {};
    if (offset < 0 || static_cast<uint64_t>(offset) > input_.size ||
        input_.size - static_cast<uint64_t>(offset) < sizeof header ||
        !input_.readAt(uint64_t(offset), header)) {
      return false;
    }
    const uint16_t flags = static_cast<uint16_t>(header[3] | header[4] << 8);
    return header[2] == kFileHeaderType && (flags & kPasswordFlag) != 0;
  }

  ArchiveInput input_;
  std::vector<uint8_t> bytes_;
  ar_stream* stream_ = nullptr;
  ar_archive* archive_ = nullptr;
  uint64_t size_ = 0;
  bool encrypted_ = false;
};

}  // namespace

std::unique_ptr<ArchiveStream> OpenUnarrStream(const ArchiveInput& input, StreamStatus& status) {
  auto stream = std::make_unique<UnarrStream>();
  status = stream->Open(input);
  if (status != StreamStatus::Ok) return nullptr;
  return stream;
}

}  // namespace Quarlo::Platform
