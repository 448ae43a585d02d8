// The libarchive backend: RAR 4 (not solid), RAR 5, 7-Zip and tar, the tar under any of the compression
// filters libarchive decodes itself. Filters that would start an outside program are never enabled.

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string_view>

#include "platform/archive/archive_stream.h"

namespace Quarlo::Platform {

namespace {

// The errno libarchive gives when no format bids for the bytes (its ARCHIVE_ERRNO_FILE_FORMAT, which
// archive.h does not export; on Linux it is EILSEQ).
constexpr int kUnrecognisedFormat = EILSEQ;
// How much one read callback hands libarchive; the 7-Zip reader seeks, the others read on.
constexpr size_t kReadBlock = size_t{128} << 10;
// Content of unknown size grows in steps of this much.
constexpr size_t kUnknownSizeStep = size_t{1} << 20;
// Seconds between 1601 and 1970, and FILETIME units per second.
constexpr int64_t kEpochDifference = 11644473600;
constexpr int64_t kTicksPerSecond = 10000000;

class LibarchiveStream final : public ArchiveStream {
 public:
  LibarchiveStream(const ArchiveInput& input, StreamUse use)
      : input_(input), use_(use), archive_(archive_read_new()) {}
  ~LibarchiveStream() override {
    if (archive_) archive_read_free(archive_);
  }
  LibarchiveStream(const LibarchiveStream&) = delete;
  LibarchiveStream& operator=(const LibarchiveStream&) = delete;

  StreamStatus Open() {
    if (!archive_) return StreamStatus::Damaged;
    for (auto support : {archive_read_support_format_rar, archive_read_support_format_rar5,
                         archive_read_support_format_7zip, archive_read_support_format_tar}) {
      support(archive_);
    }
    // Only the filters built into the library: gzip, bzip2, xz, lzma, lzip, zstd, lz4, compress.
    for (auto support : {archive_read_support_filter_gzip, archive_read_support_filter_bzip2,
                         archive_read_support_filter_xz, archive_read_support_filter_lzma,
                         archive_read_support_filter_lzip, archive_read_support_filter_zstd,
                         archive_read_support_filter_lz4, archive_read_support_filter_compress}) {
      support(archive_);
    }
    archive_read_set_callback_data(archive_, this);
    archive_read_set_read_callback(archive_, &LibarchiveStream::ReadBlock);
    archive_read_set_skip_callback(archive_, &LibarchiveStream::SkipBytes);
    archive_read_set_seek_callback(archive_, &LibarchiveStream::SeekTo);
    if (archive_read_open1(archive_) == ARCHIVE_OK) return StreamStatus::Ok;
    return archive_errno(archive_) == kUnrecognisedFormat ? StreamStatus::NotArchive : Failure();
  }

  StreamStatus Next(StreamEntry& entry) override {
    if (pending_ && use_ == StreamUse::Read && Format() == ArchiveFormat::SevenZip) {
      if (StreamStatus status = Drain(); status != StreamStatus::Ok) return status;
    }
    pending_ = false;
    archive_entry* header = nullptr;
    const int result = archive_read_next_header(archive_, &header);
    if (result == ARCHIVE_EOF) return StreamStatus::End;
    if (result < ARCHIVE_WARN) return Failure();
    const char* utf8 = archive_entry_pathname_utf8(header);
    const char* raw = utf8 ? utf8 : archive_entry_pathname(header);
    entry.name = raw ? raw : "";
    entry.sizeKnown = archive_entry_size_is_set(header) != 0 && archive_entry_size(header) >= 0;
    entry.size = entry.sizeKnown ? static_cast<uint64_t>(archive_entry_size(header)) : 0;
    // A hard link in a tar has no content of its own.
    entry.isFile = archive_entry_filetype(header) == AE_IFREG && archive_entry_hardlink(header) == nullptr;
    entry.encrypted = archive_entry_is_data_encrypted(header) != 0;
    entry.modified = 0;
    if (archive_entry_mtime_is_set(header)) {
      const int64_t seconds = archive_entry_mtime(header);
      if (seconds > -kEpochDifference && seconds < INT64_MAX / kTicksPerSecond - kEpochDifference) {
        entry.modified =
            (seconds + kEpochDifference) * kTicksPerSecond + archive_entry_mtime_nsec(header) / 100;
      }
    }
    encrypted_ = entry.encrypted;
    declared_ = entry.size;
    declaredKnown_ = entry.sizeKnown;
    pending_ = entry.isFile && !entry.encrypted;
    return StreamStatus::Ok;
  }

  StreamStatus Read(uint64_t limit, std::vector<uint8_t>& out) override {
    out.clear();
    if (encrypted_) return StreamStatus::Encrypted;
    pending_ = false;
    const StreamStatus status = ReadContent(limit, out);
    if (status != StreamStatus::Ok) out = {};
    return status;
  }

