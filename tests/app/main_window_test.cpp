// The viewer window controller on the headless window and loop: real folders, archives and pictures on
// disk, decoded by the real cache, observed through the controller's state, the views, the headless
// window and the trace lines.

#include "app/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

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

TEST_F(MainWindowTest, OpensAFolderAtItsFirstPicture) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_EQ(viewer->List().items.size(), 3u);
  EXPECT_EQ(viewer->Current(), 0u);
  ASSERT_EQ(viewer->State().pages.size(), 1u);
  EXPECT_EQ(viewer->State().pages[0]->width, 30);
  EXPECT_EQ(Native().title, "p01.png - QuarloView");
  EXPECT_TRUE(Traced("open " + pics + " items=3 start=0"));
  EXPECT_TRUE(Traced("show 1/3 p01.png"));
  EXPECT_EQ(settings.recent.front(), pics);
}

TEST_F(MainWindowTest, OpensAPictureInsideItsFolderAtThatPicture) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics + "/p02.png"));
  EXPECT_EQ(viewer->Current(), 1u);
  EXPECT_TRUE(Traced("show 2/3 p02.png"));
  EXPECT_EQ(settings.recent.front(), pics + "/p02.png");
}

TEST_F(MainWindowTest, OpensAnArchiveAndNamesEntriesByTheirOwnFileName) {
  const std::string archive = folder.At("book.cbz");
  Quarlo::Test::WriteFileBytes(
      archive,
      Quarlo::Test::BuildZip({Entry("ch1/001.png", Png(20, 30)), Entry("ch1/002.png", Png(20, 30))}).bytes);
  Start();
  ASSERT_TRUE(OpenAndSettle(archive));
  EXPECT_EQ(viewer->List().kind, Quarlo::View::SourceKind::Archive);
  EXPECT_EQ(viewer->State().pages.size(), 1u);
  EXPECT_TRUE(Traced("show 1/2 001.png"));
  EXPECT_EQ(settings.recent.front(), archive);
}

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
  const std::string missing = folder.At("gone/nothing.jpg");
  // The same five failures as the cases in the open tests. The detail is the formatted text 16
  // with the full path only for the missing file, and a fixed text for the others.
  const Case cases[] = {
      {missing, "nothing.jpg", FormatText(16, {missing})},
      {folder.At("empty"), "empty", Text(19)},
      {folder.At("notes"), "notes", Text(19)},
      {folder.At("broken.cbz"), "broken.cbz", Text(17)},
      {folder.At("texts.zip"), "texts.zip", Text(20)},
  };
  Start();
  for (const Case& c : cases) {
    // With nothing open before, each failure leaves HasList false and the message panel shown.
    EXPECT_FALSE(viewer->Open(c.path)) << c.path;
    EXPECT_FALSE(viewer->HasList()) << c.path;
    EXPECT_TRUE(viewer->State().messageShown) << c.path;
    EXPECT_EQ(viewer->State().headline, FormatText(15, {c.name})) << c.path;
    EXPECT_EQ(viewer->State().detail, c.detail) << c.path;
    // The headline and detail are traced joined by " | ", the same strings the panel holds.
    EXPECT_TRUE(Traced("message " + FormatText(15, {c.name}) + " | " + c.detail)) << c.path;
  }
  // Only the missing path is checked for the failed open line.
  EXPECT_TRUE(Traced("open " + missing + " failed"));
}

TEST_F(MainWindowTest, AFailedOpenKeepsTheShownPictures) {
  const std::string pics = PictureFolder(2);
  folder.AddFolder("empty");
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // Created once the pictures show. Exactly two dialogs are expected, one per failed open below.
  DialogAnswers answers;
  EXPECT_FALSE(viewer->Open(folder.At("empty")));
  EXPECT_FALSE(viewer->Open(folder.At("missing")));
  EXPECT_EQ(viewer->List().location, pics);
  // The panel stays hidden while the earlier list is kept; the failures go to dialogs.
  EXPECT_FALSE(viewer->State().messageShown);
  EXPECT_EQ(viewer->State().pages.size(), 1u);
  EXPECT_TRUE(Traced("message " + FormatText(15, {"empty"}) + " | " + Text(19)));
  // Told over the pictures in a message dialog titled with the program's name.
  ASSERT_EQ(answers.shown.size(), 2u);
  EXPECT_EQ(answers.shown[0].title, Text(0));
  const std::vector<std::string>& texts = answers.shown[1].texts;
  // In the second dialog, the headline and detail are joined by a blank line.
  const std::string message = FormatText(15, {"missing"}) + "\n\n" + FormatText(16, {folder.At("missing")});
  EXPECT_NE(std::find(texts.begin(), texts.end(), message), texts.end());
}

