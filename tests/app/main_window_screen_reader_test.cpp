// The viewer window with a screen reader attached. A program of its own: once a client has been seen, the
// process stays in that state.

#include <gtest/gtest.h>

#include <string>

#include "app/viewer_fixture.h"
#include "widget/access/events.h"

namespace {

using Quarlo::Widget::Point;
using Quarlo::Widget::Testing::AdvanceHeadlessClock;

// Hidden bars would take every tool bar button out of what the screen reader can reach.
TEST_F(MainWindowTest, BarsStayShownForAScreenReader) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  Native().Move(Point{550, 380});
  AdvanceHeadlessClock(2.5);
  ASSERT_FALSE(viewer->State().chrome.barsShown) << "without a client the bars hide as usual";

  Quarlo::Widget::Access::MarkClientsSeen();
  Native().Move(Point{551, 380});
  ASSERT_TRUE(viewer->State().chrome.barsShown);
  AdvanceHeadlessClock(10);
  EXPECT_TRUE(viewer->State().chrome.barsShown);
  // Full screen hides the bars at once for everyone else.
  viewer->SetFullScreen(true);
  AdvanceHeadlessClock(10);
  EXPECT_TRUE(viewer->State().chrome.barsShown);
}

}  // namespace
