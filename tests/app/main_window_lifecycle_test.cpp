// The viewer window's life on the headless window: the Esc rule, the placement restored and recorded, what
// closing stores, and the frame built in the language of the settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "app/start_up.h"
#include "app/viewer_fixture.h"
#include "app/viewer_window.h"
#include "app/window_failure.h"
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

// The display is open but the viewer's window cannot be made: the start fails with a message box that
// says so under the program's name (and the reason on stderr); the screenshot run only writes the reason.
TEST_F(MainWindowTest, AWindowThatCannotBeCreatedIsReportedInAMessageBox) {
  using Quarlo::View::TextId;
  // Both start modes are run. Each round captures stderr, which must hold the reason after the
  // program's prefix, and the Enter answer would close any message box.
  for (bool shots : {false, true}) {
    SCOPED_TRACE(shots ? "screenshot run" : "viewer");
    DialogAnswers answers(Vk::Enter);
    testing::internal::CaptureStderr();
    EXPECT_EQ(App::ReportWindowNotCreated(shots), App::kExitFailed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "quarloview: " + Text(TextId::CannotDrawWindow) + "\n");
    // The screenshot run writes only the reason: no box is shown.
    if (shots) {
      EXPECT_TRUE(answers.shown.empty());
      continue;
    }
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].title, Text(TextId::ProgramName));
    const std::vector<std::string>& texts = answers.shown[0].texts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), Text(TextId::CannotDrawWindow)), texts.end());
  }
}

// The first Escape leaves full screen and keeps the window. The second closes it and quits exactly
// once.
TEST_F(MainWindowTest, EscLeavesFullScreenFirstThenCloses) {
  Start();
  viewer->RunCommand(CommandId::Fullscreen);
  EXPECT_TRUE(Native().fullScreen);
  EXPECT_TRUE(Traced("fullscreen on"));
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Escape)));
  EXPECT_FALSE(Native().fullScreen);
  EXPECT_TRUE(Traced("fullscreen off"));
  EXPECT_TRUE(Native().exists);
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Escape)));
  EXPECT_FALSE(Native().exists);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(Traced("closed"));
}

// With escCloses off, Escape is still reported as handled, but the window stays and nothing quits.
TEST_F(MainWindowTest, EscDoesNothingMoreWhenItDoesNotClose) {
  settings.escCloses = false;
  Start();
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Escape)));
  EXPECT_TRUE(Native().exists);
  EXPECT_EQ(quits, 0);
}

// The placement is taken from before full screen: 120, 80 at 900 by 600, not maximized, even
// though full screen has changed the native bounds.
TEST_F(MainWindowTest, ClosingInFullScreenRecordsThePlacementFromBefore) {
  Start();
  viewer->Show();
  viewer->Window()->MoveTo({120, 80});
  viewer->Window()->ResizeClient({900, 600});
  viewer->RunCommand(CommandId::Fullscreen);
  ASSERT_NE(Native().bounds.width, 900);
  viewer->RunCommand(CommandId::Exit);
  EXPECT_FALSE(Native().exists);
  const Settings saved = Settings::Load();
  EXPECT_TRUE(saved.hasWindow);
  EXPECT_EQ(saved.windowX, 120);
  EXPECT_EQ(saved.windowY, 80);
  EXPECT_EQ(saved.windowWidth, 900);
  EXPECT_EQ(saved.windowHeight, 600);
  EXPECT_FALSE(saved.windowMaximized);
}

// Each case starts a new window from the saved placement. Only the first is restored; the narrow
// one and the far-off one are not, judged by x and width.
TEST_F(MainWindowTest, ShowRestoresTheSavedPlacementWhenAMonitorShowsIt) {
  struct Case {
    Rect saved;
    bool restored;
  };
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
    EXPECT_EQ(Native().bounds.x == c.saved.x && Native().bounds.width == c.saved.width, c.restored)
        << c.saved.x << "," << c.saved.width;
  }
}

TEST_F(MainWindowTest, CloseStoresTheKeyMapAndTheSettings) {
  // The stored binding for Next makes the N key turn the page.
  settings.keys = {{"Next", "0:78"}};
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_TRUE(Native().KeyDown(Key('N')));
  Settle();
  EXPECT_EQ(viewer->Current(), 1u);
  // The in-memory key map is emptied, so the check below shows that closing writes the window's
  // own map back into the settings and saves it, along with the opened folder as the first recent
  // entry.
  settings.keys.clear();
  Native().RequestClose();
  EXPECT_EQ(settings.keys, (std::map<std::string, std::string>{{"Next", "0:78"}}));
  EXPECT_EQ(Settings::Load().keys, settings.keys);
  EXPECT_EQ(Settings::Load().recent.front(), pics);
}

TEST_F(MainWindowTest, TheProgramBuildsItsFrameInTheLanguageOfItsSettings) {
  for (const bool korean : {false, true}) {
    settings.language = korean ? Quarlo::View::LanguageChoice::Korean : Quarlo::View::LanguageChoice::English;
    ASSERT_TRUE(settings.Save());
    // The strings are switched to the other language before the Program is built, so the frame's
    // name must come from the saved settings.
    Quarlo::View::SetKoreanStrings(!korean);
    App::Program program;
    EXPECT_EQ(program.Window().InfoControls().AccessibleName(), Quarlo::View::TextIn(65, korean)) << korean;
  }
  // Resets the strings and the toolkit language so that later tests start in English.
  Quarlo::View::SetKoreanStrings(false);
  Quarlo::Widget::SetToolkitLanguage(Quarlo::Widget::ToolkitLanguageId::English);
}

}  // namespace
