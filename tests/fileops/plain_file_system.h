#pragma once
// A file system without renameat2's no-replace flag, and maybe without hard links (some FUSE mounts,
// network shares), played while an instance lives by the calls the file operations name files with.

#include <atomic>
#include <cerrno>

#include "platform/file_naming.h"

namespace Quarlo::View::Testing {

class PlainFileSystem {
 public:
  // The errors such a file system gives: for the flag EINVAL (or ENOSYS, EOPNOTSUPP), for a hard link
  // EPERM (or EOPNOTSUPP, ENOSYS); a linkError of 0 keeps the hard links.
  explicit PlainFileSystem(int renameError = EINVAL, int linkError = EPERM) {
    renameError_ = renameError;
    linkError_ = linkError;
    saved_ = Platform::InstallNamingCalls({&RenameWithoutFlag, &LinkWithoutLinks});
    systemLink_ = saved_.hardLink;
  }
  ~PlainFileSystem() { Platform::InstallNamingCalls(saved_); }
  PlainFileSystem(const PlainFileSystem&) = delete;
  PlainFileSystem& operator=(const PlainFileSystem&) = delete;

 private:
  static int RenameWithoutFlag(const char*, const char*) {
    errno = renameError_;
    return -1;
  }
  static int LinkWithoutLinks(const char* from, const char* to, bool followLinks) {
    if (linkError_ == 0) return systemLink_(from, to, followLinks);
    errno = linkError_;
    return -1;
  }

  static inline std::atomic<int> renameError_{EINVAL}, linkError_{EPERM};
  static inline std::atomic<decltype(Platform::FileNamingCalls::hardLink)> systemLink_{nullptr};
  Platform::FileNamingCalls saved_{};
};

}  // namespace Quarlo::View::Testing
