#pragma once
// Reads the entries of a RAR, 7-Zip or tar archive (a tar plain or under a compression filter) one after
// another, in the order the archive stores them. These formats have no directory to seek by: a solid
// archive can only be decoded from its start, so a stream moves forward only and a caller that wants an
// earlier entry opens a new one. libarchive reads them all except solid RAR 4 archives, which libunarr
// reads. A stream is used by one thread at a time; several streams over the same input may run at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Quarlo::Platform {

// Where an archive's bytes come from: positioned reads over a size fixed at open. readAt fills out
// with the bytes at offset, false when they cannot be read; it is called from the thread that uses
// the stream and must allow other streams to call it at the same time. path names the same file
// when there is one (libunarr opens files only by name), else it is empty and the bytes are read
// into memory for it.
struct ArchiveInput {
  uint64_t size = 0;
  std::function<bool(uint64_t offset, std::span<uint8_t> out)> readAt;
  std::string path;
};

enum class ArchiveFormat : uint8_t { Rar, SevenZip, Tar };

// What a stream is opened for. List reads headers only and passes over content the cheapest way. Read
// decodes content: its 7-Zip stream decodes what it passes over rather than skipping it, because
// libarchive 3.6's 7-Zip reader loses its place when it skips a file that ends on its 64 KiB buffer and
// then reads the next one (fixed upstream in 3.7.5); skipping in a solid block decodes it all the same.
enum class StreamUse : uint8_t { List, Read };

enum class StreamStatus : uint8_t {
  Ok,
  End,          // Next: there is no further entry
  NotArchive,   // Open: the bytes are no archive of a format read here
  Encrypted,    // the archive's headers, or this entry's content, need a password
  Unsupported,  // a compression method or feature the library cannot decode
  Damaged,      // inconsistent, truncated or unreadable headers or content
  TooLarge,     // Read: more content than the limit, or more than could be held
};

struct StreamEntry {
  std::string name;   // as stored, UTF-8 where the format records Unicode names
  uint64_t size = 0;  // the declared uncompressed size, when sizeKnown
  bool sizeKnown = false;
  bool isFile = false;     // a regular file with content of its own (not a folder, link or device)
  bool encrypted = false;  // its content needs a password
  int64_t modified = 0;    // FILETIME (100 ns since 1601, UTC); 0 when unknown
};

class ArchiveStream {
 public:
  virtual ~ArchiveStream() = default;

  // Called by the archive reader to step to the next entry, skipping the content of the current one
  // (which a solid archive decodes to get past it). Ok fills entry; End at the end; any other status
  // leaves the stream unusable.
  virtual StreamStatus Next(StreamEntry& entry) = 0;

  // Called by the archive reader after Next returned Ok: the current entry's whole content into out
  // (emptied first). An entry of known size gets exactly that many bytes allocated, so the caller checks
  // the size against its caps first; content longer or shorter than declared is Damaged. Content of
  // unknown size above limit is TooLarge. out is empty on any status but Ok, after which only Next may
  // follow.
  virtual StreamStatus Read(uint64_t limit, std::vector<uint8_t>& out) = 0;

  virtual ArchiveFormat Format() const = 0;
};

// Called by the archive reader to open a stream at the first entry. Sets status (Ok, NotArchive,
// Encrypted, Damaged) and returns null on any status but Ok.
std::unique_ptr<ArchiveStream> OpenArchiveStream(const ArchiveInput& input, StreamUse use,
                                                 StreamStatus& status);

// The backends, one file per library: libarchive for every format, libunarr for solid RAR 4.
std::unique_ptr<ArchiveStream> OpenLibarchiveStream(const ArchiveInput& input, StreamUse use,
                                                    StreamStatus& status);
std::unique_ptr<ArchiveStream> OpenUnarrStream(const ArchiveInput& input, StreamStatus& status);

// Whether the bytes begin a RAR 4 archive whose main header marks it solid (libarchive cannot decode
// those).
bool IsSolidRar4(std::span<const uint8_t> start);

// How many bytes at the start IsSolidRar4 needs.
inline constexpr size_t kRar4ProbeBytes = 12;

}  // namespace Quarlo::Platform