TEST_F(MainWindowTest, APictureThatCannotBeDecodedShowsWhy) {
  const std::vector<uint8_t> whole = Png(30, 40);
  // A PNG cut to its first 60 bytes sits next to a text file under a .png name.
  folder.AddFile("bad/cut.png", std::span<const uint8_t>(whole.data(), 60));
  folder.AddFile("bad/unknown.png", "not a picture");
  Start();
  // The folder opens even though neither of its entries decodes.
  ASSERT_TRUE(OpenAndSettle(folder.At("bad")));
  EXPECT_TRUE(viewer->State().messageShown);
  EXPECT_EQ(viewer->State().headline, Text(21));
  EXPECT_EQ(viewer->State().detail, Text(24));
  EXPECT_TRUE(viewer->State().pages.empty());
  EXPECT_TRUE(Traced("show 1/2 cut.png failed"));
  // Next reaches the text file, whose detail differs from the cut file's.
  viewer->RunCommand(CommandId::Next);
  Settle();
  EXPECT_EQ(viewer->State().detail, Text(23));
}

// A large JPEG in a fitted view comes first as a preview, then as the full picture. Whenever the preview
// was on screen, everything shown describes the full picture, and the position is told once.
TEST_F(MainWindowTest, FullPictureFollowsThePreviewWithOneShowLine) {
  folder.AddFile("big/photo.jpg", Quarlo::Test::EncodeJpeg(Quarlo::Test::RgbaImage::Photo(2400, 1600)));
  Start();
  // Each step paints as the window would, which lays the frame out first: the view has its size.
  auto paint = [this] {
    Quarlo::Widget::Testing::RecordingCanvas canvas;
    Native().Paint(canvas);
  };
  // The first paint sizes the view before Open, so the fit zoom is computed against real bounds.
  paint();
  ASSERT_TRUE(viewer->Open(folder.At("big")));
  std::vector<double> zooms;  // while each kind of picture was shown
  bool previewShown = false;
  // Each step paints, then stops once the page is no longer a preview. Meanwhile the size must
  // already describe the full picture.
  Application::Instance().RunUntil([&] {
    paint();
    const auto& pages = viewer->State().pages;
    if (pages.empty()) return false;
    EXPECT_EQ(pages[0]->width, 2400);
    EXPECT_EQ(viewer->State().rotatedSize, (Quarlo::Widget::Size{2400, 1600}));
    // Only the first preview step's zoom is kept, to compare with the final one.
    if (pages[0]->preview && !previewShown) zooms.push_back(viewer->State().zoom);
    previewShown = previewShown || pages[0]->preview;
    return !pages[0]->preview;
  });
  zooms.push_back(viewer->State().zoom);
  EXPECT_LT(zooms.back(), 0.5);
  // If the full picture had been fitted anew, the zoom would differ from the preview's.
  EXPECT_EQ(zooms.front(), zooms.back()) << "the full picture took the preview's place at the same zoom";
  const std::vector<std::string> lines = TraceLines();
  // Both decodes together must yield one show line.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "show 1/1 photo.jpg"), 1);
  EXPECT_FALSE(viewer->IsWaiting());
  EXPECT_FALSE(viewer->State().messageShown);
}

TEST_F(MainWindowTest, GoToClampsAndLandsOnTheStartOfASpread) {
  // Six portrait pictures with the cover alone: spreads start at 0, 1, 3 and 5.
  const std::string pics = PictureFolder(6);
  settings.pageMode = Quarlo::View::PageMode::TwoPages;
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // Each pair is a target and where GoTo lands. Index 4 lands on 3, the start of the spread 3–4,
  // and 2 lands on 1. 99 clamps to the last index 5, itself a spread start.
  const std::pair<size_t, size_t> jumps[] = {{5, 5}, {4, 3}, {2, 1}, {0, 0}, {99, 5}};
  for (const auto& [to, landed] : jumps) {
    viewer->GoTo(to);
    Settle();
    EXPECT_EQ(viewer->Current(), landed) << "GoTo " << to;
  }
  // Index 3 starts a two-page spread, traced as position 4/6 with p04.png, the spread's first
  // picture.
  viewer->GoTo(3);
  Settle();
  EXPECT_EQ(viewer->State().pages.size(), 2u);
  EXPECT_TRUE(Traced("show 4/6 p04.png"));
}

