#pragma once
// Writing a file so that nothing is ever half written or lost: the bytes go to a temporary file in the
// destination folder, are flushed to disk, and only then take the file's name. The converter writes its
// pictures this way, and the file operations their copies.

#include <cstdint>
#include <span>
#include <string>

namespace Quarlo::View {

// The suffix of the temporary name a file is written under before it takes its own.
inline constexpr std::string_view kTemporarySuffix = ".quarloview-tmp";

enum class WriteStatus {
  Ok,
  Exists,  // the name was taken (without replacing), or the temporary name was taken by another file
  Failed,  // the folder is missing or read-only, the disk is full, the name is too long, ...
};

struct WriteResult {
  WriteStatus status = WriteStatus::Failed;
  int error = 0;  // the errno of the failing call; 0 on success
  bool Ok() const { return status == WriteStatus::Ok; }
};

// Writes bytes as the file at path. Without replace an existing file of that name is never replaced,
// not even one that appears while the bytes are written. On any failure no temporary file and no
// partial file remain, and a file that was at path is untouched.
WriteResult WriteReplacing(const std::string& path, std::span<const uint8_t> bytes, bool replace);

// Whether two paths name one file (device and inode, links followed): two spellings of one name on a
// case-insensitive disk, a hard link, a symbolic link. False when either cannot be examined.
bool SameFile(const std::string& first, const std::string& second);

}  // namespace Quarlo::View
