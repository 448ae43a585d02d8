/*
 * Picks the reader for an archive from its first bytes, falling back to its name, opens the
 * archive with that reader, and turns a failed open into the text shown. OpenArchive probes up to
 * kArchiveProbeBytes of the file and hands them to ArchiveKindOf, then lets the chosen reader open
 * the path itself; the reader is kept only when it reported Ok.
 */
#include "core/sources/archive_open.h"

#include <algorithm>
#include <array>

#include "core/sources/byte_source.h"
#include "core/sources/file_kinds.h"

namespace Quarlo::View {

namespace {

// Local header, end record (an empty archive) and the spanned-archive marker that starts some.
constexpr std::array<std::array<uint8_t, 4>, 3> kZipSignatures = {{
    {'P', 'K', 0x03, 0x04},
    {'P', 'K', 0x05, 0x06},
    {'P', 'K', 0x07, 0x08},
}};
constexpr std::array<uint8_t, 6> kRarSignature = {'R', 'a', 'r', '!', 0x1A, 0x07};
constexpr std::array<uint8_t, 6> kSevenZipSignature = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};

// False whenever fewer than N bytes were probed, so an empty or short probe never matches and the
// decision falls to the name.
template <size_t N>
bool StartsWith(std::span<const uint8_t> bytes, const std::array<uint8_t, N>& signature) {
  return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

bool IsZipExtension(std::string_view name) {
  const std::string extension = ExtensionOf(name);
  return extension == "zip" || extension == "cbz";
}

}  // namespace

// A signature match wins over the name: a .cbr file starting with a ZIP signature goes to the ZIP
// reader. Only when no signature matches does the extension decide, and anything other than zip or
// cbz goes to the stream reader; for example, an empty probe with name "a.cbz" gives Zip.
ArchiveKind ArchiveKindOf(std::span<const uint8_t> start, std::string_view name) {
  for (const auto& signature : kZipSignatures) {
    if (StartsWith(start, signature)) return ArchiveKind::Zip;
  }
  if (StartsWith(start, kRarSignature) || StartsWith(start, kSevenZipSignature)) return ArchiveKind::Stream;
  return IsZipExtension(name) ? ArchiveKind::Zip : ArchiveKind::Stream;
}

OpenedArchive OpenArchive(const std::string& path, const StreamArchiveReader::KeepWhileListing& keep) {
  OpenedArchive opened;
  std::array<uint8_t, kArchiveProbeBytes> start{};
  std::span<const uint8_t> probe;
  // If the file cannot be opened, is not regular, or the read fails, probe stays empty and only
  // the name decides; the reader's own Open then reports the failure. A file shorter than the
  // probe is probed over its whole length.
  if (std::unique_ptr<ByteSource> source = OpenFileByteSource(path)) {
    const size_t length = static_cast<size_t>(std::min<uint64_t>(source->Size(), start.size()));
    if (source->ReadAt(0, std::span<uint8_t>(start.data(), length))) probe = std::span(start.data(), length);
  }
  opened.kind = ArchiveKindOf(probe, path);
  if (opened.kind == ArchiveKind::Zip) {
    auto reader = std::make_shared<ZipReader>();
    // The status is kept even on failure so ArchiveFailureText can choose the text, while the
    // reader stays null.
    opened.status = reader->Open(path);
    if (opened.status == ZipStatus::Ok) opened.reader = std::move(reader);
  } else {
    auto reader = std::make_shared<StreamArchiveReader>();
    opened.status = reader->Open(path, keep);
    if (opened.status == ZipStatus::Ok) opened.reader = std::move(reader);
  }
  return opened;
}

// The status is checked before the kind, so either reader gives the same text for an unsupported
// method or a password.
TextId ArchiveFailureText(ZipStatus status, ArchiveKind kind) {
  if (status == ZipStatus::UnsupportedMethod) return TextId::ArchiveMethod;
  if (status == ZipStatus::Encrypted) return TextId::Encrypted;
  return kind == ArchiveKind::Zip ? TextId::ArchiveDamaged : TextId::ArchiveUnreadable;
}

}  // namespace Quarlo::View