TEST_F(MainWindowTest, PagingStopsAtEitherEndWithANotice) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // At index 0 Previous stays put and only traces a notice, so no Settle is needed.
  viewer->RunCommand(CommandId::Previous);
  EXPECT_EQ(viewer->Current(), 0u);
  EXPECT_TRUE(Traced("notice " + Text(43)));
  viewer->RunCommand(CommandId::Last);
  Settle();
  // At the last index Next stays at 2 and traces a different notice. The command line is traced
  // even though nothing moved.
  viewer->RunCommand(CommandId::Next);
  EXPECT_EQ(viewer->Current(), 2u);
  EXPECT_TRUE(Traced("notice " + Text(44)));
  EXPECT_TRUE(Traced("command Next"));
}

TEST_F(MainWindowTest, JumpsOfTenClampToTheList) {
  const std::string pics = PictureFolder(12);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // Twelve pictures, indices 0 to 11. +10 gives 10, a second +10 clamps to 11, then −10 gives 1
  // and another −10 clamps to 0.
  const std::pair<CommandId, size_t> steps[] = {
      {CommandId::Forward10, 10}, {CommandId::Forward10, 11}, {CommandId::Back10, 1}, {CommandId::Back10, 0}};
  for (const auto& [command, expected] : steps) {
    viewer->RunCommand(command);
    Settle();
    EXPECT_EQ(viewer->Current(), expected);
  }
  // Clamped jumps trace no end notice, unlike Next at the last picture.
  EXPECT_FALSE(Traced("notice " + Text(44)));
}

TEST_F(MainWindowTest, KeysRunTheirChordsAndUpDownScroll) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // Right pages forward one and End goes to the last index 2.
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Right)));
  Settle();
  EXPECT_EQ(viewer->Current(), 1u);
  EXPECT_TRUE(Native().KeyDown(Key(Vk::End)));
  Settle();
  EXPECT_EQ(viewer->Current(), 2u);
  // Up and Down are the view's, never the key map's, while a list is open.
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Down)));
  EXPECT_EQ(viewer->Current(), 2u);
  // KeyDown returns false for a key with no chord bound.
  EXPECT_FALSE(Native().KeyDown(Key(Vk::F1 + 11)));
}

TEST_F(MainWindowTest, SideButtonsPageBackAndForward) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // A side button acts on release; the press alone moves nothing.
  Native().Press({50, 50}, PointerButton::Forward);
  EXPECT_EQ(viewer->Current(), 0u) << "the press alone does nothing";
  Native().Release({50, 50}, PointerButton::Forward);
  Settle();
  EXPECT_EQ(viewer->Current(), 1u);
  Native().Press({50, 50}, PointerButton::Back);
  Native().Release({50, 50}, PointerButton::Back);
  Settle();
  EXPECT_EQ(viewer->Current(), 0u);
}

TEST_F(MainWindowTest, EscLeavesFullScreenFirstThenCloses) {
  Start();
  viewer->RunCommand(CommandId::Fullscreen);
  EXPECT_TRUE(Native().fullScreen);
  EXPECT_TRUE(Traced("fullscreen on"));
  // The first Escape only leaves full screen, and the window still exists.
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Escape)));
  EXPECT_FALSE(Native().fullScreen);
  EXPECT_TRUE(Traced("fullscreen off"));
  EXPECT_TRUE(Native().exists);
  // The second Escape closes the window, counts one quit and traces "closed".
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Escape)));
  EXPECT_FALSE(Native().exists);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(Traced("closed"));
}

TEST_F(MainWindowTest, EscDoesNothingMoreWhenItDoesNotClose) {
  // With escCloses off, Escape is still reported handled but the window stays and no quit is
  // counted.
  settings.escCloses = false;
  Start();
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Escape)));
  EXPECT_TRUE(Native().exists);
  EXPECT_EQ(quits, 0);
}

