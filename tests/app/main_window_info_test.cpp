// The info panel beside the pictures: switched by its command and its close button, following the shown
// picture in every layout, waiting out a closed list, and built again with the frame.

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

TEST_F(MainWindowTest, ShowInfoNeedsAPictureList) {
  Start();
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
  std::vector<std::string> lines = InfoLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "File name: p01.png");
  EXPECT_EQ(lines[1], "Location: " + pics);
  EXPECT_EQ(lines[2], "Dimensions: 30 × 40 pixels");
  EXPECT_TRUE(Traced("info 1/3 p01.png"));

  viewer->RunCommand(CommandId::Next);
  Settle();
  lines = InfoLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "File name: p02.png");
  EXPECT_TRUE(Traced("info 2/3 p02.png"));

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
  EXPECT_EQ(close.toolTip, Text(TextId::Close));
  EXPECT_EQ(close.AccessibleName(), Text(TextId::Close));
  close.Click();
  EXPECT_FALSE(viewer->State().infoShown);
  EXPECT_FALSE(InfoPanelOnScreen());
}

TEST_F(MainWindowTest, TheInfoPanelWaitsOutAClosedListAndComesBackWithTheNext) {
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ShowInfo);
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
  viewer->RunCommand(CommandId::Webtoon);
  viewer->RunCommand(CommandId::ShowInfo);
  // Far from the first pictures, so that the cache decodes it only after GoTo asked for it.
  viewer->GoTo(10);
  ASSERT_FALSE(InfoLines().empty());
  EXPECT_EQ(InfoLines()[0], "File name: p11.png");
  const std::string dimensions = "Dimensions: 30 × 40 pixels";
  Application::Instance().RunUntil([&] { return InfoLines().size() > 2 && InfoLines()[2] == dimensions; });
  EXPECT_TRUE(Traced("info 11/12 p11.png"));
}

TEST_F(MainWindowTest, InTwoPagesTheInfoPanelDescribesTheFirstPictureOfTheSpread) {
  // Six portrait pictures with the cover alone: spreads start at 0, 1, 3 and 5.
  const std::string pics = PictureFolder(6);
  settings.pageMode = Quarlo::View::PageMode::TwoPages;
  settings.rightToLeft = true;
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ShowInfo);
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
  viewer->Rebuild();
  Settle();
  Quarlo::View::SetKoreanStrings(false);
  EXPECT_TRUE(InfoPanelOnScreen());
  ASSERT_FALSE(InfoLines().empty());
  EXPECT_EQ(InfoLines()[0], Quarlo::View::TextIn(66, true) + ": p01.png");
}

// The frame takes its texts as it is built: the language its settings choose must be in force by then, not
// the one that came before.

// The window is brought in line once per event: a page turn, a wheel notch or a command refreshes the
// info panel once, not once per step it took.
TEST_F(MainWindowTest, APageTurnRefreshesTheInfoPanelOnce) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ShowInfo);
  std::ofstream(TracePath(), std::ios::trunc).close();
  viewer->RunCommand(CommandId::Next);
  Settle();
  const std::vector<std::string> lines = TraceLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "info 2/3 p02.png"), 1) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "show 2/3 p02.png"), 1);
}

}  // namespace
