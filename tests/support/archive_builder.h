#pragma once
// Builds tar archives in memory with libarchive's writer, and 7-Zip archives with the 7z program, as
// people make them (libarchive's 7-Zip writer makes archives its own reader cannot skip through, and no
// encryption); RAR archives come only from the shared corpus (corpora/cbr-rar), since no free program
// writes them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quarlo::Test {

enum class ArchiveTestFormat {
  SevenZip,  // 7z a -ms=on: LZMA2, every file in one solid block, in the order 7z picks
  Tar,       // plain pax
  TarGzip,   // pax under gzip
};

struct ArchiveTestEntry {
  std::string name;
  std::vector<uint8_t> data;
  bool folder = false;      // a folder entry (data unused)
  uint64_t sparseSize = 0;  // tar only: a sparse file of this size, data its only stored bytes at 0
};

// The archive's bytes; empty when the 7z program is missing or failed.
std::vector<uint8_t> BuildArchive(ArchiveTestFormat format, const std::vector<ArchiveTestEntry>& entries);

// Runs `7z a -pPASSWORD [-mhe=on] archive files...` in folder on the given files (relative names, already
// written there); the archive's bytes, or nothing when the program is missing or failed.
std::optional<std::vector<uint8_t>> SevenZipWithPassword(const std::string& folder,
                                                         const std::vector<std::string>& files,
                                                         bool encryptNames);

// The shared corpus folder (shared/corpora/NAME beside or above the source tree, or $QUARLO_CORPORA/NAME),
// or nothing when this machine has none.
std::optional<std::string> CorpusFolder(const std::string& name);

}  // namespace Quarlo::Test