TEST_F(MainWindowTest, ClosingInFullScreenRecordsThePlacementFromBefore) {
  Start();
  viewer->Show();
  viewer->Window()->MoveTo({120, 80});
  viewer->Window()->ResizeClient({900, 600});
  viewer->RunCommand(CommandId::Fullscreen);
  // The ASSERT confirms full screen really changed the bounds, so the saved 900 below must come
  // from before.
  ASSERT_NE(Native().bounds.width, 900);
  viewer->RunCommand(CommandId::Exit);
  EXPECT_FALSE(Native().exists);
  // Settings::Load reads back what the close wrote: the windowed placement 120, 80, 900 × 600, not
  // maximized.
  const Settings saved = Settings::Load();
  EXPECT_TRUE(saved.hasWindow);
  EXPECT_EQ(saved.windowX, 120);
  EXPECT_EQ(saved.windowY, 80);
  EXPECT_EQ(saved.windowWidth, 900);
  EXPECT_EQ(saved.windowHeight, 600);
  EXPECT_FALSE(saved.windowMaximized);
}

TEST_F(MainWindowTest, ShowRestoresTheSavedPlacementWhenAMonitorShowsIt) {
  struct Case {
    Rect saved;
    bool restored;
  };
  // Each case is a saved rect and whether Show should apply it. 800 × 500 at 200,100 is restored.
  // A 150-wide rect and one at −5000,−5000 are not.
  const Case cases[] = {
      {{200, 100, 800, 500}, true}, {{200, 100, 150, 500}, false}, {{-5000, -5000, 800, 500}, false}};
  for (const Case& c : cases) {
    settings.hasWindow = true;
    settings.windowX = static_cast<int>(c.saved.x);
    settings.windowY = static_cast<int>(c.saved.y);
    settings.windowWidth = static_cast<int>(c.saved.width);
    settings.windowHeight = static_cast<int>(c.saved.height);
    Start();
    viewer->Show();
    EXPECT_TRUE(Native().visible);
    // Only x and width are compared to decide whether the saved rect was used.
    EXPECT_EQ(Native().bounds.x == c.saved.x && Native().bounds.width == c.saved.width, c.restored)
        << c.saved.x << "," << c.saved.width;
  }
}

TEST_F(MainWindowTest, CloseStoresTheKeyMapAndTheSettings) {
  // "Next" is bound to the chord string "0:78", which the N key below reaches.
  settings.keys = {{"Next", "0:78"}};
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_TRUE(Native().KeyDown(Key('N')));
  Settle();
  EXPECT_EQ(viewer->Current(), 1u);
  // Clearing the in-memory keys shows that the close writes the key map back into settings itself.
  settings.keys.clear();
  Native().RequestClose();
  EXPECT_EQ(settings.keys, (std::map<std::string, std::string>{{"Next", "0:78"}}));
  // What Load reads from storage matches both the key map and the recent list's front.
  EXPECT_EQ(Settings::Load().keys, settings.keys);
  EXPECT_EQ(Settings::Load().recent.front(), pics);
}

TEST_F(MainWindowTest, CloseFileReturnsToTheEmptyState) {
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // CloseFile leaves no list and no pages; the title falls back to the program name.
  viewer->RunCommand(CommandId::CloseFile);
  EXPECT_FALSE(viewer->HasList());
  EXPECT_TRUE(viewer->State().pages.empty());
  EXPECT_EQ(Native().title, "QuarloView");
}

TEST_F(MainWindowTest, ShowInfoNeedsAPictureList) {
  Start();
  // Without a list, ShowInfo leaves infoShown false, the panel off screen, and traces "info
  // hidden".
  viewer->RunCommand(CommandId::ShowInfo);
  EXPECT_FALSE(viewer->State().infoShown);
  EXPECT_FALSE(InfoPanelOnScreen());
  EXPECT_TRUE(Traced("info hidden"));
}

