// Arbitrary bytes to the stream archive reader (RAR, 7-Zip, tar under any filter) as an archive; every
// file it lists is read, the last first so that a second pass runs too, and what each read leaves is
// checked. Status: the open status, then each read's, e.g. "Ok:Ok,Encrypted".

#include <algorithm>
#include <vector>

#include "core/sources/byte_source.h"
#include "core/sources/stream_archive_reader.h"
#include "tests/fuzz/fuzz_targets.h"

namespace Quarlo::Fuzz {

namespace {

using View::StreamDetail;

// Enough to reach every status without letting one input spend seconds on thousands of entries.
constexpr size_t kMaxFilesRead = 32;

std::string_view DetailName(StreamDetail detail) {
  switch (detail) {
    case StreamDetail::None:
      return "Ok";
    case StreamDetail::FileUnreadable:
      return "FileUnreadable";
    case StreamDetail::NoSuchEntry:
      return "NoSuchEntry";
    case StreamDetail::NotArchive:
      return "NotArchive";
    case StreamDetail::HeadersEncrypted:
      return "HeadersEncrypted";
    case StreamDetail::EntryEncrypted:
      return "Encrypted";
    case StreamDetail::Unsupported:
      return "Unsupported";
    case StreamDetail::ListingDamaged:
      return "ListingDamaged";
    case StreamDetail::ContentDamaged:
      return "ContentDamaged";
    case StreamDetail::ArchiveChanged:
      return "ArchiveChanged";
    case StreamDetail::TooManyEntries:
      return "TooManyEntries";
    case StreamDetail::EntryTooLarge:
      return "EntryTooLarge";
    case StreamDetail::ImpossibleRatio:
      return "ImpossibleRatio";
  }
  return "Unknown";
}

}  // namespace

std::string StreamArchiveFuzz(FuzzInput input) {
  View::StreamArchiveReader reader;
  const StreamDetail opened = reader.OpenSource(View::MemoryByteSource({input.begin(), input.end()}));
  std::string status(DetailName(opened));
  if (opened != StreamDetail::None) {
    if (!reader.Entries().empty()) Violated("a failed open left entries");
    return status;
  }
  std::vector<View::ArchiveFile> files = reader.Files();
  files.resize(std::min(files.size(), kMaxFilesRead));
  std::reverse(files.begin(), files.end());
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < files.size(); ++i) {
    const StreamDetail read = reader.ReadEntryDetail(files[i].index, bytes);
    const View::StreamArchiveEntry& entry = reader.Entries()[files[i].index];
    // Content that passed has its declared size; a refused file leaves nothing behind.
    if (read == StreamDetail::None ? entry.sizeKnown && bytes.size() != entry.size : !bytes.empty()) {
      Violated("a read left the wrong number of bytes");
    }
    status += (i == 0 ? ":" : ",") + std::string(DetailName(read));
  }
  return status;
}

}  // namespace Quarlo::Fuzz
