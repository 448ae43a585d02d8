#include "fileops/kept_files.h"

#include <sys/stat.h>

#include <optional>

namespace Quarlo::View {

namespace {

// The device and inode of the file at path, links followed; nothing when there is none.
std::optional<std::pair<uint64_t, uint64_t>> IdentityOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::pair<uint64_t, uint64_t>{info.st_dev, info.st_ino};
}

}  // namespace

void KeptFiles::Add(const std::string& path) {
  paths_.insert(path);
  if (const auto identity = IdentityOf(path)) identities_.insert(*identity);
}

bool KeptFiles::Covers(const std::string& path) const {
  if (paths_.contains(path)) return true;
  const auto identity = IdentityOf(path);
  return identity && identities_.contains(*identity);
}

}  // namespace Quarlo::View
