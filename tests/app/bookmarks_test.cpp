// The rules of the bookmark list: which picture a bookmark marks, one bookmark per picture, newest first and
// at most 500, and what opening one opens.

#include "app/bookmarks.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/sources/file_time.h"
#include "core/sources/picture_list.h"
#include "support/temp_folder.h"

namespace App {
namespace {

using Quarlo::Test::TempFolder;
using Quarlo::View::Bookmark;
using Quarlo::View::kMaxBookmarks;
using Quarlo::View::PictureItem;
using Quarlo::View::PictureList;
using Quarlo::View::SourceKind;

// Archive items are given an empty path, since an archive bookmark takes the entry's name.
PictureItem Item(const std::string& name, const std::string& path) {
  PictureItem item;
  item.name = name;
  item.path = path;
  return item;
}

PictureList FolderList() {
  PictureList list;
  list.kind = SourceKind::Folder;
  list.location = "/home/me/pics";
  list.items = {Item("a.png", "/home/me/pics/a.png"), Item("b.png", "/home/me/pics/b.png")};
  return list;
}

PictureList ArchiveList() {
  PictureList list;
  list.kind = SourceKind::Archive;
  list.location = "/home/me/book.cbz";
  list.items = {Item("ch1/001.jpg", ""), Item("ch1/002.jpg", "")};
  return list;
}

// The last argument is stored as the time unchanged. In a folder the item is the picture's full
// path; in an archive it is the entry's name.
TEST(BookmarkOf, MarksThePicturesPathInAFolderAndItsEntryInAnArchive) {
  EXPECT_EQ(BookmarkOf(FolderList(), 1, 7), (Bookmark{"/home/me/pics", "/home/me/pics/b.png", 7}));
  EXPECT_EQ(BookmarkOf(ArchiveList(), 1, 7), (Bookmark{"/home/me/book.cbz", "ch1/002.jpg", 7}));
}

// Index 0 in an empty list, or index 2 in a list of two, has no current picture, so no bookmark.
TEST(BookmarkOf, NothingWhenNoPictureIsCurrent) {
  EXPECT_EQ(BookmarkOf(PictureList{}, 0, 7), std::nullopt);
  EXPECT_EQ(BookmarkOf(FolderList(), 2, 7), std::nullopt);
}

// a.png is stored twice. Putting it with time 9 removes both copies and places the new one first,
// while b.png keeps its place.
TEST(PutBookmark, TheSamePictureAgainMovesToTheFrontWithTheNewTime) {
  std::vector<Bookmark> bookmarks{{"/p", "/p/a.png", 1}, {"/p", "/p/b.png", 2}, {"/p", "/p/a.png", 3}};
  PutBookmark(bookmarks, {"/p", "/p/a.png", 9});
  // Every earlier bookmark of it goes, duplicates that were stored before included.
  EXPECT_EQ(bookmarks, (std::vector<Bookmark>{{"/p", "/p/a.png", 9}, {"/p", "/p/b.png", 2}}));
}

// Location and item are compared with case kept, so the three are distinct. Each is put at the
// front, newest first.
TEST(PutBookmark, NamesThatDifferOnlyInCaseAreTwoPictures) {
  std::vector<Bookmark> bookmarks{{"/p", "/p/a.png", 1}};
  PutBookmark(bookmarks, {"/p", "/p/A.png", 2});
  PutBookmark(bookmarks, {"/P", "/P/a.png", 3});
  EXPECT_EQ(bookmarks,
            (std::vector<Bookmark>{{"/P", "/P/a.png", 3}, {"/p", "/p/A.png", 2}, {"/p", "/p/a.png", 1}}));
}

TEST(PutBookmark, TheOneAfterTheLimitPushesTheOldestOut) {
  std::vector<Bookmark> bookmarks;
  for (size_t i = 0; i < kMaxBookmarks; ++i) {
    PutBookmark(bookmarks, {"/p", "/p/" + std::to_string(i) + ".png", static_cast<int64_t>(i)});
  }
  ASSERT_EQ(bookmarks.size(), kMaxBookmarks);
  EXPECT_EQ(bookmarks.back().item, "/p/0.png");
  PutBookmark(bookmarks, {"/p", "/p/new.png", 1000});
  EXPECT_EQ(bookmarks.size(), kMaxBookmarks);
  EXPECT_EQ(bookmarks.front().item, "/p/new.png");
  EXPECT_EQ(bookmarks.back().item, "/p/1.png");
  // Re-adding one that is held keeps the count and loses nothing else.
  PutBookmark(bookmarks, {"/p", "/p/1.png", 1001});
  EXPECT_EQ(bookmarks.size(), kMaxBookmarks);
  EXPECT_EQ(bookmarks.back().item, "/p/2.png");
}

// Only an equal bookmark, time included, is removed. The result is the index it had, 1 for b.png.
TEST(RemoveBookmark, RemovesTheEqualOneAndSaysWhereItWas) {
  std::vector<Bookmark> bookmarks{{"/p", "/p/a.png", 1}, {"/p", "/p/b.png", 2}};
  EXPECT_EQ(RemoveBookmark(bookmarks, {"/p", "/p/b.png", 2}), 1u);
  // Gone already, or another time: nothing else is taken in its place.
  EXPECT_EQ(RemoveBookmark(bookmarks, {"/p", "/p/b.png", 2}), std::nullopt);
  EXPECT_EQ(RemoveBookmark(bookmarks, {"/p", "/p/a.png", 5}), std::nullopt);
  EXPECT_EQ(bookmarks, (std::vector<Bookmark>{{"/p", "/p/a.png", 1}}));
}

// A folder bookmark opens its picture when the file exists, and the folder otherwise, both with no
// start entry. An archive bookmark always opens the archive at its entry, whether or not the
// archive exists. LocationExists checks only the location, which may be a folder or a file.
TEST(TargetOf, OpensThePictureItsFolderOrTheArchiveAtItsEntry) {
  TempFolder folder;
  const std::string picture = folder.AddFile("pics/a.png");
  const std::string pics = folder.At("pics");
  const std::string archive = folder.AddFile("book.cbz");
  struct Case {
    const char* what;
    Bookmark bookmark;
    BookmarkTarget target;
  };
  const Case cases[] = {
      {"picture in its folder", {pics, picture, 1}, {picture, ""}},
      {"picture gone: the folder", {pics, pics + "/gone.png", 1}, {pics, ""}},
      {"archive entry", {archive, "ch1/002.jpg", 1}, {archive, "ch1/002.jpg"}},
      {"archive gone: left to the open to report",
       {folder.At("gone.cbz"), "x.jpg", 1},
       {folder.At("gone.cbz"), "x.jpg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TargetOf(c.bookmark), c.target) << c.what;
  EXPECT_TRUE(LocationExists({pics, picture, 1}));
  EXPECT_TRUE(LocationExists({archive, "x", 1}));
  EXPECT_FALSE(LocationExists({folder.At("gone"), "x", 1}));
}

// std::time truncates to whole seconds, so the lower bound uses the second before the call and the
// upper bound adds one second.
TEST(FileTimeNow, IsTheClockInFileTimeUnits) {
  const int64_t before = Quarlo::View::FileTimeFromUnix(std::time(nullptr), 0);
  const int64_t now = FileTimeNow();
  const int64_t after = Quarlo::View::FileTimeFromUnix(std::time(nullptr) + 1, 0);
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

}  // namespace
}  // namespace App
