// The mouse over the pictures on the headless window: what a wheel turn, a click, a double-click and a
// right-click mean in each layout and with each setting, and that an open menu keeps keys from the viewer.

#include <gtest/gtest.h>

#include <string>

#include "app/viewer_fixture.h"
#include "app/viewer_window.h"

namespace {

using Quarlo::View::TextId;

using Quarlo::Widget::Point;
using Quarlo::Widget::WheelEvent;

// The middle of the 1100 x 760 window, away from the bars and the arrows.
constexpr Point kMiddle{550, 380};

// Each helper sends one wheel event or one press and release, then settles, so the checks after it
// see the state once the event's work is done.
class MouseTest : public MainWindowTest {
 protected:
  void Wheel(float deltaY, uint8_t modifiers = 0, Point at = kMiddle) {
    WheelEvent event;
    event.position = at;
    event.deltaY = deltaY;
    event.modifiers = modifiers;
    // The layout is brought up to date before the event so it is routed against the current widget
    // positions.
    viewer->Window()->UpdateLayout();
    Native().Scroll(event);
    Settle();
  }
  // The clicks count is passed to Press as the native click count; 2 makes this press the second
  // of a double click.
  void Click(Point at, int clicks = 1, PointerButton button = PointerButton::Left) {
    viewer->Window()->UpdateLayout();
    Native().Press(at, button, clicks);
    Native().Release(at, button);
    Settle();
  }
  // A folder of one tall picture between two small ones.
  std::string TallFolder() {
    // At actual size b.png is 3000 pixels high in a 760-pixel window, so it needs vertical
    // scrolling; a and c fit whole.
    folder.AddFile("tall/a.png", Png(30, 40));
    folder.AddFile("tall/b.png", Png(200, 3000));
    folder.AddFile("tall/c.png", Png(30, 40));
    return folder.At("tall");
  }
};

TEST_F(MouseTest, AWheelNotchPagesAndHalfNotchesPageOnceTheyAddUp) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // A negative deltaY, the wheel turned towards the user, pages forward; a positive one pages
  // back.
  Wheel(-1);
  EXPECT_EQ(viewer->Current(), 1u) << "towards the user: forward";
  Wheel(1);
  EXPECT_EQ(viewer->Current(), 0u) << "away from the user: back";
  // Half notches add up: -0.5 alone moves nothing, and the second -0.5 brings the sum to -1, which
  // pages.
  Wheel(-0.5f);
  EXPECT_EQ(viewer->Current(), 0u);
  Wheel(-0.5f);
  EXPECT_EQ(viewer->Current(), 1u);
}

TEST_F(MouseTest, AZoomedPictureScrollsBeforeTheWheelPagesAndPagingBackOpensItsEnd) {
  const std::string pics = TallFolder();
  settings.fitMode = Quarlo::View::FitMode::ActualSize;
  Start();
  ASSERT_TRUE(OpenAndSettle(pics + "/b.png"));
  ASSERT_TRUE(viewer->State().canPanY);
  // The pan at the top of the picture is the baseline; scrolling down raises panY above it.
  const double top = viewer->State().panY;
  Wheel(-1);
  EXPECT_EQ(viewer->Current(), 1u) << "the tall picture scrolls first";
  EXPECT_GT(viewer->State().panY, top);
  // At most forty notches; the loop stops on the notch that pages to c.png, so it never pages
  // further.
  for (int i = 0; i < 40 && viewer->Current() == 1; ++i) Wheel(-1);
  EXPECT_EQ(viewer->Current(), 2u) << "at its bottom edge the next notch pages";
  Wheel(1);
  ASSERT_EQ(viewer->Current(), 1u);
  EXPECT_GT(viewer->State().panY, top) << "paging back opens the picture at its bottom edge";
}

TEST_F(MouseTest, CtrlWheelZoomsAboutThePointerAndTheZoomSettingNeedsNoCtrl) {
  folder.AddFile("big/a.png", Png(2400, 1600));
  Start();
  ASSERT_TRUE(OpenAndSettle(folder.At("big")));
  viewer->Window()->UpdateLayout();
  // One ZoomIn step from fit records the zoom a single step reaches and the pan it gives when
  // zooming about the window centre.
  viewer->RunCommand(CommandId::ZoomIn);
  const double zoom = viewer->State().zoom;
  const double centredPan = viewer->State().panY;
  // ZoomFit puts the zoom back, so the Ctrl+wheel notch below starts from the same zoom ZoomIn
  // did.
  viewer->RunCommand(CommandId::ZoomFit);
  // A positive notch with Ctrl zooms in one step about y = 100, near the top of the window, giving
  // the same zoom but a smaller panY than zooming about the centre.
  Wheel(1, Quarlo::Widget::Modifier::Ctrl, Point{550, 100});
  EXPECT_EQ(viewer->State().zoom, zoom);
  EXPECT_LT(viewer->State().panY, centredPan) << "zoomed about a point high in the window, not its centre";
  EXPECT_EQ(viewer->Current(), 0u);
  viewer->RunCommand(CommandId::ZoomFit);
  // The setting is changed after Start and still takes effect, so the wheel action is read when
  // the event arrives; with Zoom a plain notch zooms and does not page.
  settings.wheel = Quarlo::View::WheelAction::Zoom;
  Wheel(1);
  EXPECT_EQ(viewer->State().zoom, zoom);
}