  ArchiveFormat Format() const override {
    switch (archive_format(archive_) & ARCHIVE_FORMAT_BASE_MASK) {
      case ARCHIVE_FORMAT_RAR:
      case ARCHIVE_FORMAT_RAR_V5:
        return ArchiveFormat::Rar;
      case ARCHIVE_FORMAT_7ZIP:
        return ArchiveFormat::SevenZip;
      default:
        return ArchiveFormat::Tar;
    }
  }

 private:
  // What a failed call of the library means: a password it lacks, a method it does not know, or
  // damage (its messages are the only way to tell the middle one from the last).
  StreamStatus Failure() const {
    if (archive_read_has_encrypted_entries(archive_) > 0) return StreamStatus::Encrypted;
    const char* message = archive_error_string(archive_);
    const std::string_view text = message ? message : "";
    if (archive_errno(archive_) == ENOMEM) return StreamStatus::TooLarge;
    if (text.find("nsupported") != std::string_view::npos ||
        text.find("not supported") != std::string_view::npos) {
      return StreamStatus::Unsupported;
    }
    return StreamStatus::Damaged;
  }

  // Reads into out, whose size is the declared size (or grows when the size is unknown); one byte more
  // than declared is damage.
  StreamStatus ReadContent(uint64_t limit, std::vector<uint8_t>& out) {
    size_t filled = 0;
    try {
      if (declaredKnown_) out.resize(static_cast<size_t>(declared_));
      while (true) {
        if (filled == out.size()) {
          if (declaredKnown_) return AtEnd() ? StreamStatus::Ok : StreamStatus::Damaged;
          if (filled >= limit) return AtEnd() ? StreamStatus::Ok : StreamStatus::TooLarge;
          out.resize(static_cast<size_t>(std::min<uint64_t>(limit, filled + kUnknownSizeStep)));
        }
        const la_ssize_t got = archive_read_data(archive_, out.data() + filled, out.size() - filled);
        if (got < 0) return Failure();
        if (got == 0) {
          if (declaredKnown_) return StreamStatus::Damaged;
          out.resize(filled);
          return StreamStatus::Ok;
        }
        filled += static_cast<size_t>(got);
      }
    } catch (const std::bad_alloc&) {
      return StreamStatus::TooLarge;
    }
  }

  // Decodes the current entry's content into the block buffer and drops it.
  StreamStatus Drain() {
    while (true) {
      const la_ssize_t got = archive_read_data(archive_, drained_, sizeof drained_);
      if (got == 0) return StreamStatus::Ok;
      if (got < 0) return Failure();
    }
  }

  // Whether the content has ended: a read of one more byte gives none.
  bool AtEnd() {
    uint8_t extra = 0;
    return archive_read_data(archive_, &extra, 1) == 0;
  }

  static la_ssize_t ReadBlock(archive* owner, void* data, const void** block) {
    auto* self = static_cast<LibarchiveStream*>(data);
    const uint64_t left = self->input_.size - self->position_;
    const size_t length = static_cast<size_t>(std::min<uint64_t>(left, kReadBlock));
    *block = self->block_;
    if (length == 0) return 0;
    if (!self->input_.readAt(self->position_, std::span<uint8_t>(self->block_, length))) {
      archive_set_error(owner, EIO, "the archive cannot be read");
      return -1;
    }
    self->position_ += length;
    return static_cast<la_ssize_t>(length);
  }

  static la_int64_t SkipBytes(archive*, void* data, la_int64_t request) {
    auto* self = static_cast<LibarchiveStream*>(data);
    if (request <= 0) return 0;
    const uint64_t step =
        std::min<uint64_t>(static_cast<uint64_t>(request), self->input_.size - self->position_);
    self->position_ += step;
    return static_cast<la_int64_t>(step);
  }

  static la_int64_t SeekTo(archive*, void* data, la_int64_t offset, int whence) {
    auto* self = static_cast<LibarchiveStream*>(data);
    const auto size = static_cast<la_int64_t>(self->input_.size);
    la_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<la_int64_t>(self->position_);
    if (whence == SEEK_END) base = size;
    if ((offset > 0 && base > size - offset) || base + offset < 0) return ARCHIVE_FATAL;
    self->position_ = static_cast<uint64_t>(std::min(base + offset, size));
    return static_cast<la_int64_t>(self->position_);
  }

  const ArchiveInput input_;
  const StreamUse use_;
  archive* archive_;
  bool pending_ = false;  // the current entry's content is still unread
  uint64_t position_ = 0;
  bool encrypted_ = false;
  uint64_t declared_ = 0;
  bool declaredKnown_ = false;
  uint8_t block_[kReadBlock];    // the archive's bytes handed to libarchive
  uint8_t drained_[kReadBlock];  // content decoded only to get past it
};

}  // namespace

std::unique_ptr<ArchiveStream> OpenLibarchiveStream(const ArchiveInput& input, StreamUse use,
                                                    StreamStatus& status) {
  auto stream = std::make_unique<LibarchiveStream>(input, use);
  status = stream->Open();
  if (status != StreamStatus::Ok) return nullptr;
  return stream;
}

}  // namespace Quarlo::Platform