TEST_F(MainWindowTest, ShowInfoTogglesThePanelAndItFollowsTheShownPicture) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_FALSE(InfoPanelOnScreen());
  viewer->RunCommand(CommandId::ShowInfo);
  EXPECT_TRUE(viewer->State().infoShown);
  EXPECT_TRUE(InfoPanelOnScreen());
  EXPECT_TRUE(Traced("info shown"));
  // The rows read file name, location, then dimensions. PictureFolder pictures measure 30 × 40.
  std::vector<std::string> lines = InfoLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "File name: p01.png");
  EXPECT_EQ(lines[1], "Location: " + pics);
  EXPECT_EQ(lines[2], "Dimensions: 30 × 40 pixels");
  EXPECT_TRUE(Traced("info 1/3 p01.png"));

  // Paging to p02 refreshes the rows and traces the info line for 2/3.
  viewer->RunCommand(CommandId::Next);
  Settle();
  lines = InfoLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "File name: p02.png");
  EXPECT_TRUE(Traced("info 2/3 p02.png"));

  // A second ShowInfo toggles the panel off.
  viewer->RunCommand(CommandId::ShowInfo);
  EXPECT_FALSE(viewer->State().infoShown);
  EXPECT_FALSE(InfoPanelOnScreen());
  // Hidden rows keep their content.
  EXPECT_EQ(InfoLines()[0], "File name: p02.png");
}

TEST_F(MainWindowTest, TheCloseButtonSwitchesTheInfoPanelOff) {
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ShowInfo);
  Quarlo::Widget::Input::Button& close = viewer->InfoControls().CloseButton();
  // The close button's tooltip and its accessible name use the same text.
  EXPECT_EQ(close.toolTip, Text(64));
  EXPECT_EQ(close.AccessibleName(), Text(64));
  close.Click();
  EXPECT_FALSE(viewer->State().infoShown);
  EXPECT_FALSE(InfoPanelOnScreen());
}

TEST_F(MainWindowTest, TheInfoPanelWaitsOutAClosedListAndComesBackWithTheNext) {
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ShowInfo);
  // CloseFile keeps infoShown set but takes the panel off screen, so it comes back with the next
  // list.
  viewer->RunCommand(CommandId::CloseFile);
  EXPECT_TRUE(viewer->State().infoShown);
  EXPECT_FALSE(InfoPanelOnScreen());
  // The rows of a picture not decoded yet name it at once; the rest follow when it is decoded.
  ASSERT_TRUE(viewer->Open(pics + "/p02.png"));
  EXPECT_TRUE(InfoPanelOnScreen());
  ASSERT_FALSE(InfoLines().empty());
  EXPECT_EQ(InfoLines()[0], "File name: p02.png");
  Settle();
  ASSERT_GE(InfoLines().size(), 3u);
  EXPECT_EQ(InfoLines()[2], "Dimensions: 30 × 40 pixels");
}

TEST_F(MainWindowTest, InTheWebtoonLayoutTheInfoPanelFollowsGoToAndDecodedPictures) {
  const std::string pics = PictureFolder(12);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // The strip layout; the info panel is switched on after it.
  viewer->RunCommand(CommandId::Webtoon);
  viewer->RunCommand(CommandId::ShowInfo);
  // Far from the first pictures, so that the cache decodes it only after GoTo asked for it.
  viewer->GoTo(10);
  ASSERT_FALSE(InfoLines().empty());
  EXPECT_EQ(InfoLines()[0], "File name: p11.png");
  const std::string dimensions = "Dimensions: 30 × 40 pixels";
  // Decoding runs in the loop, so the test waits until the dimensions row fills in.
  Application::Instance().RunUntil([&] { return InfoLines().size() > 2 && InfoLines()[2] == dimensions; });
  EXPECT_TRUE(Traced("info 11/12 p11.png"));
}

TEST_F(MainWindowTest, InTwoPagesTheInfoPanelDescribesTheFirstPictureOfTheSpread) {
  // Six portrait pictures with the cover alone: spreads start at 0, 1, 3 and 5.
  const std::string pics = PictureFolder(6);
  settings.pageMode = Quarlo::View::PageMode::TwoPages;
  // Right-to-left reading does not change which picture the panel describes.
  settings.rightToLeft = true;
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ShowInfo);
  // GoTo 4 lands on the spread 3–4, and the panel names p04.png, index 3, the spread's first
  // picture.
  viewer->GoTo(4);
  Settle();
  ASSERT_EQ(viewer->State().pages.size(), 2u);
  ASSERT_FALSE(InfoLines().empty());
  EXPECT_EQ(InfoLines()[0], "File name: p04.png");
}

TEST_F(MainWindowTest, TheInfoPanelIsBuiltAgainWithTheFrame) {
  const std::string pics = PictureFolder(1);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ShowInfo);
  Quarlo::View::SetKoreanStrings(true);
  // Rebuild runs while the Korean strings are in force. They are switched back before the check,
  // so a Korean row label proves the panel was built during Rebuild.
  viewer->Rebuild();
  Settle();
  Quarlo::View::SetKoreanStrings(false);
  EXPECT_TRUE(InfoPanelOnScreen());
  ASSERT_FALSE(InfoLines().empty());
  EXPECT_EQ(InfoLines()[0], Quarlo::View::TextIn(66, true) + ": p01.png");
}

