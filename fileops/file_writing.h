#pragma once
// Writing a file so that nothing is ever half written or lost: the bytes go to a temporary file in the
// destination folder, are flushed to disk, and only then take the file's name. The converter writes its
// pictures this way, and the file operations their copies.

#include <cstdint>
#include <span>
#include <string>

namespace Quarlo::View {

enum class WriteStatus {
  Ok,
  Exists,  // the name was taken (without replacing)
  Failed,  // the folder is missing or read-only, the disk is full, the name is too long, ...
};

struct WriteResult {
  WriteStatus status = WriteStatus::Failed;
  int error = 0;  // the errno of the failing call; 0 on success
  bool Ok() const { return status == WriteStatus::Ok; }
};

// Writes bytes as the file at path. Without replace an existing file of that name is never replaced,
// not even one that appears while the bytes are written. On any failure no temporary file and no
// partial file remain, and a file that was at path is untouched. Each write has a temporary name of its
// own (hidden, random, ending in ".quarloview-tmp"), so that a temporary file a crash left behind, or
// another write's, neither blocks it nor is touched by it.
WriteResult WriteReplacing(const std::string& path, std::span<const uint8_t> bytes, bool replace);

// Gives the file at from the name to without ever replacing a file of that name, not even one that
// appears meanwhile: renameat2's no-replace flag; on file systems without it a hard link, which fails on
// a taken name, and then the old name removed; on file systems without hard links either (some FUSE
// mounts, network shares) an empty file made exclusively under the new name, which the file is then
// renamed onto. A failure leaves the file with its old name only and takes nothing else away. The errno
// of the failure (EEXIST for a taken name), or 0.
int RenameNoReplace(const std::string& from, const std::string& to);

// Copies the file at source to dest with its data and modification time. dest is created exclusively,
// so an existing file is never replaced, and is flushed to disk; on any failure it is removed again and
// the source is untouched. The errno of the failure (EEXIST for a taken name), or 0.
int CopyFileExclusive(const std::string& source, const std::string& dest);

// Moves the file at source to dest without replacing anything: a rename on the same file system, else
// a copy (CopyFileExclusive) and only then the source removed. When the source cannot be removed the
// copy is removed again, so a failed move always leaves the source where it was. A symbolic link is
// moved as a copy does it: dest gets the file it points at, and then the link (not that file) goes, so
// no link that points nowhere from its new place is ever made. errno, or 0.
int MoveFileNoReplace(const std::string& source, const std::string& dest);

// Whether two paths name one file (device and inode, links followed): two spellings of one name on a
// case-insensitive disk, a hard link, a symbolic link. False when either cannot be examined.
bool SameFile(const std::string& first, const std::string& second);

}  // namespace Quarlo::View
