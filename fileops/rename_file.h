#pragma once
// Renaming a picture file in its folder, and the file-name rules that renaming and the album folders
// share.

#include <string>
#include <string_view>

namespace Quarlo::View {

// The characters below U+0020 and \ / : * ? " < > | removed, then trailing spaces and dots removed
// repeatedly, then leading spaces. The names the rename dialog accepts and the album copies are
// written under stay usable on every disk a picture may be copied to.
std::string CleanFileName(std::string_view name);

enum class RenameStatus : int32_t {
  Renamed = 0,
  InvalidName = 1,  // a character that is not allowed, an empty name, or a name too long
  NameTaken = 2,    // another file, folder or link has that name
  Failed = 3,       // any other failure; error tells which
};

struct RenameResult {
  RenameStatus status = RenameStatus::Failed;
  int error = 0;        // the errno of the failing call for Failed
  std::string newPath;  // the file's path afterwards (the old one when nothing was touched)
};

// Renames the file at oldPath to newName in the same folder. A name that CleanFileName would change
// is refused, not repaired. The same name succeeds without touching the file. A change of letter case
// only is allowed where the disk ignores case; any other existing name is never replaced, not even one
// that appears between the check and the rename.
RenameResult RenameFile(const std::string& oldPath, std::string_view newName);

// The rename dialog's text as it is applied: without leading spaces and tabs and without trailing
// spaces, tabs and dots.
std::string TrimTypedName(std::string_view text);

}  // namespace Quarlo::View
