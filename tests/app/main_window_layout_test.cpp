// The view commands and the layouts through the window: fits and zoom steps told with notices, the notice's
// time, and switching between the pages and the webtoon strip.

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

// Each view command changes the settings and the state and sets the notice text: the label for a
// fit, the zoom percent for a step, and "on" with the label for a switch.
TEST_F(MainWindowTest, ViewCommandsChangeTheViewAndTellWithNotices) {
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ZoomOriginal);
  EXPECT_EQ(settings.fitMode, Quarlo::View::FitMode::ActualSize);
  EXPECT_EQ(viewer->State().fitMode, Quarlo::View::FitMode::ActualSize);
  EXPECT_EQ(viewer->State().chrome.notice, App::Label(CommandId::ZoomOriginal));
  viewer->RunCommand(CommandId::ZoomIn);
  EXPECT_GT(viewer->State().zoom, 1.0);
  EXPECT_EQ(viewer->State().chrome.notice,
            FormatText(TextId::ZoomPercent, {std::to_string(App::ZoomPercent(viewer->State().zoom))}));
  viewer->RunCommand(CommandId::AlwaysOnTop);
  EXPECT_TRUE(Native().topmost);
  EXPECT_EQ(viewer->State().chrome.notice,
            FormatText(TextId::SettingOn, {App::Label(CommandId::AlwaysOnTop)}));
  viewer->RunCommand(CommandId::RotateRight);
  // The 30 by 40 picture turned a quarter reads 40 wide.
  EXPECT_EQ(viewer->State().rotatedSize.width, 40);
  // With notices off, ZoomLock still switches on, but the notice keeps the previous AlwaysOnTop
  // text.
  settings.notices = false;
  viewer->RunCommand(CommandId::ZoomLock);
  EXPECT_TRUE(settings.zoomLock);
  EXPECT_EQ(viewer->State().chrome.notice,
            FormatText(TextId::SettingOn, {App::Label(CommandId::AlwaysOnTop)}));
}

TEST_F(MainWindowTest, TheNoticeHidesAfterItsTime) {
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::Previous);
  EXPECT_TRUE(viewer->State().chrome.noticeShown);
  // A notice is raised by navigation too, and it is hidden kNoticeSeconds plus 0.1 of headless
  // time later.
  Quarlo::Widget::Testing::AdvanceHeadlessClock(App::kNoticeSeconds + 0.1);
  EXPECT_FALSE(viewer->State().chrome.noticeShown);
}

// The webtoon layout stores the page mode, swaps the surface for the strip, and keeps Next on that
// surface.
TEST_F(MainWindowTest, WebtoonLayoutShowsTheStripAndPagesByScrolling) {
  const std::string pics = PictureFolder(4);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::Webtoon);
  EXPECT_EQ(settings.pageMode, Quarlo::View::PageMode::Webtoon);
  EXPECT_EQ(viewer->State().surface, App::SurfaceKind::Strip);
  const auto* strip = FindInTree<App::WebtoonView>(viewer->Window()->Root());
  ASSERT_NE(strip, nullptr);
  const double top = strip->ScrollY();
  // Paging in the strip scrolls it by most of a window instead of stepping a picture at a time.
  viewer->RunCommand(CommandId::Next);
  EXPECT_GT(strip->ScrollY(), top);
  EXPECT_EQ(viewer->State().surface, App::SurfaceKind::Strip);
  // SinglePage brings back the pictures surface with one page shown.
  viewer->RunCommand(CommandId::SinglePage);
  Settle();
  EXPECT_EQ(viewer->State().surface, App::SurfaceKind::Pictures);
  EXPECT_EQ(viewer->State().pages.size(), 1u);
}

}  // namespace
