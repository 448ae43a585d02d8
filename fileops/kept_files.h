#pragma once
// The files a conversion run must never write over, whatever replacing says: the pictures it reads and
// the copies it has written. They are known by path and by identity (device and inode), so that another
// spelling of a name on a disk that ignores case, a hard link or a symbolic link counts as the file.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

namespace Quarlo::View {

class KeptFiles {
 public:
  // Keeps the file at path; a name that names no file yet is kept by its path alone.
  void Add(const std::string& path);
  // Whether writing at path would replace a kept file.
  bool Covers(const std::string& path) const;

 private:
  std::unordered_set<std::string> paths_;
  std::set<std::pair<uint64_t, uint64_t>> identities_;  // device and inode
};

}  // namespace Quarlo::View
