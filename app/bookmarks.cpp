/*
 * Turns a picture-list position into a time-stamped bookmark, edits the settings' bookmark vector
 * in place, and asks the file system what a stored bookmark can still open. The vector edits keep
 * newest first and one entry per location and item, while removal matches whole values, time
 * included.
 */
#include "app/bookmarks.h"

#include <algorithm>
#include <chrono>

#include "core/paths.h"
#include "core/sources/file_time.h"
#include "core/sources/picture_list.h"

namespace App {

using Quarlo::View::Bookmark;

std::optional<Bookmark> BookmarkOf(const Quarlo::View::PictureList& list, size_t index, int64_t added) {
  if (index >= list.items.size()) return std::nullopt;
  return Bookmark{list.location, Quarlo::View::KeyOf(list.items[index]), added};
}

// Erasing before inserting is what moves an earlier bookmark of the same picture to the front
// instead of duplicating it. The cut then drops entries from the end, so the oldest go first.
void PutBookmark(std::vector<Bookmark>& bookmarks, Bookmark bookmark) {
  std::erase_if(bookmarks, [&](const Bookmark& held) {
    return held.location == bookmark.location && held.item == bookmark.item;
  });
  bookmarks.insert(bookmarks.begin(), std::move(bookmark));
  if (bookmarks.size() > Quarlo::View::kMaxBookmarks) bookmarks.resize(Quarlo::View::kMaxBookmarks);
}

std::optional<size_t> RemoveBookmark(std::vector<Bookmark>& bookmarks, const Bookmark& bookmark) {
  const auto found = std::find(bookmarks.begin(), bookmarks.end(), bookmark);
  if (found == bookmarks.end()) return std::nullopt;
  const size_t position = static_cast<size_t>(found - bookmarks.begin());
  bookmarks.erase(found);
  return position;
}

BookmarkTarget TargetOf(const Bookmark& bookmark) {
  // The folder test comes first: a folder keeps its item only while that file exists, and never
  // passes a start entry. Anything else, an archive or a path that no longer exists, is passed
  // with the item as the start entry.
  if (Quarlo::View::FolderExists(bookmark.location)) {
    return {Quarlo::View::FileExists(bookmark.item) ? bookmark.item : bookmark.location, {}};
  }
  return {bookmark.location, bookmark.item};
}

bool LocationExists(const Bookmark& bookmark) {
  return Quarlo::View::FileExists(bookmark.location) || Quarlo::View::FolderExists(bookmark.location);
}

int64_t FileTimeNow() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // Splits the clock into whole seconds and the nanosecond remainder, the two parts
  // FileTimeFromUnix takes; for example, 1.25 s past the epoch gives 1 and 250000000.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds);
  return Quarlo::View::FileTimeFromUnix(seconds.count(), nanoseconds.count());
}

}  // namespace App
