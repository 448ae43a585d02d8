#include "fileops/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/paths.h"

namespace Quarlo::View {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now, reporting a failure (some file systems report a failed write only here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

WriteResult Failure(int error) {
  return {error == EEXIST ? WriteStatus::Exists : WriteStatus::Failed, error};
}

// Writes every byte and flushes them to the disk; the errno of the failure, or 0.
int WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    bytes = bytes.subspan(size_t(written));
  }
  return fsync(fd) == 0 ? 0 : errno;
}

// Makes the finished temporary file take its name. Without replace, renameat2's no-replace flag
// refuses a name that exists; file systems without the flag get a hard link (which also refuses)
// and the temporary name removed.
int MoveIntoPlace(const std::string& temporary, const std::string& path, bool replace) {
  if (replace) return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  if (link(temporary.c_str(), path.c_str()) != 0) return errno;
  unlink(temporary.c_str());
  return 0;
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
  Descriptor unnamed(OpenUnnamed(ParentOf(temporary)));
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
  Descriptor named(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (named.Get() < 0) return errno;
  int error = WriteAll(named.Get(), bytes);
  if (!named.Close() && error == 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  return error;
}

void SyncFolder(const std::string& folder) {
  Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) fsync(fd.Get());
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

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a {
  }, b{};
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace Quarlo::View
