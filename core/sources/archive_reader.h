#pragma once
// What every archive reader offers the picture list, the picture cache, the file operations and the
// tools: the files an archive holds and the content of one of them. The ZIP reader reads ZIP and CBZ
// in place; the stream archive reader reads RAR, 7-Zip and tar. A list keeps its reader through this
// interface only, so every kind of archive pages, converts and inspects the same way.

#include <cstdint>
#include <string>
#include <vector>

namespace Quarlo::View {

enum class ZipStatus : uint32_t;

// Which reader reads an archive (and so which text tells a failure to open it).
enum class ArchiveKind : uint8_t { Zip, Stream };

// One file of an archive as the picture list sees it.
struct ArchiveFile {
  uint64_t index = 0;    // the reader's table index, which ReadEntry takes
  std::string name;      // with "/" separators
  uint64_t size = 0;     // uncompressed
  int64_t modified = 0;  // FILETIME; 0 when unknown
};

class ArchiveReader {
 public:
  virtual ~ArchiveReader() = default;

  // Called by the picture list right after a successful open, on the opening thread, before the reader
  // is shared: the archive's files (folders left out) in table order.
  virtual std::vector<ArchiveFile> Files() const = 0;

  // Called by the picture cache's loader threads, the file operations and the tools, from several
  // threads at once: fills bytes (emptied first) with a file's whole content; empty on any status but
  // Ok. The statuses are the ZIP reader's, which every reader shares.
  virtual ZipStatus ReadEntry(uint64_t index, std::vector<uint8_t>& bytes) = 0;

  virtual ArchiveKind Kind() const = 0;
};

}  // namespace Quarlo::View
