#pragma once
// An open file descriptor that closes itself, for the code that writes files safely (the hive, converted
// pictures, album copies): a late write error can surface at close, so Close reports it.

#include <unistd.h>

namespace Quarlo::Platform {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now; false when the close failed (some file systems report a failed write only here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace Quarlo::Platform
