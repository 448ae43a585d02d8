#include "fileops/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/paths.h"
#include "platform/file_descriptor.h"

namespace Quarlo::View {

using Platform::FileDescriptor;

namespace {

// How much one step of a file copy moves.
constexpr size_t kCopyChunk = size_t(1) << 20;

WriteResult Failure(int error) {
  return {error == EEXIST ? WriteStatus::Exists : WriteStatus::Failed, error};
}

// Writes every byte and, with flush, flushes them to the disk; the errno of the failure, or 0.
int WriteAll(int fd, std::span<const uint8_t> bytes, bool flush = true) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    bytes = bytes.subspan(size_t(written));
  }
  if (!flush) return 0;
  return fsync(fd) == 0 ? 0 : errno;
}

// Makes the finished temporary file take its name.
int MoveIntoPlace(const std::string& temporary, const std::string& path, bool replace) {
  if (replace) return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
  return RenameNoReplace(temporary, path);
}

// The file as an unnamed file of the folder, named only once it is complete, so that a crash while
// writing leaves nothing behind. -1 when the file system has no unnamed files.
int OpenUnnamed(const std::string& folder) {
  return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

bool UnnamedUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Gives an unnamed file the temporary name; nothing else of that name is ever overwritten.
int NameUnnamed(int fd, const std::string& temporary) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Writes the bytes under the temporary name: an unnamed file linked there once complete, or, where the
// file system has no unnamed files, a new file of that name (a file already there is left alone).
int WriteTemporary(const std::string& temporary, std::span<const uint8_t> bytes) {
  FileDescriptor unnamed(OpenUnnamed(ParentOf(temporary)));
  if (unnamed.Get() >= 0) {
    int error = WriteAll(unnamed.Get(), bytes);
    if (error == 0) error = NameUnnamed(unnamed.Get(), temporary);
    if (error != 0) return error;
    if (!unnamed.Close()) {
      const int closeError = errno;
      unlink(temporary.c_str());
      return closeError;
    }
    return 0;
  }
  if (!UnnamedUnsupported(errno)) return errno;
  FileDescriptor named(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (named.Get() < 0) return errno;
  int error = WriteAll(named.Get(), bytes);
  if (!named.Close() && error == 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  return error;
}

void SyncFolder(const std::string& folder) {
  FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) fsync(fd.Get());
}

bool CopyRangeUnsupported(int error) {
  return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP || error == EBADF;
}

// Copies the rest of from into to: in the kernel where it can (copy_file_range), else through a buffer.
int CopyContent(int from, int to) {
  bool inKernel = true;
  std::vector<uint8_t> buffer;
  for (;;) {
    if (inKernel) {
      const ssize_t copied = copy_file_range(from, nullptr, to, nullptr, kCopyChunk, 0);
      if (copied > 0) continue;
      if (copied == 0) return 0;
      if (errno == EINTR) continue;
      if (!CopyRangeUnsupported(errno)) return errno;
      inKernel = false;
      buffer.resize(kCopyChunk);
    }
    const ssize_t got = read(from, buffer.data(), buffer.size());
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (const int error = WriteAll(to, std::span<const uint8_t>(buffer.data(), size_t(got)), false))
      return error;
  }
}

int CopyInto(int from, const struct stat& info, const std::string& dest) {
  FileDescriptor to(open(dest.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (to.Get() < 0) return errno;
  int error = CopyContent(from, to.Get());
  if (error == 0 && fsync(to.Get()) != 0) error = errno;
  const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
  if (error == 0 && futimens(to.Get(), times) != 0) error = errno;
  if (!to.Close() && error == 0) error = errno;
  if (error != 0) unlink(dest.c_str());
  return error;
}

}  // namespace

WriteResult WriteReplacing(const std::string& path, std::span<const uint8_t> bytes, bool replace) {
  const std::string temporary = path + std::string(kTemporarySuffix);
  if (const int error = WriteTemporary(temporary, bytes); error != 0) return Failure(error);
  if (const int error = MoveIntoPlace(temporary, path, replace); error != 0) {
    unlink(temporary.c_str());
    return Failure(error);
  }
  SyncFolder(ParentOf(path));
  return {WriteStatus::Ok, 0};
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  return RenameByLinking(from, to);
}

int RenameByLinking(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  if (unlink(from.c_str()) != 0) {
    const int error = errno;
    unlink(to.c_str());
    return error;
  }
  return 0;
}

int CopyFileExclusive(const std::string& source, const std::string& dest) {
  FileDescriptor from(open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (from.Get() < 0) return errno;
  struct stat info {};
  if (fstat(from.Get(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  if (const int error = CopyInto(from.Get(), info, dest)) return error;
  SyncFolder(ParentOf(dest));
  return 0;
}

int MoveFileNoReplace(const std::string& source, const std::string& dest) {
  const int renamed = RenameNoReplace(source, dest);
  if (renamed != EXDEV) return renamed;
  if (const int error = CopyFileExclusive(source, dest)) return error;
  if (unlink(source.c_str()) != 0) {
    const int error = errno;
    unlink(dest.c_str());
    return error;
  }
  SyncFolder(ParentOf(source));
  return 0;
}

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a {
  }, b{};
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace Quarlo::View
