// The viewer window opening and closing sources on the headless window: folders, pictures and archives on
// disk decoded by the real cache, the failures told in the message panel or over shown pictures, and pictures
// leaving the open list.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "app/viewer_fixture.h"
#include "app/viewer_window.h"
#include "core/paths.h"
#include "support/recording_canvas.h"
#include "views/list_source.h"
#include "views/notice_bubble.h"
#include "views/picture_view.h"
#include "views/webtoon_view.h"
#include "widget/input/menu_item.h"
#include "widget/list/tile_view.h"
#include "widget/toolkit_language.h"

namespace {

using Quarlo::View::TextId;

// A folder of three pictures opens at index 0. The width of 30 is the size of every picture
// PictureFolder writes; the info panel tests report them as 30 × 40.
TEST_F(MainWindowTest, OpensAFolderAtItsFirstPicture) {
  const std::string pics = PictureFolder(3);
  Start();
  // The ASSERT stops the test if the open fails. The checks below expect the first picture already
  // decoded into exactly one page.
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_EQ(viewer->List().items.size(), 3u);
  EXPECT_EQ(viewer->Current(), 0u);
  ASSERT_EQ(viewer->State().pages.size(), 1u);
  EXPECT_EQ(viewer->State().pages[0]->width, 30);
  // The title joins the shown picture's name and the program name with " - ". With nothing open it
  // is the program name alone, as CloseFileReturnsToTheEmptyState checks.
  EXPECT_EQ(Native().title, "p01.png - QuarloView");
  // The open line records the path, the item count and the zero-based start index. The show line
  // below counts from one, so index 0 is told as "1/3".
  EXPECT_TRUE(Traced("open " + pics + " items=3 start=0"));
  EXPECT_TRUE(Traced("show 1/3 p01.png"));
  // The recent list's front is the path exactly as it was opened.
  EXPECT_EQ(settings.recent.front(), pics);
}

TEST_F(MainWindowTest, OpensAPictureInsideItsFolderAtThatPicture) {
  const std::string pics = PictureFolder(3);
  Start();
  // Opening p02.png, the second of three, starts the list at index 1 in its folder. The show line
  // tells it as 2/3.
  ASSERT_TRUE(OpenAndSettle(pics + "/p02.png"));
  EXPECT_EQ(viewer->Current(), 1u);
  EXPECT_TRUE(Traced("show 2/3 p02.png"));
  // The recent entry is the picture's own path, not its folder.
  EXPECT_EQ(settings.recent.front(), pics + "/p02.png");
}

// Both entries sit under "ch1/" in the zip. The show line names the first entry by its file name
// alone, without that folder.
TEST_F(MainWindowTest, OpensAnArchiveAndNamesEntriesByTheirOwnFileName) {
  const std::string archive = folder.At("book.cbz");
  Quarlo::Test::WriteFileBytes(
      archive,
      Quarlo::Test::BuildZip({Entry("ch1/001.png", Png(20, 30)), Entry("ch1/002.png", Png(20, 30))}).bytes);
  Start();
  ASSERT_TRUE(OpenAndSettle(archive));
  // The list's kind is Archive. The trace tells the position as 1/2, since the archive holds two
  // entries.
  EXPECT_EQ(viewer->List().kind, Quarlo::View::SourceKind::Archive);
  EXPECT_EQ(viewer->State().pages.size(), 1u);
  EXPECT_TRUE(Traced("show 1/2 001.png"));
  EXPECT_EQ(settings.recent.front(), archive);
}

// Five sources that cannot be opened, tried with nothing open. Each shows the message panel with
// CannotOpen formatted with the path's last name, plus a detail chosen per case.
TEST_F(MainWindowTest, FailuresWithNothingOpenGoToTheMessagePanel) {
  folder.AddFolder("empty");
  folder.AddFile("notes/readme.txt", "text");
  folder.AddFile("broken.cbz", "this is no zip archive at all");
  Quarlo::Test::WriteFileBytes(folder.At("texts.zip"),
                               Quarlo::Test::BuildZip({Entry("a.txt", Quarlo::Test::BytesOf("x"))}).bytes);
  struct Case {
    std::string path;
    std::string name;
    std::string detail;
  };
  // Neither the file nor its parent folder "gone" exists on disk.
  const std::string missing = folder.At("gone/nothing.jpg");
  // A folder holding only a text file counts as empty, just like the bare folder. Non-zip bytes
  // under a .cbz name are ArchiveDamaged, while a valid zip with only a text entry is
  // ArchiveEmpty. Only the missing path puts the full path into its detail.
  const Case cases[] = {
      {missing, "nothing.jpg", FormatText(TextId::NotFound, {missing})},
      {folder.At("empty"), "empty", Text(TextId::FolderEmpty)},
      {folder.At("notes"), "notes", Text(TextId::FolderEmpty)},
      {folder.At("broken.cbz"), "broken.cbz", Text(TextId::ArchiveDamaged)},
      {folder.At("texts.zip"), "texts.zip", Text(TextId::ArchiveEmpty)},
  };
  Start();
  for (const Case& c : cases) {
    // Open returns false, and HasList stays false because no list was open before this failure.
    EXPECT_FALSE(viewer->Open(c.path)) << c.path;
    EXPECT_FALSE(viewer->HasList()) << c.path;
    EXPECT_TRUE(viewer->State().messageShown) << c.path;
    EXPECT_EQ(viewer->State().headline, FormatText(TextId::CannotOpen, {c.name})) << c.path;
    EXPECT_EQ(viewer->State().detail, c.detail) << c.path;
    // The trace line joins the headline and the detail with " | ", the same text the panel shows.
    EXPECT_TRUE(Traced("message " + FormatText(TextId::CannotOpen, {c.name}) + " | " + c.detail)) << c.path;
  }
  // Only the missing path is checked for the "open ... failed" line.
  EXPECT_TRUE(Traced("open " + missing + " failed"));
}

// With pictures on screen, a failed open leaves the list, the location and the shown page alone.
// It does not switch to the message panel.
TEST_F(MainWindowTest, AFailedOpenKeepsTheShownPictures) {
  const std::string pics = PictureFolder(2);
  folder.AddFolder("empty");
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // Created only after the folder is open. The test expects exactly two shown dialogs, one for
  // each failed open that follows.
  DialogAnswers answers;
  EXPECT_FALSE(viewer->Open(folder.At("empty")));
  EXPECT_FALSE(viewer->Open(folder.At("missing")));
  EXPECT_EQ(viewer->List().location, pics);
  // The panel stays hidden: the failures are told in dialogs over the pictures instead.
  EXPECT_FALSE(viewer->State().messageShown);
  EXPECT_EQ(viewer->State().pages.size(), 1u);
  // The trace line is still written in the panel's format, even though the panel is not used.
  EXPECT_TRUE(
      Traced("message " + FormatText(TextId::CannotOpen, {"empty"}) + " | " + Text(TextId::FolderEmpty)));
  // Told over the pictures in a message dialog titled with the program's name.
  ASSERT_EQ(answers.shown.size(), 2u);
  EXPECT_EQ(answers.shown[0].title, Text(TextId::ProgramName));
  const std::vector<std::string>& texts = answers.shown[1].texts;
  // The dialog text is the headline and the detail joined by a blank line. For example: CannotOpen
  // with "missing", then "\n\n", then NotFound with the full path.
  const std::string message = FormatText(TextId::CannotOpen, {"missing"}) + "\n\n" +
                              FormatText(TextId::NotFound, {folder.At("missing")});
  EXPECT_NE(std::find(texts.begin(), texts.end(), message), texts.end());
}

TEST_F(MainWindowTest, APictureThatCannotBeDecodedShowsWhy) {
  const std::vector<uint8_t> whole = Png(30, 40);
  // Only the first 60 bytes of a valid 30 × 40 PNG are kept, so the file starts like a PNG but is
  // cut short.
  folder.AddFile("bad/cut.png", std::span<const uint8_t>(whole.data(), 60));
  folder.AddFile("bad/unknown.png", "not a picture");
  Start();
  // The folder still opens, because it has two entries. Decode failures are shown per picture, not
  // for the whole source.
  ASSERT_TRUE(OpenAndSettle(folder.At("bad")));
  EXPECT_TRUE(viewer->State().messageShown);
  EXPECT_EQ(viewer->State().headline, Text(TextId::CannotShow));
  EXPECT_EQ(viewer->State().detail, Text(TextId::Damaged));
  // A picture that failed to decode leaves no page. The panel shows CannotShow with the Damaged
  // detail instead.
  EXPECT_TRUE(viewer->State().pages.empty());
  // The show line carries a "failed" suffix for a picture that could not be decoded.
  EXPECT_TRUE(Traced("show 1/2 cut.png failed"));
  // Next moves to unknown.png, plain text under a .png name. Its detail is NoCodec rather than
  // Damaged.
  viewer->RunCommand(CommandId::Next);
  Settle();
  EXPECT_EQ(viewer->State().detail, Text(TextId::NoCodec));
}

// A large JPEG in a fitted view comes first as a preview, then as the full picture. Whenever the preview
// was on screen, everything shown describes the full picture, and the position is told once.
TEST_F(MainWindowTest, FullPictureFollowsThePreviewWithOneShowLine) {
  // A 2400 × 1600 JPEG, large enough that a fitted view first receives a preview.
  folder.AddFile("big/photo.jpg", Quarlo::Test::EncodeJpeg(Quarlo::Test::RgbaImage::Photo(2400, 1600)));
  Start();
  // Each step paints as the window would, which lays the frame out first: the view has its size.
  auto paint = [this] {
    Quarlo::Widget::Testing::RecordingCanvas canvas;
    Native().Paint(canvas);
  };
  // Painting once before Open lays the frame out, so the view has its size before the first fit is
  // worked out.
  paint();
  ASSERT_TRUE(viewer->Open(folder.At("big")));
  std::vector<double> zooms;  // while each kind of picture was shown
  bool previewShown = false;
  // The loop paints on each step and ends once the first page is no longer a preview.
  Application::Instance().RunUntil([&] {
    paint();
    const auto& pages = viewer->State().pages;
    // Nothing is decoded yet, so the loop keeps running.
    if (pages.empty()) return false;
    // Even while the preview is on screen, the page and rotatedSize report the full picture's 2400
    // × 1600.
    EXPECT_EQ(pages[0]->width, 2400);
    EXPECT_EQ(viewer->State().rotatedSize, (Quarlo::Widget::Size{2400, 1600}));
    // The zoom is recorded only on the first step that shows the preview.
    if (pages[0]->preview && !previewShown) zooms.push_back(viewer->State().zoom);
    previewShown = previewShown || pages[0]->preview;
    return !pages[0]->preview;
  });
  // The full picture's zoom is appended. If no preview was ever seen, zooms holds only this value
  // and the equality below holds trivially.
  zooms.push_back(viewer->State().zoom);
  // Fitting 2400 pixels of width into the window needs a zoom below one half.
  EXPECT_LT(zooms.back(), 0.5);
  EXPECT_EQ(zooms.front(), zooms.back()) << "the full picture took the preview's place at the same zoom";
  const std::vector<std::string> lines = TraceLines();
  // The preview and the full picture together write a single show line.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "show 1/1 photo.jpg"), 1);
  EXPECT_FALSE(viewer->IsWaiting());
  EXPECT_FALSE(viewer->State().messageShown);
}

TEST_F(MainWindowTest, CloseFileReturnsToTheEmptyState) {
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // CloseFile clears the list and the pages and drops the picture name from the title.
  viewer->RunCommand(CommandId::CloseFile);
  EXPECT_FALSE(viewer->HasList());
  EXPECT_TRUE(viewer->State().pages.empty());
  EXPECT_EQ(Native().title, "QuarloView");
}

TEST_F(MainWindowTest, ADeletedPictureLeavesTheListAndTheNextOneIsShown) {
  // With confirmation off, Delete acts without asking first.
  settings.confirmDelete = false;
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics + "/p02.png"));
  viewer->RunCommand(CommandId::Delete);
  Settle();
  EXPECT_TRUE(Traced("command Delete"));
  // The file itself is gone from disk, not just from the list.
  EXPECT_FALSE(Quarlo::View::FileExists(pics + "/p02.png"));
  ASSERT_EQ(viewer->List().items.size(), 2u);
  // After p02 leaves, p03 moves into index 1, so Current stays 1 and the trace tells it as 2/2.
  EXPECT_EQ(viewer->List().items[1].name, "p03.png");
  EXPECT_EQ(viewer->Current(), 1u);
  EXPECT_TRUE(Traced("show 2/2 p03.png"));
  // The last picture going closes the source.
  viewer->GoTo(0);
  Settle();
  viewer->RunCommand(CommandId::Delete);
  Settle();
  viewer->RunCommand(CommandId::Delete);
  Settle();
  EXPECT_FALSE(viewer->HasList());
  EXPECT_EQ(viewer->State().surface, App::SurfaceKind::Welcome);
}

}  // namespace
