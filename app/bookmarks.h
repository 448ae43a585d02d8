#pragma once
// The rules of the bookmark list, apart from the window and the dialog: which picture a bookmark marks,
// how the list keeps them (newest first, one per picture, at most kMaxBookmarks), and what opening one
// asks the viewer to open.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/settings.h"

namespace Quarlo::View {
struct PictureList;
}

namespace App {

// The bookmark of the picture at index in list (its path in a folder, its entry name in an archive), added
// at the FILETIME added; nothing when index lies outside the list.
std::optional<Quarlo::View::Bookmark> BookmarkOf(const Quarlo::View::PictureList& list, size_t index,
                                                 int64_t added);

// Puts bookmark at the front, after removing every bookmark of the same location and item (compared
// exactly: Linux names are case-sensitive, so two names that differ in case are two pictures), and drops
// those past kMaxBookmarks.
void PutBookmark(std::vector<Quarlo::View::Bookmark>& bookmarks, Quarlo::View::Bookmark bookmark);

// Removes the first bookmark equal to bookmark (location, item and time) and returns where it was; nothing
// when none is left. The dialog's rows name their bookmark by value, so that a click that arrives after
// another row was removed can never take away a different bookmark.
std::optional<size_t> RemoveBookmark(std::vector<Quarlo::View::Bookmark>& bookmarks,
                                     const Quarlo::View::Bookmark& bookmark);

// What the viewer opens for a bookmark: a path and, inside an archive, the entry to start at.
struct BookmarkTarget {
  std::string path;
  std::string startEntry;
  bool operator==(const BookmarkTarget&) const = default;
};

// A bookmark in a folder opens its picture while that file exists, else the folder at its first picture;
// any other location is opened as an archive at the bookmark's entry (its first picture when the entry is
// gone).
BookmarkTarget TargetOf(const Quarlo::View::Bookmark& bookmark);

// Whether the bookmark's folder or archive is still there: only then can it be opened.
bool LocationExists(const Quarlo::View::Bookmark& bookmark);

// The current time as a FILETIME, the unit bookmarks are stored in.
int64_t FileTimeNow();

}  // namespace App
