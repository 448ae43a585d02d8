#pragma once
// Reads RAR, 7-Zip and tar archives (CBR, CB7, CBT), whose entries can only be decoded in the order they
// are stored: a solid archive decodes every entry before the one wanted. Opening walks the headers once
// for the table (names, sizes). After that a few streams (cursors) stand at places in the archive: a
// read takes the cursor nearest before the entry and decodes forward from there, so paging forward
// never starts again from the beginning, and an entry behind every cursor costs one pass from the start.
// Entries decoded on the way, and those read, are kept within a byte budget, so paging back over them
// decodes nothing. Each cursor has its own stream and is used by one thread at a time; a read waits
// only when every cursor is busy.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/sources/archive_reader.h"
#include "core/sources/zip_reader.h"

namespace Quarlo::Platform {
class ArchiveStream;
struct ArchiveInput;
enum class ArchiveFormat : uint8_t;
}  // namespace Quarlo::Platform

namespace Quarlo::View {

class ByteSource;

// Which check decided a status (tests see that the intended guard refused an input).
enum class StreamDetail : uint8_t {
  None,              // Ok
  FileUnreadable,    // CannotRead: the file cannot be opened or sized
  NoSuchEntry,       // CannotRead: the reader is closed, or the index is out of range or no file
  NotArchive,        // NotZip: no archive of a format read here
  HeadersEncrypted,  // Encrypted: Open: the table itself needs a password (7-Zip with encrypted names)
  EntryEncrypted,    // Encrypted: ReadEntry
  Unsupported,       // UnsupportedMethod: a compression method the library cannot decode
  ListingDamaged,    // Damaged: Open: a header does not read
  ContentDamaged,    // Damaged: ReadEntry: the content does not decode, or not to its declared size
  ArchiveChanged,    // Damaged: ReadEntry: a later pass met other entries than the table holds
  TooManyEntries,    // TooLarge: Open: above kStreamMaxEntries or kStreamMaxNameBytes
  EntryTooLarge,     // TooLarge: ReadEntry: above kZipMaxEntryUncompressed
  ImpossibleRatio,   // TooLarge: ReadEntry: more than kStreamMaxExpansion times the archive's size
};

ZipStatus ZipStatusOf(StreamDetail detail);

// One header of the table.
struct StreamArchiveEntry {
  std::string name;  // every "\" replaced by "/"
  uint64_t size = 0;
  bool sizeKnown = false;
  bool isFile = false;
  bool encrypted = false;
  int64_t modified = 0;  // FILETIME; 0 when unknown
};

// Limits that bound what one archive can make us allocate or decode.
inline constexpr size_t kStreamMaxEntries = size_t{1} << 20;
inline constexpr uint64_t kStreamMaxNameBytes = uint64_t{64} << 20;
// No picture is that much larger than the whole archive it comes from; a declared size beyond it is a
// decompression bomb.
inline constexpr uint64_t kStreamMaxExpansion = 4096;
// Decoded entries kept for later reads: what a solid archive decodes on the way, and what was read.
inline constexpr uint64_t kStreamKeptBudget = uint64_t{32} << 20;
// A pass that starts again keeps this many entries before the one it reads, for paging back.
inline constexpr uint64_t kStreamBackWindow = 16;
// Streams standing at different places, so that the thumbnail lane and the picture lane do not move
// one stream back and forth.
inline constexpr size_t kStreamCursors = 2;

class StreamArchiveReader final : public ArchiveReader {
 public:
  // Whether an entry's content is kept when the opening walk passes it (the comic's metadata file), so
  // that reading it later decodes nothing.
  using KeepWhileListing = std::function<bool(std::string_view name)>;

  StreamArchiveReader();
  ~StreamArchiveReader() override;
  StreamArchiveReader(const StreamArchiveReader&) = delete;
  StreamArchiveReader& operator=(const StreamArchiveReader&) = delete;

