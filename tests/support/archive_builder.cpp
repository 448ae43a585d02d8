/*
 * Builds test archives. Tar and gzipped tar are written in memory through libarchive, whose
 * callbacks append to a byte vector. 7-Zip archives come from running the 7z program in a
 * temporary folder and reading the file back. Quoted single-quotes shell arguments. CorpusFolder
 * finds shared test data through an environment variable or by walking up from the source
 * directory.
 */
#include "support/archive_builder.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_folder.h"

namespace Quarlo::Test {

namespace {

// Appends every byte to the vector given as client data and reports the whole length written, so
// libarchive never sees a short write.
la_ssize_t Append(archive*, void* data, const void* bytes, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(data);
  const auto* first = static_cast<const uint8_t*>(bytes);
  out->insert(out->end(), first, first + length);
  return static_cast<la_ssize_t>(length);
}

int Opened(archive*, void*) { return ARCHIVE_OK; }
int Closed(archive*, void*) { return ARCHIVE_OK; }

// An embedded ' closes the quote, adds an escaped quote and reopens, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Gives an empty vector when the file cannot be opened, since the stream then yields nothing.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> SevenZip(const std::vector<ArchiveTestEntry>& entries) {
  TempFolder folder;
  for (const ArchiveTestEntry& entry : entries) {
    // Entries go under content, so the archive written to the parent folder never includes itself.
    if (entry.folder) {
      folder.AddFolder("content/" + entry.name);
    } else {
      folder.AddFile("content/" + entry.name, std::span<const uint8_t>(entry.data));
    }
  }
  const std::string command =
      "cd " + Quoted(folder.At("content")) + " && 7z a -bd -ms=on -mx=1 ../book.7z . >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return FileBytes(folder.At("book.7z"));
}

}  // namespace

std::vector<uint8_t> BuildArchive(ArchiveTestFormat format, const std::vector<ArchiveTestEntry>& entries) {
  if (format == ArchiveTestFormat::SevenZip) return SevenZip(entries);
  std::vector<uint8_t> bytes;
  archive* writer = archive_write_new();
  // The pax restricted format adds pax extensions only for entries that need them.
  archive_write_set_format_pax_restricted(writer);
  if (format == ArchiveTestFormat::TarGzip) archive_write_add_filter_gzip(writer);
  // Whole blocks as they come, so that no padding lengthens the archive past its end.
  archive_write_set_bytes_in_last_block(writer, 1);
  archive_write_open(writer, &bytes, Opened, Append, Closed);
  for (const ArchiveTestEntry& entry : entries) {
    archive_entry* header = archive_entry_new();
    archive_entry_set_pathname(header, entry.name.c_str());
    archive_entry_set_filetype(header, entry.folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(header, entry.folder ? 0755 : 0644);
    // A sparse entry declares sparseSize but stores only data, mapped at offset 0, so sparseSize
    // 4096 with 10 bytes gives one 10-byte region at 0.
    const uint64_t size = entry.sparseSize ? entry.sparseSize : entry.data.size();
    archive_entry_set_size(header, entry.folder ? 0 : static_cast<la_int64_t>(size));
    if (entry.sparseSize)
      archive_entry_sparse_add_entry(header, 0, static_cast<la_int64_t>(entry.data.size()));
    // A fixed modification time, so entry times do not depend on when the test runs.
    archive_entry_set_mtime(header, 1700000000, 0);
    archive_write_header(writer, header);
    if (!entry.folder && !entry.data.empty())
      archive_write_data(writer, entry.data.data(), entry.data.size());
    archive_entry_free(header);
  }
  archive_write_close(writer);
  archive_write_free(writer);
  return bytes;
}

std::optional<std::vector<uint8_t>> SevenZipWithPassword(const std::string& folder,
                                                         const std::vector<std::string>& files,
                                                         bool encryptNames) {
  std::string command =
      "cd " + Quoted(folder) + " && 7z a -bd -pSecret" + (encryptNames ? " -mhe=on" : "") + " locked.7z";
  for (const std::string& file : files) command += " " + Quoted(file);
  command += " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return FileBytes(folder + "/locked.7z");
}

std::optional<std::string> CorpusFolder(const std::string& name) {
  namespace fs = std::filesystem;
  // The environment variable wins only when it is set, non-empty and names an existing folder;
  // otherwise the search walks up from QUARLO_SOURCE_DIR.
  if (const char* root = std::getenv("QUARLO_CORPORA"); root && *root) {
    if (fs::is_directory(fs::path(root) / name)) return (fs::path(root) / name).string();
  }
  for (fs::path at = fs::path(QUARLO_SOURCE_DIR); !at.empty(); at = at.parent_path()) {
    const fs::path candidate = at / "shared" / "corpora" / name;
    if (fs::is_directory(candidate)) return candidate.string();
    // The root is its own parent, so the walk stops there after checking it.
    if (at == at.parent_path()) break;
  }
  return std::nullopt;
}

}  // namespace Quarlo::Test
