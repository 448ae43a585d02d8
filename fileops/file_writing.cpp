#include "fileops/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "core/paths.h"
#include "platform/file_descriptor.h"
#include "platform/file_naming.h"
#include "platform/random_bytes.h"

namespace Quarlo::View {

using Platform::FileDescriptor;

namespace {

// How much one step of a file copy moves.
constexpr size_t kCopyChunk = size_t(1) << 20;
// The end of every temporary name, which tells what the file is when a crash left one behind.
constexpr std::string_view kTemporarySuffix = ".quarloview-tmp";
// The random part of a temporary name: 64 bits, which two writes never share.
constexpr size_t kTemporaryRandomBytes = 8;
// A random temporary name that is taken all the same is tried again with another, a few times.
constexpr int kTemporaryNameAttempts = 3;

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

// What renameat2 answers where the file system has no no-replace flag.
bool NoReplaceUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// What link answers where the file system has no hard links.
bool LinksUnsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

// A temporary name in folder that no other write uses: hidden, random, and ending in kTemporarySuffix.
// Empty when the kernel gives no random bytes.
std::string TemporaryName(const std::string& folder) {
  std::array<uint8_t, kTemporaryRandomBytes> random{};
  if (!Platform::FillRandom(random)) return {};
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string name = ".";
  for (const uint8_t byte : random) name += {kDigits[byte >> 4], kDigits[byte & 0xf]};
  return JoinPath(folder, name + std::string(kTemporarySuffix));
}

// Makes a file under a fresh temporary name in folder with make (which fails with EEXIST on a taken
// name, replacing nothing) and sets temporary to that name. The errno of the failure, or 0.
int MakeUnderTemporaryName(const std::string& folder, std::string& temporary,
                           const std::function<int(const std::string&)>& make) {
  int error = EEXIST;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && error == EEXIST; ++attempt) {
    temporary = TemporaryName(folder);
    error = temporary.empty() ? EAGAIN : make(temporary);
  }
  return error;
}

// Gives an unnamed file the temporary name; nothing else of that name is ever overwritten.
int NameUnnamed(int fd, const std::string& temporary) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return Platform::NamingCalls().hardLink(self.c_str(), temporary.c_str(), true) == 0 ? 0 : errno;
}

// Writes the bytes as a new file of the temporary name; on failure the file goes again.
int WriteNamed(const std::string& temporary, std::span<const uint8_t> bytes) {
  FileDescriptor named(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (named.Get() < 0) return errno;
  int error = WriteAll(named.Get(), bytes);
  if (!named.Close() && error == 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  return error;
}

// Writes the bytes under a temporary name of their own in folder, set in temporary: an unnamed file
// named once complete, or, where the file system has no unnamed files or cannot name one (that takes a
// hard link), a new file of that name.
int WriteTemporary(const std::string& folder, std::span<const uint8_t> bytes, std::string& temporary) {
  FileDescriptor unnamed(OpenUnnamed(folder));
  if (unnamed.Get() < 0 && !UnnamedUnsupported(errno)) return errno;
  if (unnamed.Get() >= 0) {
    if (const int error = WriteAll(unnamed.Get(), bytes)) return error;
    const int error = MakeUnderTemporaryName(
        folder, temporary, [&](const std::string& name) { return NameUnnamed(unnamed.Get(), name); });
    if (error != 0 && !LinksUnsupported(error)) return error;
    if (error == 0) {
      if (unnamed.Close()) return 0;
      const int closeError = errno;
      unlink(temporary.c_str());
      return closeError;
    }
  }
  return MakeUnderTemporaryName(folder, temporary,
                                [&](const std::string& name) { return WriteNamed(name, bytes); });
}

// The second step of a rename by hard link: the file, which now has both names, loses the old one. When
// that fails the new name goes again, so the file keeps only its old name.
int DropOldName(const std::string& from, const std::string& to) {
  if (unlink(from.c_str()) == 0) return 0;
  const int error = errno;
  unlink(to.c_str());
  return error;
}

// Whether the name at path is still the file whose status is claimed.
bool StillHolds(const std::string& path, const struct stat& claimed) {
  struct stat now {};
  return lstat(path.c_str(), &now) == 0 && now.st_dev == claimed.st_dev && now.st_ino == claimed.st_ino;
}

// RenameNoReplace's way where the file system has neither the no-replace flag nor hard links: the new
// name is claimed by an empty file made exclusively, which fails on a taken name, and the file is renamed
// onto that placeholder while the name still holds it. A failed rename takes the placeholder back.
int RenameOntoPlaceholder(const std::string& from, const std::string& to) {
  FileDescriptor claim(open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (claim.Get() < 0) return errno;
  struct stat placeholder {};
  const bool known = fstat(claim.Get(), &placeholder) == 0;
  claim.Close();
  if (!known) {
    const int error = errno;
    unlink(to.c_str());
    return error;
  }
  // Another program put its own file in place of the placeholder: that file is theirs and stays.
  if (!StillHolds(to, placeholder)) return EEXIST;
  if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
  const int error = errno;
  if (StillHolds(to, placeholder)) unlink(to.c_str());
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

bool IsSymbolicLink(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

WriteResult WriteReplacing(const std::string& path, std::span<const uint8_t> bytes, bool replace) {
  std::string temporary;
  if (const int error = WriteTemporary(ParentOf(path), bytes, temporary); error != 0) return Failure(error);
  if (const int error = MoveIntoPlace(temporary, path, replace); error != 0) {
    unlink(temporary.c_str());
    return Failure(error);
  }
  SyncFolder(ParentOf(path));
  return {WriteStatus::Ok, 0};
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (Platform::NamingCalls().renameNoReplace(from.c_str(), to.c_str()) == 0) return 0;
  if (!NoReplaceUnsupported(errno)) return errno;
  if (Platform::NamingCalls().hardLink(from.c_str(), to.c_str(), false) != 0) {
    const int error = errno;
    return LinksUnsupported(error) ? RenameOntoPlaceholder(from, to) : error;
  }
  return DropOldName(from, to);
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
  if (!IsSymbolicLink(source)) {
    const int renamed = RenameNoReplace(source, dest);
    if (renamed != EXDEV) return renamed;
  }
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
