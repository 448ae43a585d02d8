#pragma once
// Folders for the never-lose-a-file tests: one nothing can be written into or removed from, and one on
// another file system than the temporary folder.

#include <string>

namespace Quarlo::Test {

// Makes an existing folder unwritable while the object lives: mode 0555, and for root, whom modes do
// not bind, the file system's immutable flag. Locked() says whether that took effect here.
class LockedFolder {
 public:
  explicit LockedFolder(std::string path);
  ~LockedFolder();
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;
  bool Locked() const { return locked_; }

 private:
  void SetImmutable(bool on);
  std::string path_;
  bool immutable_ = false;
  bool locked_ = false;
};

// A folder on a file system of its own: a tmpfs mounted over an empty folder where the process may
// mount (root), else /dev/shm when that is another file system than the temporary folder. Path() is
// empty when neither is available; the tmpfs is unmounted and the folder removed at the end.
class OtherFileSystemFolder {
 public:
  OtherFileSystemFolder();
  ~OtherFileSystemFolder();
  OtherFileSystemFolder(const OtherFileSystemFolder&) = delete;
  OtherFileSystemFolder& operator=(const OtherFileSystemFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string mountPoint_;
};

}  // namespace Quarlo::Test
