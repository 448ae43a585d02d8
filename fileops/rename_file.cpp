/*
 * Validates a typed name, builds the new path in the same folder and renames the file without
 * replacing another one. RenameFile refuses any name that CleanFileName would alter. A case-only
 * change to the file's own name on a case-insensitive disk uses a plain rename. Otherwise an
 * existence check comes first, then RenameNoReplace, which also catches a name that appears in
 * between. FromErrno sorts the errors from either rename into the statuses.
 */
#include "fileops/rename_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "core/paths.h"
#include "core/text/natural_order.h"
#include "fileops/file_writing.h"

namespace Quarlo::View {

namespace {

constexpr std::string_view kForbidden = "\\/:*?\"<>|";

bool Exists(const std::string& path) {
  struct stat info {};
  // lstat is used, so a dangling symbolic link still counts as a taken name.
  return lstat(path.c_str(), &info) == 0;
}

// A name the disk sees as the file itself although it is spelt in other letter case: the rename may
// go ahead over the "existing" name, which is only the file's own.
bool OwnNameInOtherCase(const std::string& oldPath, const std::string& newPath) {
  return EqualsIgnoringCase(FileNameOf(oldPath), FileNameOf(newPath)) && SameFile(oldPath, newPath);
}

RenameResult Refused(RenameStatus status, int error = 0) { return {status, error, {}}; }

RenameResult FromErrno(int error) {
  // ENOTEMPTY arises when the target is a non-empty folder, so it is treated as a taken name.
  if (error == EEXIST || error == ENOTEMPTY) return Refused(RenameStatus::NameTaken);
  if (error == ENAMETOOLONG || error == EILSEQ) return Refused(RenameStatus::InvalidName);
  return Refused(RenameStatus::Failed, error);
}

}  // namespace

std::string CleanFileName(std::string_view name) {
  std::string clean;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || kForbidden.find(c) != std::string_view::npos) continue;
    clean.push_back(c);
  }
  while (!clean.empty() && (clean.back() == ' ' || clean.back() == '.')) clean.pop_back();
  const size_t start = clean.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : clean.substr(start);
}

RenameResult RenameFile(const std::string& oldPath, std::string_view newName) {
  const std::string clean = CleanFileName(newName);
  if (clean.empty() || clean != newName) return Refused(RenameStatus::InvalidName);
  const std::string newPath = JoinPath(ParentOf(oldPath), clean);
  if (newPath == oldPath) return {RenameStatus::Renamed, 0, oldPath};
  // The plain rename is allowed only because both paths resolve to this same file.
  if (OwnNameInOtherCase(oldPath, newPath)) {
    if (std::rename(oldPath.c_str(), newPath.c_str()) != 0) return FromErrno(errno);
    return {RenameStatus::Renamed, 0, newPath};
  }
  if (Exists(newPath)) return Refused(RenameStatus::NameTaken);
  if (const int error = RenameNoReplace(oldPath, newPath)) return FromErrno(error);
  return {RenameStatus::Renamed, 0, newPath};
}

std::string TrimTypedName(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  // For example "  photo.jpg.. " gives "photo.jpg", while text of only spaces, tabs and dots gives
  // an empty name.
  const size_t end = text.find_last_not_of(" \t.");
  if (end == std::string_view::npos || end < start) return {};
  return std::string(text.substr(start, end - start + 1));
}

}  // namespace Quarlo::View