// The frame takes its texts as it is built: the language its settings choose must be in force by then, not
// the one that came before.
TEST_F(MainWindowTest, TheProgramBuildsItsFrameInTheLanguageOfItsSettings) {
  // The saved language is the opposite of the strings in force when Program is built. The frame's
  // accessible name must still follow the settings.
  for (const bool korean : {false, true}) {
    settings.language = korean ? Quarlo::View::LanguageChoice::Korean : Quarlo::View::LanguageChoice::English;
    ASSERT_TRUE(settings.Save());
    Quarlo::View::SetKoreanStrings(!korean);
    App::Program program;
    EXPECT_EQ(program.Window().InfoControls().AccessibleName(), Quarlo::View::TextIn(65, korean)) << korean;
  }
  // Both the strings and the toolkit language are reset so that later tests start in English.
  Quarlo::View::SetKoreanStrings(false);
  Quarlo::Widget::SetToolkitLanguage(Quarlo::Widget::ToolkitLanguageId::English);
}

TEST_F(MainWindowTest, ADeletedPictureLeavesTheListAndTheNextOneIsShown) {
  settings.confirmDelete = false;
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics + "/p02.png"));
  // Delete with confirmation off removes p02 from disk and from the list. p03 then takes index 1.
  viewer->RunCommand(CommandId::Delete);
  Settle();
  EXPECT_TRUE(Traced("command Delete"));
  EXPECT_FALSE(Quarlo::View::FileExists(pics + "/p02.png"));
  ASSERT_EQ(viewer->List().items.size(), 2u);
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
  EXPECT_EQ(viewer->State().surface, App::Surface::Welcome);
}

TEST_F(MainWindowTest, ViewCommandsChangeTheViewAndTellWithNotices) {
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // ZoomOriginal sets ActualSize both in the settings and in the state.
  viewer->RunCommand(CommandId::ZoomOriginal);
  EXPECT_EQ(settings.fitMode, Quarlo::View::FitMode::ActualSize);
  EXPECT_EQ(viewer->State().fitMode, Quarlo::View::FitMode::ActualSize);
  EXPECT_EQ(viewer->State().chrome.notice, Text(308));
  // From actual size, ZoomIn goes above 1.0. The notice shows the zoom as the percent ZoomPercent
  // gives.
  viewer->RunCommand(CommandId::ZoomIn);
  EXPECT_GT(viewer->State().zoom, 1.0);
  EXPECT_EQ(viewer->State().chrome.notice,
            FormatText(30, {std::to_string(App::ZoomPercent(viewer->State().zoom))}));
  viewer->RunCommand(CommandId::AlwaysOnTop);
  EXPECT_TRUE(Native().topmost);
  EXPECT_EQ(viewer->State().chrome.notice, FormatText(41, {Text(324)}));
  // A quarter turn swaps 30 × 40, so the rotated width becomes 40.
  viewer->RunCommand(CommandId::RotateRight);
  EXPECT_EQ(viewer->State().rotatedSize.width, 40);
  // With notices off, ZoomLock still takes effect but writes no notice. The AlwaysOnTop notice
  // stays.
  settings.notices = false;
  viewer->RunCommand(CommandId::ZoomLock);
  EXPECT_TRUE(settings.zoomLock);
  EXPECT_EQ(viewer->State().chrome.notice, FormatText(41, {Text(324)}));
}

TEST_F(MainWindowTest, TheNoticeHidesAfterItsTime) {
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // Previous at the first picture raises a notice.
  viewer->RunCommand(CommandId::Previous);
  EXPECT_TRUE(viewer->State().chrome.noticeShown);
  // Advancing the clock 0.1 past kNoticeSeconds hides it.
  Quarlo::Widget::Testing::AdvanceHeadlessClock(App::kNoticeSeconds + 0.1);
  EXPECT_FALSE(viewer->State().chrome.noticeShown);
}

