// Comic books on the viewer window: a book's ComicInfo.xml choosing its reading direction and the pages that
// stand alone, and folders and archives opening again where they were left.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/viewer_fixture.h"
#include "core/sources/picture_list.h"

namespace {

using Quarlo::View::PageMode;
using Quarlo::View::TextId;

class BooksTest : public MainWindowTest {
 protected:
  // A CBZ of count portrait pages (p1.png, p2.png, ...) and, when comicInfo is not empty, that ComicInfo.xml.
  std::string Cbz(const std::string& name, size_t count, const std::string& comicInfo = {}) {
    std::vector<Quarlo::Test::ZipTestEntry> entries;
    for (size_t i = 1; i <= count; ++i)
      entries.push_back(Entry("p" + std::to_string(i) + ".png", Png(20, 30)));
    if (!comicInfo.empty()) entries.push_back(Entry("ComicInfo.xml", Quarlo::Test::BytesOf(comicInfo)));
    const std::string path = folder.At(name);
    Quarlo::Test::WriteFileBytes(path, Quarlo::Test::BuildZip(entries).bytes);
    return path;
  }

  void Run(CommandId id) {
    viewer->RunCommand(id);
    Settle();
  }

  static size_t CountTraced(const std::string& line) {
    const std::vector<std::string> lines = TraceLines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }

  static std::string LastSpread() {
    const std::vector<std::string> lines = TraceLines();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
      if (line->starts_with("spread ")) return *line;
    }
    return {};
  }
};

constexpr const char* kRightToLeftBook = "<ComicInfo><Manga>YesAndRightToLeft</Manga></ComicInfo>";

// Everything that follows the direction follows the book's: the order of the spread, the arrow keys, the
// side arrows and the chrome's check mark. The next book without a direction of its own follows the
// setting again, and the setting was never touched.
TEST_F(BooksTest, ARightToLeftBookIsReadRightToLeftAndTheNextBookFollowsTheSetting) {
  const std::string manga = Cbz("manga.cbz", 5, kRightToLeftBook);
  const std::string comic = Cbz("comic.cbz", 5);
  settings.pageMode = PageMode::TwoPages;
  // The side arrows take new texts only while they show: pinned bars never hide them.
  settings.pinBars = true;
  Start();
  ASSERT_TRUE(OpenAndSettle(manga));
  EXPECT_EQ(LastSpread(), "spread p1.png");
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Left)));
  Settle();
  EXPECT_EQ(viewer->Current(), 1u) << "Left pages forward in a right-to-left book";
  EXPECT_EQ(LastSpread(), "spread p3.png | p2.png");
  EXPECT_EQ(viewer->State().chrome.leftArrow.name, App::Label(CommandId::Next));
  EXPECT_FALSE(settings.rightToLeft);

  ASSERT_TRUE(OpenAndSettle(comic));
  viewer->GoTo(1);
  Settle();
  EXPECT_EQ(LastSpread(), "spread p2.png | p3.png");
  EXPECT_EQ(viewer->State().chrome.leftArrow.name, App::Label(CommandId::Previous));
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Left)));
  Settle();
  EXPECT_EQ(viewer->Current(), 0u) << "Left pages back in a left-to-right book";
}

TEST_F(BooksTest, WithoutFollowingTheBookTheSettingDecides) {
  const std::string manga = Cbz("manga.cbz", 3, kRightToLeftBook);
  settings.pageMode = PageMode::TwoPages;
  settings.followBookDirection = false;
  Start();
  ASSERT_TRUE(OpenAndSettle(manga));
  viewer->GoTo(1);
  Settle();
  EXPECT_EQ(LastSpread(), "spread p2.png | p3.png");
}

// The RightToLeft command flips what is seen while the book reads in its own direction, and the setting
// with it; the notice tells the direction now seen.
TEST_F(BooksTest, TheRightToLeftCommandFlipsABookThatReadsInItsOwnDirection) {
  const std::string manga = Cbz("manga.cbz", 3, kRightToLeftBook);
  settings.pageMode = PageMode::TwoPages;
  Start();
  ASSERT_TRUE(OpenAndSettle(manga));
  viewer->GoTo(1);
  Settle();
  ASSERT_EQ(LastSpread(), "spread p3.png | p2.png");
  Run(CommandId::RightToLeft);
  EXPECT_EQ(LastSpread(), "spread p2.png | p3.png");
  EXPECT_TRUE(settings.rightToLeft);
  EXPECT_TRUE(Traced("notice " + FormatText(TextId::SettingOff, {App::Label(CommandId::RightToLeft)})));
}

// The book's cover stands alone even with CoverAlone off; its double page stands alone though its picture
// is not wide.
TEST_F(BooksTest, PagesTheBookMarksStandAloneInSpreads) {
  const std::string book = Cbz("book.cbz", 6,
                               "<ComicInfo><Pages><Page Image=\"0\" Type=\"FrontCover\"/>"
                               "<Page Image=\"3\" DoublePage=\"true\"/></Pages></ComicInfo>");
  settings.pageMode = PageMode::TwoPages;
  settings.coverAlone = false;
  Start();
  ASSERT_TRUE(OpenAndSettle(book));
  std::vector<size_t> starts{viewer->Current()};
  for (int i = 0; i < 4; ++i) {
    Run(CommandId::Next);
    starts.push_back(viewer->Current());
  }
  EXPECT_EQ(starts, (std::vector<size_t>{0, 1, 3, 4, 4}));
  EXPECT_EQ(LastSpread(), "spread p5.png | p6.png");
}