TEST_F(MouseTest, ADoubleClickRunsTheDoubleClickSetting) {
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // A single click first, so the next press counts as the second click of a double click.
  Click(kMiddle);
  Click(kMiddle, 2);
  EXPECT_TRUE(viewer->State().fullScreen);
  Click(kMiddle, 2);
  EXPECT_FALSE(viewer->State().fullScreen);
  // With Nothing a double click neither toggles full screen nor pages.
  settings.doubleClick = Quarlo::View::DoubleClickAction::Nothing;
  Click(kMiddle, 2);
  EXPECT_FALSE(viewer->State().fullScreen);
  EXPECT_EQ(viewer->Current(), 0u);
}

TEST_F(MouseTest, SideClicksPageWithClickSidesSwappedRightToLeftAndNeverInTheStrip) {
  settings.clickSides = true;
  settings.coverAlone = false;
  const std::string pics = PictureFolder(6);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // x = 1000 lies in the right-hand zone and pages forward; x = 100 lies in the left-hand zone and
  // pages back.
  Click(Point{1000, 380});
  EXPECT_EQ(viewer->Current(), 1u);
  Click(Point{100, 380});
  EXPECT_EQ(viewer->Current(), 0u);
  // A double-click in a side zone pages twice and never toggles full screen.
  Click(Point{1000, 380});
  // From 1 the first click pages to 2 and the second press of the double click does not page
  // again, so the current index stays 2.
  Click(Point{1000, 380}, 2);
  EXPECT_EQ(viewer->Current(), 2u);
  EXPECT_FALSE(viewer->State().fullScreen);
  viewer->RunCommand(CommandId::TwoPages);
  viewer->RunCommand(CommandId::RightToLeft);
  Settle();
  // The current index after switching to two pages right to left is the start of the spread that
  // paging forward must pass.
  const size_t spread = viewer->Current();
  Click(Point{100, 380});
  EXPECT_GT(viewer->Current(), spread) << "right to left, the left side pages forward";
  viewer->RunCommand(CommandId::Webtoon);
  const size_t before = viewer->Current();
  Click(Point{1000, 380});
  // In the webtoon strip a click on the right side leaves the current picture where it was.
  EXPECT_EQ(viewer->Current(), before);
}

TEST_F(MouseTest, ARightClickOpensTheMenuWhichKeepsKeysFromTheViewer) {
  const std::string pics = PictureFolder(2);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  Click(kMiddle, 1, PointerButton::Right);
  ASSERT_TRUE(viewer->State().contextMenuOpen);
  // The trace line count before the keys; a command run by any of them would add a line.
  const size_t lines = TraceLines().size();
  // F1 + 1 and F1 + 10 are F2 and F11; Delete and Right are sent as well, then Ctrl+W.
  for (const uint32_t key : {Vk::Delete, Vk::F1 + 1, Vk::F1 + 10, Vk::Right}) Native().KeyDown(Key(key));
  Native().KeyDown(Key('W', Quarlo::Widget::Modifier::Ctrl));
  EXPECT_EQ(TraceLines().size(), lines) << "a key pressed over the menu ran a command";
  EXPECT_EQ(viewer->Current(), 0u);
  // Esc closes the menu; quits staying 0 shows the window was not asked to quit.
  Native().KeyDown(Key(Vk::Escape));
  EXPECT_FALSE(viewer->State().contextMenuOpen);
  EXPECT_EQ(quits, 0);
}

TEST_F(MouseTest, TheWheelScrollsTheStripAndAtItsEndReachesTheEndOfTheList) {
  // With Stop the end of the list gives the LastImage notice instead of wrapping, moving on or
  // asking.
  settings.endAction = Quarlo::View::EndAction::Stop;
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::Webtoon);
  Settle();
  // Fifteen notches scroll the strip far enough that the current picture moves off the first one.
  for (int i = 0; i < 15; ++i) Wheel(-1);
  EXPECT_GE(viewer->Current(), 1u);
  viewer->RunCommand(CommandId::Last);
  // Forty notches after Last bring the strip to its bottom; the two half notches then add up to
  // one more notch that cannot move it, and that notch gives the notice.
  for (int i = 0; i < 40; ++i) Wheel(-1);
  Wheel(-0.5f);
  Wheel(-0.5f);
  EXPECT_EQ(viewer->State().chrome.notice, Text(TextId::LastImage))
      << "the strip cannot move: the end of the list";
}

}  // namespace
