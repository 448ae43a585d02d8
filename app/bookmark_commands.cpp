/*
 * Runs the two bookmark commands against a BookmarkHost. Adding reads the current picture from the
 * host's open list, puts it at the front of the settings record's bookmarks, saves and confirms.
 * Opening hands that same list to the bookmark dialog, saves whatever the dialog left in it, then
 * turns the chosen bookmark into a path and start entry for the host to open.
 */
#include "app/bookmark_commands.h"

#include <optional>

#include "app/bookmark_host.h"
#include "app/bookmarks.h"
#include "app/bookmarks_dialog.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"

namespace App {

void AddBookmark(BookmarkHost& host) {
  std::optional<Quarlo::View::Bookmark> bookmark =
      BookmarkOf(host.OpenList(), host.CurrentIndex(), FileTimeNow());
  if (!bookmark) return;
  PutBookmark(host.SettingsRecord().bookmarks, std::move(*bookmark));
  // Only the settings dialog speaks of a failed save; the list stays edited for this run.
  static_cast<void>(host.SaveSettings());
  host.ShowNotice(Quarlo::View::Text(Quarlo::View::TextId::BookmarkAdded));
}

void OpenBookmarks(BookmarkHost& host) {
  const std::optional<Quarlo::View::Bookmark> chosen =
      ShowBookmarksDialog(host.DialogOwner(), host.SettingsRecord().bookmarks, host.AddBookmarkChordText());
  static_cast<void>(host.SaveSettings());
  if (!chosen) return;
  const BookmarkTarget target = TargetOf(*chosen);
  host.OpenPath(target.path, target.startEntry);
}

}  // namespace App
