// The open book's own reading direction against the RightToLeft setting, the RightToLeft command while a
// book reads in its own direction, and the pages a book marks to stand alone.

#include "app/open_book.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/settings/settings.h"
#include "core/sources/picture_list.h"

namespace App {
namespace {

using Quarlo::View::ComicInfo;
using Quarlo::View::MangaValue;
using Quarlo::View::PictureItem;
using Quarlo::View::PictureList;
using Quarlo::View::Settings;
using Quarlo::View::SortKey;
using Quarlo::View::SourceKind;

// An archive of count pages (p1.png, p2.png, ...) with this ComicInfo, or none.
PictureList Book(size_t count, std::optional<ComicInfo> info) {
  PictureList list;
  list.kind = SourceKind::Archive;
  list.location = "/books/a.cbz";
  for (size_t i = 1; i <= count; ++i)
    list.items.push_back(PictureItem{"p" + std::to_string(i) + ".png", "", i - 1, 0, 0});
  list.comicInfo = std::move(info);
  return list;
}

ComicInfo Manga(MangaValue manga) {
  ComicInfo info;
  info.manga = manga;
  return info;
}

TEST(OpenBookTest, TheBooksDirectionStandsInForTheSettingOnlyWhenItSaysOneAndIsFollowed) {
  struct Case {
    const char* what;
    bool setting, follow;
    std::optional<bool> book;
    bool expected;
  };
  const Case cases[] = {
      {"right-to-left book over a left-to-right setting", false, true, true, true},
      {"right-to-left book, not followed", false, false, true, false},
      {"book without a direction follows the setting", true, true, std::nullopt, true},
      {"book without a direction, left to right", false, true, std::nullopt, false},
      {"left-to-right book over a right-to-left setting", true, true, false, false},
      {"left-to-right book, not followed", true, false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EffectiveRightToLeft(c.setting, c.follow, c.book), c.expected) << c.what;
  }
}

TEST(OpenBookTest, EachOpenedListAsksOnlyWhatItsOwnComicInfoSays) {
  Settings settings;
  OpenBook book;
  EXPECT_FALSE(book.RightToLeft(settings)) << "nothing open";
  book.Opened(Book(3, Manga(MangaValue::YesAndRightToLeft)), false);
  EXPECT_TRUE(book.RightToLeft(settings));
  settings.followBookDirection = false;
  EXPECT_FALSE(book.RightToLeft(settings));
  settings.followBookDirection = true;

  // The next book without ComicInfo, or whose ComicInfo says no direction, follows the setting again.
  book.Opened(Book(3, std::nullopt), false);
  EXPECT_FALSE(book.RightToLeft(settings));
  book.Opened(Book(3, Manga(MangaValue::Yes)), false);
  EXPECT_FALSE(book.RightToLeft(settings));
  settings.rightToLeft = true;
  EXPECT_TRUE(book.RightToLeft(settings));
}

// The user who presses RightToLeft expects the view to flip. The setting flips for every book that has no
// direction of its own; the open book's own direction flips with it for as long as the book stays open
// (Reload keeps it); nothing is written to the book.
TEST(OpenBookTest, TheRightToLeftCommandFlipsWhatIsSeenAndTheSetting) {
  Settings settings;
  OpenBook book;
  const PictureList manga = Book(3, Manga(MangaValue::YesAndRightToLeft));
  book.Opened(manga, false);
  ASSERT_TRUE(book.RightToLeft(settings));

  book.ToggleRightToLeft(settings);
  EXPECT_FALSE(book.RightToLeft(settings)) << "the view flipped";
  EXPECT_TRUE(settings.rightToLeft) << "so did the setting";
  book.Opened(manga, true);
  EXPECT_FALSE(book.RightToLeft(settings)) << "a reload keeps the user's choice";
  book.ToggleRightToLeft(settings);
  EXPECT_TRUE(book.RightToLeft(settings));
  EXPECT_FALSE(settings.rightToLeft);

  book.ToggleRightToLeft(settings);
  book.Opened(manga, false);
  EXPECT_TRUE(book.RightToLeft(settings)) << "opened again, the book reads as it says";
  book.Opened(Book(3, std::nullopt), false);
  EXPECT_TRUE(book.RightToLeft(settings)) << "a book without a direction follows the flipped setting";

  // A book that is not followed only ever sees the setting flip.
  settings = {};
  settings.followBookDirection = false;
  book.Opened(manga, false);
  book.ToggleRightToLeft(settings);
  EXPECT_TRUE(book.RightToLeft(settings));
  settings.followBookDirection = true;
  EXPECT_TRUE(book.RightToLeft(settings)) << "turning following on shows the book's own direction";
}

TEST(OpenBookTest, MarkedPagesStandAloneWhileTheListIsInTheBooksOrder) {
  ComicInfo info;
  info.pages = {{5, false, true}, {0, true, false}, {3, true, true}, {5, true, false}};
  PictureList list = Book(8, info);
  OpenBook book;
  book.Opened(list, false);
  EXPECT_EQ(book.MarkedShape(list, 0), PageShape::Alone);
  EXPECT_EQ(book.MarkedShape(list, 1), PageShape::Plain);
  EXPECT_EQ(book.MarkedShape(list, 3), PageShape::Alone) << "a cover that is also a double page";
  EXPECT_EQ(book.MarkedShape(list, 5), PageShape::Wide) << "the first mark of a page counts";
  EXPECT_EQ(book.MarkedShape(list, 7), PageShape::Plain);
  EXPECT_EQ(book.MarkedShape(list, 100), PageShape::Plain);

  // The marks count pages in name order: sorted any other way, the list's indexes are other pages.
  list.sortKey = SortKey::Size;
  EXPECT_EQ(book.MarkedShape(list, 0), PageShape::Plain);
  list.sortKey = SortKey::Name;
  list.descending = true;
  EXPECT_EQ(book.MarkedShape(list, 0), PageShape::Plain);

  book.Opened(Book(8, std::nullopt), false);
  EXPECT_EQ(book.MarkedShape(Book(8, std::nullopt), 0), PageShape::Plain);
}

}  // namespace
}  // namespace App
