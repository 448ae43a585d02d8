#pragma once
// Opening an archive with the reader for its kind: ZIP and CBZ with the ZIP reader, RAR, 7-Zip and tar
// with the stream archive reader. The content decides where it is clear (a CBR that is really a ZIP
// file, a CBZ that is really a RAR file, both common), the extension where it is not. And the text that
// tells why an archive did not open.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/sources/stream_archive_reader.h"
#include "core/text/text_ids.h"

namespace Quarlo::View {

struct OpenedArchive {
  std::shared_ptr<ArchiveReader> reader;  // null unless status is Ok
  ZipStatus status = ZipStatus::Ok;
  ArchiveKind kind = ArchiveKind::Zip;  // the reader that opened it, or refused it
};

// Called by OpenSource for a path that IsArchiveName accepts. keep is handed to the stream archive
// reader (entries whose content its opening walk keeps); the ZIP reader reads any entry directly.
OpenedArchive OpenArchive(const std::string& path, const StreamArchiveReader::KeepWhileListing& keep = {});

// Which reader reads an archive with these first bytes and this name.
ArchiveKind ArchiveKindOf(std::span<const uint8_t> start, std::string_view name);

// How many first bytes ArchiveKindOf looks at.
inline constexpr size_t kArchiveProbeBytes = 8;

// Called by the viewer window when an archive did not open (status not Ok): the detail text under
// "'{0}' cannot be opened.": text 18 for an unsupported method, text 27 for a password, else text 17
// for a ZIP archive and text 332 for the other kinds.
TextId ArchiveFailureText(ZipStatus status, ArchiveKind kind);

}  // namespace Quarlo::View