TEST_F(MainWindowTest, WebtoonLayoutShowsTheStripAndPagesByScrolling) {
  const std::string pics = PictureFolder(4);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // Webtoon is stored in the settings' pageMode and switches the surface to the strip.
  viewer->RunCommand(CommandId::Webtoon);
  EXPECT_EQ(settings.pageMode, Quarlo::View::PageMode::Webtoon);
  EXPECT_TRUE((viewer->State().surface == App::Surface::Strip));
  EXPECT_FALSE((viewer->State().surface == App::Surface::Pictures));
  // SinglePage returns to the pictures surface with one page.
  viewer->RunCommand(CommandId::SinglePage);
  Settle();
  EXPECT_TRUE((viewer->State().surface == App::Surface::Pictures));
  EXPECT_EQ(viewer->State().pages.size(), 1u);
}

// --- The image list ---

// The window point at the centre of a tile of the image list.
Quarlo::Widget::Point TileCentre(const MainWindow& viewer, int64_t index) {
  // Takes the first tile view in the window tree, then maps its tile's middle point to window
  // coordinates for pointer events.
  const auto& view = *FindInTree<Quarlo::Widget::List::TileView>(viewer.Window()->Root());
  const Rect tile = view.TileRect(index);
  return view.LocalToWindow({tile.x + tile.width / 2, tile.y + tile.height / 2});
}

TEST_F(MainWindowTest, ShowListNeedsAnOpenList) {
  Start();
  // Without a list, ShowList changes nothing and traces no "list shown".
  viewer->RunCommand(CommandId::ShowList);
  EXPECT_FALSE(viewer->State().listShown);
  EXPECT_FALSE((viewer->State().surface == App::Surface::ImageList));
  EXPECT_FALSE(Traced("list shown"));
}

TEST_F(MainWindowTest, ShowListSelectsAndCentresTheCurrentTileAndTakesTheKeys) {
  const std::string pics = PictureFolder(30);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics + "/p17.png"));
  // At 700 × 500 the grid shows three columns and three rows.
  Native().Resize({700, 500});                    // three columns, three rows in view
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Enter)));  // Enter runs ShowList while the list is hidden
  ASSERT_TRUE(viewer->State().listShown);
  EXPECT_TRUE(Traced("list shown"));
  const auto& view = *FindInTree<Quarlo::Widget::List::TileView>(viewer->Window()->Root());
  EXPECT_TRUE(view.IsVisible());
  EXPECT_FALSE((viewer->State().surface == App::Surface::Pictures));
  EXPECT_TRUE(view.IsFocused());
  // p17 is index 16. The selection holds the half-open range 16 to 17, that one tile.
  EXPECT_EQ(view.selection.Ranges(), (std::vector<Quarlo::Widget::Models::IndexRange>{{16, 17}}));
  // Row 5 of the three-column grid sits in the middle of the list.
  const Rect row = view.TileRect(16);
  // Index 16 sits in row 5 of three columns (16 / 3 = 5), scrolled so its middle is within one
  // pixel of the view's middle.
  EXPECT_NEAR(row.y + row.height / 2, view.ActualSize().height / 2, 1);

  // Navigation keys and Enter now go to the list, not to the pictures.
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Left)));
  // Left moves the selection to 15 and Up moves three back to 12. Current stays 16 until Enter
  // picks the tile.
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Up)));
  EXPECT_EQ(viewer->Current(), 16u);
  // Enter hides the list and shows index 12, traced as 13/30 p13.png.
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Enter)));
  Settle();
  EXPECT_FALSE(viewer->State().listShown);
  EXPECT_EQ(viewer->Current(), 12u);
  EXPECT_TRUE(Traced("list hidden"));
  EXPECT_TRUE(Traced("show 13/30 p13.png"));
  EXPECT_TRUE((viewer->State().surface == App::Surface::Pictures));
}

TEST_F(MainWindowTest, DoubleClickOnATileShowsThatPictureAndEscHidesTheList) {
  const std::string pics = PictureFolder(30);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ShowList);
  // A press with count 1 then one with count 2 on the same tile form the double click.
  Native().Press(TileCentre(*viewer, 2), PointerButton::Left, 1);
  Native().Release(TileCentre(*viewer, 2));
  Native().Press(TileCentre(*viewer, 2), PointerButton::Left, 2);
  Native().Release(TileCentre(*viewer, 2));
  Settle();
  EXPECT_FALSE(viewer->State().listShown);
  EXPECT_EQ(viewer->Current(), 2u);
  EXPECT_TRUE(Traced("show 3/30 p03.png"));

  viewer->RunCommand(CommandId::ShowList);
  ASSERT_TRUE(viewer->State().listShown);
  // The trace file is emptied, so the "list hidden" check can only match a line written by the
  // Escape below.
  std::ofstream(TracePath(), std::ios::trunc).close();
  // Escape hides the list and leaves the window open.
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Escape)));
  EXPECT_FALSE(viewer->State().listShown);
  EXPECT_TRUE(Traced("list hidden"));
  EXPECT_TRUE(Native().exists);
}

