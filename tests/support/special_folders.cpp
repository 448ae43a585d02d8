/*
 * Sets up the two folders the header describes using POSIX and Linux calls. LockedFolder drops
 * write permission and, when running as root, also sets the immutable inode flag, then confirms
 * the lock by trying to create a probe file. OtherFileSystemFolder first tries to mount a private
 * tmpfs under the temporary folder, and otherwise falls back to a fresh folder in /dev/shm. Each
 * destructor undoes what its constructor achieved, as recorded in immutable_ and mountPoint_.
 */
#include "support/special_folders.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace Quarlo::Test {

namespace {

// O_EXCL makes the open fail if the probe name already exists, so true means this call created the
// file; the probe is unlinked so the folder is left as it was.
bool CanCreateIn(const std::string& folder) {
  const std::string probe = folder + "/.locked-probe";
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

dev_t DeviceOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_dev : 0;
}

}  // namespace

LockedFolder::LockedFolder(std::string path) : path_(std::move(path)) {
  chmod(path_.c_str(), 0555);
  // Mode bits do not stop root, so for root only the immutable flag can lock the folder.
  if (geteuid() == 0) SetImmutable(true);
  // Decided by trying a write rather than from the results of chmod and SetImmutable.
  locked_ = !CanCreateIn(path_);
}

LockedFolder::~LockedFolder() {
  if (immutable_) SetImmutable(false);
  chmod(path_.c_str(), 0755);
}

void LockedFolder::SetImmutable(bool on) {
  const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // immutable_ is set only when the flag change took effect, so the destructor clears only a
    // flag set here.
    if (ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) immutable_ = on;
  }
  close(fd);
}

OtherFileSystemFolder::OtherFileSystemFolder() {
  const std::string temp = std::filesystem::temp_directory_path();
  std::string mountPoint = temp + "/other-fs-" + std::to_string(getpid()) + "-" + std::to_string(rand());
  if (mkdir(mountPoint.c_str(), 0755) == 0) {
    if (mount("none", mountPoint.c_str(), "tmpfs", 0, "size=16m") == 0) {
      mountPoint_ = mountPoint;
      path_ = mountPoint;
      return;
    }
    rmdir(mountPoint.c_str());
  }
  // DeviceOf gives 0 when stat fails, so a missing /dev/shm is ruled out first; the same device as
  // temp would mean no second file system.
  if (DeviceOf("/dev/shm") != 0 && DeviceOf("/dev/shm") != DeviceOf(temp)) {
    path_ = "/dev/shm/other-fs-" + std::to_string(getpid()) + "-" + std::to_string(rand());
    if (mkdir(path_.c_str(), 0755) != 0) path_.clear();
  }
}

OtherFileSystemFolder::~OtherFileSystemFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  if (!mountPoint_.empty()) {
    // MNT_DETACH detaches the tmpfs even if it is still in use, which lets rmdir remove the now
    // empty mount point.
    umount2(mountPoint_.c_str(), MNT_DETACH);
    rmdir(mountPoint_.c_str());
  } else {
    std::filesystem::remove_all(path_, ignored);
  }
}

}  // namespace Quarlo::Test
