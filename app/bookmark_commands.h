#pragma once
// The two bookmark commands as the controller runs them.

namespace App {

class BookmarkHost;

// Command BookmarkAdd: bookmarks the current picture (an earlier bookmark of it moves to the front with the
// new time), saves the settings and confirms with a notice. Nothing while no picture is open.
void AddBookmark(BookmarkHost& host);

// Command Bookmarks: the bookmark dialog; the settings are saved whatever it returned (its deletions reach
// the hive here), then the bookmark chosen in it, if any, is opened.
void OpenBookmarks(BookmarkHost& host);

}  // namespace App