TEST_F(MainWindowTest, TilesShowThumbnailsAsTheyArrive) {
  const std::string pics = PictureFolder(5);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ShowList);
  // Paints until five DrawBitmap calls are recorded, one per tile once all thumbnails have
  // arrived.
  Application::Instance().RunUntil([this] {
    Quarlo::Widget::Testing::RecordingCanvas canvas;
    Native().Paint(canvas);
    return canvas.Calls("DrawBitmap").size() == 5;
  });
  EXPECT_EQ(viewer->State().listBitmaps, 5u);
  // CloseSource drops every list bitmap and hides the list.
  viewer->CloseSource();
  EXPECT_EQ(viewer->State().listBitmaps, 0u);
  EXPECT_FALSE(viewer->State().listShown);
}

TEST_F(MainWindowTest, ArchiveEntriesAreTitledByTheirOwnFileName) {
  const std::string archive = folder.At("book.cbz");
  Quarlo::Test::WriteFileBytes(archive, Quarlo::Test::BuildZip({Entry("chapter1/001.png", Png(20, 30)),
                                                                Entry("chapter2/002.png", Png(20, 30))})
                                            .bytes);
  Start();
  ASSERT_TRUE(OpenAndSettle(archive));
  // The tile view's data source titles each entry by its file name, without its folder. An index
  // past the end gives an empty title.
  auto& source = *FindInTree<Quarlo::Widget::List::TileView>(viewer->Window()->Root())->DataSource();
  EXPECT_EQ(source.Count(), 2);
  EXPECT_EQ(source.Title(0), "001.png");
  EXPECT_EQ(source.Title(1), "002.png");
  EXPECT_EQ(source.Title(2), "");
}

TEST_F(MainWindowTest, ResortKeepsTheCurrentPictureAndAppliesToListsOpenedLater) {
  // Sizes grow with the name: p01 is the smallest file.
  for (int i = 1; i <= 5; ++i) {
    folder.AddFile("sized/p0" + std::to_string(i) + ".png", Png(10 * i, 10 * i));
  }
  Start();
  // With nothing open, every sort menu item reports itself not selectable.
  for (const auto& item : viewer->SortMenuItems()) {
    EXPECT_TRUE(!item.IsSelectable()) << item.text;
  }
  ASSERT_TRUE(OpenAndSettle(folder.At("sized/p02.png")));
  // Size ascending, then descending, gives p05 to p01. p02 stays shown and moves to index 3,
  // traced as 4/5.
  ASSERT_TRUE(viewer->RunSortMenuItem(App::kSortMenuFirstKeyId + 2));  // Size, ascending
  ASSERT_TRUE(viewer->RunSortMenuItem(App::kSortMenuDescendingId));
  Settle();
  EXPECT_EQ(viewer->State().sortKey, Quarlo::View::SortKey::Size);
  EXPECT_TRUE(viewer->State().sortDescending);
  EXPECT_EQ(viewer->List().items.front().name, "p05.png");
  EXPECT_EQ(viewer->List().items[viewer->Current()].name, "p02.png");
  EXPECT_EQ(viewer->Current(), 3u);
  EXPECT_TRUE(Traced("show 4/5 p02.png"));
  const auto items = viewer->SortMenuItems();
  // Six items: the size key at index 2 and the descending item at index 5 are checked.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_TRUE(items[2].checked);
  EXPECT_FALSE(items[0].checked);
  EXPECT_TRUE(items[5].checked);
  EXPECT_TRUE(items[5].enabled);
  // An id the menu does not handle returns false.
  EXPECT_FALSE(viewer->RunSortMenuItem(204));

  // Reopening the folder keeps size descending, so p05 comes first.
  ASSERT_TRUE(OpenAndSettle(folder.At("sized")));
  EXPECT_EQ(viewer->List().items.front().name, "p05.png");
}

}  // namespace