TEST_F(BooksTest, TheInfoPanelNamesTheBook) {
  const std::string book = Cbz(
      "book.cbz", 2, "<ComicInfo><Title>Night</Title><Series>Moon</Series><Number>3</Number></ComicInfo>");
  Start();
  ASSERT_TRUE(OpenAndSettle(book));
  Run(CommandId::ShowInfo);
  const std::vector<std::string> lines = InfoLines();
  for (const std::string& row : {Text(TextId::BookTitle) + ": Night", Text(TextId::BookSeries) + ": Moon",
                                 Text(TextId::BookNumber) + ": 3"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << row;
  }
}

// --- Resume reading ---

TEST_F(BooksTest, FoldersAndArchivesOpenAgainWhereTheyWereLeft) {
  const std::string pics = PictureFolder(5);
  const std::string book = Cbz("book.cbz", 5);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->GoTo(3);
  Settle();
  ASSERT_TRUE(OpenAndSettle(book));
  EXPECT_EQ(viewer->Current(), 0u) << "a book never left opens at its first page";
  viewer->GoTo(2);
  Settle();
  // Leaving a source stores the places at once, before the settings' own save.
  const std::vector<Quarlo::View::Bookmark> stored = Settings::Load().places;
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.front().location, pics);
  EXPECT_EQ(stored.front().item, pics + "/p04.png");

  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_EQ(viewer->Current(), 3u);
  EXPECT_TRUE(Traced("show 4/5 p04.png"));
  ASSERT_TRUE(OpenAndSettle(book));
  EXPECT_EQ(viewer->Current(), 2u);

  // A picture named by its path, and an archive entry named as the start, open at themselves.
  ASSERT_TRUE(OpenAndSettle(pics + "/p02.png"));
  EXPECT_EQ(viewer->Current(), 1u);
  ASSERT_TRUE(viewer->Open(book, "p5.png"));
  Settle();
  EXPECT_EQ(viewer->Current(), 4u);
  // Reload keeps the picture on screen.
  viewer->GoTo(1);
  Settle();
  Run(CommandId::Reload);
  EXPECT_EQ(viewer->Current(), 1u);
}

TEST_F(BooksTest, TheFolderBesideOpensWhereItWasLeft) {
  const std::string first = PictureFolder(3, "tree/a");
  PictureFolder(2, "tree/b");
  Start();
  ASSERT_TRUE(OpenAndSettle(first));
  viewer->GoTo(2);
  Settle();
  Run(CommandId::NextFolder);
  ASSERT_EQ(viewer->List().location, folder.At("tree/b"));
  EXPECT_EQ(viewer->Current(), 0u);
  Run(CommandId::PreviousFolder);
  ASSERT_EQ(viewer->List().location, first);
  EXPECT_EQ(viewer->Current(), 2u);
}

TEST_F(BooksTest, APlaceWhosePictureIsGoneOpensAtTheFirstPicture) {
  const std::string pics = PictureFolder(4);
  const std::string other = PictureFolder(2, "other");
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->GoTo(2);
  Settle();
  ASSERT_TRUE(OpenAndSettle(other));
  std::filesystem::remove(pics + "/p03.png");
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_EQ(viewer->Current(), 0u);

  // A place stored with a key the list does not hold (another build's, a hand-edited hive).
  settings.places = {{other, other + "/none.png", 1}};
  ASSERT_TRUE(OpenAndSettle(other));
  EXPECT_EQ(viewer->Current(), 0u);
}

TEST_F(BooksTest, ResumeReadingOffOpensAtTheFirstPictureAndKeepsNoPlace) {
  const std::string pics = PictureFolder(4);
  const std::string other = PictureFolder(2, "other");
  settings.resumeReading = false;
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->GoTo(2);
  Settle();
  ASSERT_TRUE(OpenAndSettle(other));
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_EQ(viewer->Current(), 0u);
  EXPECT_TRUE(settings.places.empty());
}

// A normal close stores where the open source was left, for the next start.
TEST_F(BooksTest, ClosingTheWindowStoresThePlace) {
  const std::string book = Cbz("closing.cbz", 4);
  Start();
  ASSERT_TRUE(OpenAndSettle(book));
  viewer->GoTo(3);
  Settle();
  Native().RequestClose();
  const Settings stored = Settings::Load();
  ASSERT_NE(stored.PlaceOf(book), nullptr);
  EXPECT_EQ(stored.PlaceOf(book)->item, "p4.png");

  // The next start opens the book there.
  viewer.reset();
  settings = stored;
  Start();
  ASSERT_TRUE(OpenAndSettle(book));
  EXPECT_EQ(viewer->Current(), 3u);
}

}  // namespace