  // Called by the picture list when an archive is opened: opens the file and walks its headers. Any
  // status but Ok leaves the reader closed with no entries.
  ZipStatus Open(const std::string& path, const KeepWhileListing& keep = {});

  // Same as Open over any source of bytes (tests, fuzzing), saying which check decided.
  StreamDetail OpenSource(std::unique_ptr<ByteSource> source, const std::string& path = {},
                          const KeepWhileListing& keep = {});

  // The table in archive order; read by the thread that opened the reader, before sharing it.
  const std::vector<StreamArchiveEntry>& Entries() const { return entries_; }

  std::vector<ArchiveFile> Files() const override;

  // Called by the loader threads, the file operations and the tools, from several threads at once.
  ZipStatus ReadEntry(uint64_t index, std::vector<uint8_t>& bytes) override;

  // Same as ReadEntry, saying which check decided (tests).
  StreamDetail ReadEntryDetail(uint64_t index, std::vector<uint8_t>& bytes);

  ArchiveKind Kind() const override { return ArchiveKind::Stream; }

  // How many times a stream was opened at the archive's start since Open, the opening walk included
  // (tests and the benchmark check what paging costs).
  uint64_t Passes() const;

 private:
  struct Cursor {
    std::unique_ptr<Platform::ArchiveStream> stream;
    uint64_t next = 0;  // the table index the stream's next header has
    bool busy = false;
  };
  struct Kept {
    uint64_t index = 0;
    uint64_t lastUse = 0;
    std::vector<uint8_t> bytes;
  };

  StreamDetail OpenInput(std::unique_ptr<ByteSource> source, const std::string& path,
                         const std::string& filePath, const KeepWhileListing& keep);
  void Close();
  // The opening walk over every header; then reads what keep asks for.
  StreamDetail Walk(Cursor& cursor, const KeepWhileListing& keep);
  // Opens the cursor's stream at the archive's first entry, a listing one for the walk.
  StreamDetail Restart(Cursor& cursor, bool listing);
  // Moves the cursor to the entry and reads it, keeping what it decodes on the way where there is room.
  StreamDetail Decode(Cursor& cursor, uint64_t index, std::vector<uint8_t>& bytes);
  StreamDetail ReadCurrent(Platform::ArchiveStream& stream, const StreamArchiveEntry& entry,
                           std::vector<uint8_t>& out);
  // The checks made before anything is allocated for an entry.
  StreamDetail CheckEntry(const StreamArchiveEntry& entry) const;
  // The most content one entry may have in this archive.
  uint64_t ContentLimit() const;
  bool WorthKeeping(uint64_t index, bool evict) const;
  // Under mutex_: the free cursor to use for the entry, waiting for one to come free.
  Cursor& TakeCursor(std::unique_lock<std::mutex>& lock, uint64_t index);
  // Under mutex_: copies a kept entry.
  bool TakeKept(uint64_t index, std::vector<uint8_t>& bytes);
  void Keep(uint64_t index, const std::vector<uint8_t>& bytes, bool evict);
  // Under mutex_: keeps a copy; evict: pushing out the least recently used where needed, else only
  // when there is room.
  void KeepLocked(uint64_t index, const std::vector<uint8_t>& bytes, bool evict);

  std::shared_ptr<const ByteSource> source_;
  std::unique_ptr<Platform::ArchiveInput> input_;
  std::string path_;
  std::vector<StreamArchiveEntry> entries_;

  // Guards the cursors' places and busy flags, the kept entries and the pass count; never held while
  // a stream decodes.
  mutable std::mutex mutex_;
  std::condition_variable cursorFreed_;
  std::array<Cursor, kStreamCursors> cursors_;
  std::vector<Kept> kept_;
  uint64_t keptBytes_ = 0;
  uint64_t useClock_ = 0;
  uint64_t passes_ = 0;
};

}  // namespace Quarlo::View
