// The pages on a fake window: what a wheel notch, a click, paging and fingers (pinch, swipe, glide) mean
// over one picture or a spread, where a jump lands, and the message when a spread cannot be shown.

#include "app/surfaces/pages_surface.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/surfaces/finger_gestures.h"
#include "app/viewer_state.h"
#include "support/headless_desktop.h"
#include "surface_host_double.h"
#include "views/picture_view.h"
#include "views/view_input.h"
#include "views/zoom_model.h"

namespace {

using App::CommandId;
using App::PagesSurface;
using Quarlo::View::FitMode;
using Quarlo::View::PageMode;
using Quarlo::Widget::PointerButton;
using Quarlo::Widget::PointerEvent;

constexpr uint8_t kCtrl = 2;

class PagesSurfaceTest : public ::testing::Test {
 protected:
  PagesSurface& Pages() { return host.Host(std::make_unique<PagesSurface>(host)); }

  // Opens the pictures and shows the first one.
  PagesSurface& ShowFirst(std::vector<PicturePtr> pictures) {
    PagesSurface& pages = Pages();
    host.Open(std::move(pictures));
    pages.GoTo(0, false);
    host.Settle();
    return pages;
  }

  App::ViewerState State() const {
    App::ViewerState state;
    host.surface->FillState(state);
    return state;
  }

  void Click(double x, int clicks = 1) {
    auto& view = static_cast<App::PointerView&>(*host.widgets.Root());
    for (int i = 0; i < clicks; ++i) {
      const PointerEvent press{{static_cast<float>(x), 300}, PointerButton::Left, 0, i + 1};
      view.OnPointerDown(press);
      view.OnPointerUp(press);
    }
  }

  bool Wheel(double deltaY, uint8_t modifiers = 0) {
    return static_cast<App::PointerView&>(*host.widgets.Root()).OnWheel(Notch(deltaY, modifiers));
  }

  FakeSurfaceHost host;
};

TEST_F(PagesSurfaceTest, ANotchOnAPictureThatCanPanNeverPagesUntilItsBottomEdge) {
  host.settings.fitMode = FitMode::FitWidth;
  ShowFirst({Made(800, 2400), Made(800, 2400)});
  ASSERT_TRUE(State().canPanY);
  int notches = 0;
  while (host.goTos.empty() && notches < 100) {
    ASSERT_TRUE(Wheel(-1));
    ++notches;
    if (host.goTos.empty()) EXPECT_EQ(host.Current(), 0u);
  }
  // 2400 - 600 pixels of picture below the window at 120 a notch: 15 notches pan, the 16th pages.
  EXPECT_EQ(notches, 16);
  EXPECT_EQ(host.goTos, std::vector<size_t>{1});
  EXPECT_TRUE(host.ends.empty());
}

TEST_F(PagesSurfaceTest, OnAFittedPictureWholeNotchesPageAndHalfNotchesAddUp) {
  ShowFirst({Made(40, 30), Made(40, 30), Made(40, 30)});
  ASSERT_FALSE(State().canPanY);
  Wheel(-0.5);
  EXPECT_TRUE(host.goTos.empty());
  Wheel(-0.5);
  EXPECT_EQ(host.goTos, std::vector<size_t>{1});
  host.Settle();
  // Back opens the previous picture at its far end.
  Wheel(+1);
  EXPECT_EQ(host.goTos, (std::vector<size_t>{1, 0}));
  EXPECT_EQ(host.Current(), 0u);
}

TEST_F(PagesSurfaceTest, CtrlWheelZoomsAboutThePointerAndNeverPages) {
  ShowFirst({Made(400, 300), Made(400, 300)});
  const double fitted = State().zoom;
  Wheel(+1, kCtrl);
  EXPECT_GT(State().zoom, fitted);
  EXPECT_TRUE(State().zoomManual);
  Wheel(-1, kCtrl);
  Wheel(-1, kCtrl);
  EXPECT_TRUE(host.goTos.empty());
  EXPECT_TRUE(host.ends.empty());
  EXPECT_GT(host.stateChanges, 0);
}

TEST_F(PagesSurfaceTest, TheWheelIsRefusedWhileNothingIsOpen) {
  Pages();
  EXPECT_FALSE(Wheel(-1));
  EXPECT_EQ(host.openEvents, 0);
}

TEST_F(PagesSurfaceTest, ClicksOnTheSidesPageInTheReadingDirection) {
  host.settings.clickSides = true;
  ShowFirst({Made(40, 30), Made(40, 30), Made(40, 30), Made(40, 30), Made(40, 30)});
  Click(780);
  EXPECT_EQ(host.goTos, std::vector<size_t>{1});
  // Decoded, the wide picture stands alone, so the spread it starts holds it alone.
  host.Settle();
  Click(400);
  EXPECT_EQ(host.goTos.size(), 1u);
  // Two pages read right to left: the left side pages forward.
  host.settings.pageMode = PageMode::TwoPages;
  host.settings.rightToLeft = true;
  host.settings.coverAlone = false;
  Click(20);
  EXPECT_EQ(host.goTos.back(), 2u);
}

TEST_F(PagesSurfaceTest, ADoubleClickSwitchesFullScreenOrFitAsTheSettingSays) {
  host.settings.doubleClick = Quarlo::View::DoubleClickAction::FullScreen;
  ShowFirst({Made(1600, 1200)});
  Click(400, 2);
  EXPECT_EQ(host.fullScreenToggles, 1);
  host.settings.doubleClick = Quarlo::View::DoubleClickAction::FitOrActualSize;
  ASSERT_DOUBLE_EQ(State().zoom, 0.5);
  Click(400, 2);
  EXPECT_EQ(host.fullScreenToggles, 1);
  EXPECT_DOUBLE_EQ(State().zoom, 1.0);
}

TEST_F(PagesSurfaceTest, TwoPagesLandOnTheStartOfASpreadAndReverseForRightToLeft) {
  host.settings.pageMode = PageMode::TwoPages;
  host.settings.coverAlone = true;
  const PicturePtr cover = Made(400, 600);
  const PicturePtr left = Made(401, 600);
  const PicturePtr right = Made(402, 600);
  PagesSurface& pages = ShowFirst({cover, left, right, Made(403, 600)});
  EXPECT_EQ(pages.Facts().shownPictures, 1u);
  pages.GoTo(2, false);
  host.Settle();
  EXPECT_EQ(host.Current(), 1u);
  EXPECT_EQ(pages.Facts().shownPictures, 2u);
  EXPECT_EQ(State().pages, (std::vector<PicturePtr>{left, right}));
  host.settings.rightToLeft = true;
  pages.Repaginate();
  EXPECT_EQ(State().pages, (std::vector<PicturePtr>{right, left}));
  pages.Page(+1, false);
  EXPECT_EQ(host.goTos.back(), 3u);
}

// Right to left, the first page of a spread is on the right: a spread wider than the window opens there.
TEST_F(PagesSurfaceTest, ARightToLeftSpreadWiderThanTheWindowOpensAtItsRightEdge) {
  host.settings.pageMode = PageMode::TwoPages;
  host.settings.coverAlone = false;
  host.settings.fitMode = FitMode::ActualSize;
  ShowFirst({Made(1000, 1500), Made(800, 1000)});
  const auto& model = static_cast<const App::PictureView&>(*host.widgets.Root()).Model();
  ASSERT_TRUE(model.CanPanX());
  const double leftEdge = model.PanX();
  host.settings.rightToLeft = true;
  host.surface->GoTo(0, false);
  host.Settle();
  EXPECT_GT(model.PanX(), leftEdge);
}

TEST_F(PagesSurfaceTest, PagingPastEitherEndAsksTheWindow) {
  PagesSurface& pages = ShowFirst({Made(40, 30), Made(40, 30)});
  pages.Page(-1, false);
  EXPECT_EQ(host.ends, std::vector<bool>{false});
  pages.GoTo(1, false);
  host.Settle();
  pages.Page(+1, false);
  EXPECT_EQ(host.ends, (std::vector<bool>{false, true}));
}

TEST_F(PagesSurfaceTest, ASpreadThatCannotBeShownAsksForTheMessageUntilAPictureShows) {
  PagesSurface& pages =
      ShowFirst({Quarlo::Test::FailedPicture(Quarlo::View::LoadError::Damaged), Made(40, 30)});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], Quarlo::View::Text(Quarlo::View::TextId::CannotShow) + " | " +
                                  Quarlo::View::Text(Quarlo::View::TextId::Damaged));
  EXPECT_TRUE(State().pages.empty());
  pages.GoTo(1, false);
  host.Settle();
  EXPECT_EQ(host.messagesCleared, 1);
  EXPECT_EQ(State().pages.size(), 1u);
}

TEST_F(PagesSurfaceTest, FitCommandsSetTheFitModeAndTellItWithANotice) {
  host.settings.notices = true;
  PagesSurface& pages = ShowFirst({Made(400, 300)});
  ASSERT_TRUE(pages.Run(CommandId::FitWidth));
  EXPECT_EQ(host.settings.fitMode, FitMode::FitWidth);
  EXPECT_EQ(State().fitMode, FitMode::FitWidth);
  EXPECT_EQ(host.notices.back(), App::Label(CommandId::FitWidth));
  ASSERT_TRUE(pages.Run(CommandId::ZoomIn));
  EXPECT_TRUE(State().zoomManual);
  ASSERT_TRUE(pages.Run(CommandId::RotateRight));
  EXPECT_EQ(State().rotatedSize.width, 300);
  EXPECT_FALSE(pages.Run(CommandId::Next));
}

TEST_F(PagesSurfaceTest, HandingOverClearsThePagesAndAnswersTheCurrentPicture) {
  PagesSurface& pages = ShowFirst({Made(40, 30), Made(40, 30), Made(40, 30)});
  pages.GoTo(2, false);
  host.Settle();
  EXPECT_EQ(pages.HandOver(), 2u);
  EXPECT_TRUE(State().pages.empty());
}

}  // namespace

// --- Fingers ---

using Quarlo::Widget::GestureEvent;
using Quarlo::Widget::GestureKind;

class PagesFingersTest : public PagesSurfaceTest {
 protected:
  App::PointerView& View() { return static_cast<App::PointerView&>(*host.widgets.Root()); }
  const App::PictureView& Picture() { return static_cast<const App::PictureView&>(*host.widgets.Root()); }

  // One gesture of steps (DIPs each) every 10 ms from the clock's time, then the fingers lift 10 ms later.
  void Stroke(int steps, double dx, double dy) {
    for (int i = 0; i < steps; ++i) {
      ASSERT_TRUE(View().OnGesture(Finger(GestureKind::Scroll, clock, dx, dy)));
      clock += 0.01;
    }
    View().OnGesture(Finger(GestureKind::ScrollEnd, clock));
    clock += 1;
  }

  GestureEvent Pinch(GestureKind kind, double scale, Quarlo::Widget::Point centre) {
    GestureEvent e = Finger(kind, clock);
    e.scale = scale;
    e.position = centre;
    return e;
  }

  // Lets the animator run for a while in frames of 16 ms and returns the pan after each.
  std::vector<double> Frames(int count) {
    std::vector<double> pans;
    for (int i = 0; i < count; ++i) {
      host.widgets.Advance(0.016);
      host.widgets.UpdateLayout();
      pans.push_back(State().panY);
    }
    return pans;
  }

  double clock = 10;
};

TEST_F(PagesFingersTest, PinchZoomsAboutItsCentreWithinTheZoomLimits) {
  // Fitted at half size, so that one and a half times that covers the window and the anchor can hold.
  ShowFirst({Made(1600, 1200)});
  const double fitted = State().zoom;
  const Quarlo::Widget::Point centre{250, 200};
  const Quarlo::Widget::Point under = Picture().Model().ViewTransform().MapBack(centre);
  View().OnGesture(Pinch(GestureKind::PinchBegin, 1, centre));
  View().OnGesture(Pinch(GestureKind::PinchUpdate, 1.5, centre));
  EXPECT_NEAR(State().zoom, fitted * 1.5, 1e-9);
  EXPECT_TRUE(State().zoomManual);
  EXPECT_TRUE(Picture().QuickFrames());
  const Quarlo::Widget::Point still = Picture().Model().ViewTransform().Map(under);
  EXPECT_NEAR(still.x, centre.x, 0.01);
  EXPECT_NEAR(still.y, centre.y, 0.01);
  // The scale is against the begin's distance, not the last step's; far past the limit it stops there.
  View().OnGesture(Pinch(GestureKind::PinchUpdate, 1e6, centre));
  EXPECT_DOUBLE_EQ(State().zoom, App::kMaxZoom);
  View().OnGesture(Pinch(GestureKind::PinchEnd, 1e6, centre));
  EXPECT_FALSE(Picture().QuickFrames());
  EXPECT_TRUE(host.goTos.empty());
}

TEST_F(PagesFingersTest, SwipeOnAFittedPictureTurnsOnePagePerGesturePastTheThreshold) {
  ShowFirst({Made(40, 30), Made(40, 30), Made(40, 30), Made(40, 30)});
  ASSERT_FALSE(State().canPanY);
  // Short of the threshold: nothing, and nothing carries over to the next gesture.
  Stroke(5, 0, App::kSwipeTurnDistance / 6);
  Stroke(5, 0, App::kSwipeTurnDistance / 6);
  EXPECT_TRUE(host.goTos.empty());
  // A flick fifty times the threshold long turns one page; the next gesture turns the next.
  Stroke(50, 0, App::kSwipeTurnDistance);
  EXPECT_EQ(host.goTos, std::vector<size_t>{1});
  host.Settle();
  Stroke(3, 0, App::kSwipeTurnDistance);
  EXPECT_EQ(host.goTos, (std::vector<size_t>{1, 2}));
  host.Settle();
  Stroke(3, 0, -App::kSwipeTurnDistance);
  EXPECT_EQ(host.goTos, (std::vector<size_t>{1, 2, 1}));
}

TEST_F(PagesFingersTest, SwipeSidewaysTurnsInTheReadingDirection) {
  struct Case {
    bool rightToLeft;
    double dx;
    size_t landing;
  } cases[] = {{false, +40, 4}, {false, -40, 0}, {true, +40, 0}, {true, -40, 4}};
  for (const Case& c : cases) {
    host.goTos.clear();
    host.settings.pageMode = PageMode::TwoPages;
    host.settings.coverAlone = false;
    host.settings.rightToLeft = c.rightToLeft;
    ShowFirst({Made(30, 40), Made(30, 40), Made(30, 40), Made(30, 40), Made(30, 40), Made(30, 40)});
    host.GoTo(2, false);
    host.Settle();
    Stroke(10, c.dx, 0);
    EXPECT_EQ(host.goTos.back(), c.landing) << c.rightToLeft << " " << c.dx;
    EXPECT_EQ(host.goTos.size(), 2u);
  }
}

TEST_F(PagesFingersTest, GlideGoesOnAfterTheLiftSlowsEvenlyAndStops) {
  host.settings.fitMode = FitMode::FitWidth;
  ShowFirst({Made(800, 24000), Made(800, 2400)});
  // 20 DIPs every 10 ms: 2000 DIPs a second at the lift.
  Stroke(10, 0, 20);
  const double lifted = State().panY;
  const std::vector<double> pans = Frames(100);
  std::vector<double> steps;
  double before = lifted;
  for (const double pan : pans) {
    steps.push_back(pan - before);
    before = pan;
  }
  EXPECT_NEAR(steps.front(), 2000 * 0.016, 4);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-6) << i;
  // At 2500 DIPs/s² the glide lasts 0.8 s and goes v²/2a = 800 DIPs (the pan is in picture pixels, which
  // a fitted width of 800 shows one to one).
  EXPECT_EQ(steps.back(), 0);
  EXPECT_NEAR(pans.back() - lifted, 800, 2);
  EXPECT_TRUE(host.goTos.empty());
}

TEST_F(PagesFingersTest, GlideStopsAtANewTouchAPressOrAKey) {
  host.settings.fitMode = FitMode::FitWidth;
  ShowFirst({Made(800, 24000)});
  const std::vector<std::function<void()>> stoppers = {
      [&] { View().OnGesture(Finger(GestureKind::Scroll, clock, 0, 0)); },
      [&] {
        View().OnPointerDown(PointerEvent{{400, 300}, PointerButton::Left, 0, 1});
      },
      [&] { host.surface->Run(CommandId::ZoomIn); },
  };
  for (const auto& stop : stoppers) {
    Stroke(10, 0, 20);
    Frames(3);
    stop();
    View().OnPointerUp(PointerEvent{{400, 300}, PointerButton::Left, 0, 1});
    const double stopped = State().panY;
    Frames(10);
    EXPECT_EQ(State().panY, stopped);
  }
}

TEST_F(PagesFingersTest, APanningGestureNeverTurnsAndItsGlideStopsAtTheEdge) {
  host.settings.fitMode = FitMode::FitWidth;
  ShowFirst({Made(800, 1000), Made(800, 1000)});
  ASSERT_TRUE(State().canPanY);
  Stroke(40, 0, 20);
  Frames(60);
  EXPECT_TRUE(host.goTos.empty());
  // At the bottom edge, a new gesture is a swipe and turns.
  Stroke(10, 0, 20);
  EXPECT_EQ(host.goTos, std::vector<size_t>{1});
}

TEST_F(PagesFingersTest, FingersAreLeftToTheWheelWhileNothingIsOpenOrWithCtrl) {
  Pages();
  EXPECT_FALSE(View().OnGesture(Finger(GestureKind::Scroll, clock, 0, 20)));
  ShowFirst({Made(40, 30)});
  GestureEvent e = Finger(GestureKind::Scroll, clock, 0, 20);
  e.modifiers = kCtrl;
  EXPECT_FALSE(View().OnGesture(e));
}

// --- Animated zoom ---

class PagesZoomAnimationTest : public PagesFingersTest {
 protected:
  ~PagesZoomAnimationTest() override { Quarlo::Widget::Testing::TestDesktop() = {}; }

  App::ViewMatrix Shown() { return Picture().ShownTransform(); }
};

TEST_F(PagesZoomAnimationTest, AZoomStepMovesToItsTargetOverAShortTimeWhileEveryoneSeesTheTarget) {
  ShowFirst({Made(1600, 1200), Made(1600, 1200)});
  const App::ViewMatrix before = Shown();
  ASSERT_TRUE(host.surface->Run(CommandId::ZoomIn));
  const double target = State().zoom;
  // The zoom text, the notice and the snapshot tell the target at once.
  EXPECT_GT(target, 0.5);
  EXPECT_EQ(host.notices.back(), std::to_string(App::ZoomPercent(target)) + "%");
  EXPECT_DOUBLE_EQ(Shown().m11, before.m11);
  host.widgets.Advance(App::kZoomAnimationSeconds / 2);
  host.widgets.UpdateLayout();
  EXPECT_GT(Shown().m11, before.m11);
  EXPECT_LT(Shown().m11, Picture().Model().ViewTransform().m11);
  // The centre, the step's anchor, stays still on the way.
  const Quarlo::Widget::Point centre{400, 300};
  const Quarlo::Widget::Point under = before.MapBack(centre);
  EXPECT_NEAR(Shown().Map(under).x, centre.x, 0.01);
  EXPECT_NEAR(Shown().Map(under).y, centre.y, 0.01);
  host.widgets.Advance(App::kZoomAnimationSeconds);
  host.widgets.UpdateLayout();
  EXPECT_FALSE(Picture().IsZoomAnimating());
  EXPECT_DOUBLE_EQ(Shown().m11, Picture().Model().ViewTransform().m11);
}

TEST_F(PagesZoomAnimationTest, ZoomJumpsWhenAnimationsAreOffOrTheNextStepComesFirst) {
  ShowFirst({Made(1600, 1200)});
  host.surface->Run(CommandId::ZoomIn);
  ASSERT_TRUE(Picture().IsZoomAnimating());
  host.surface->Run(CommandId::ZoomIn);
  EXPECT_FALSE(Picture().IsZoomAnimating());
  EXPECT_DOUBLE_EQ(Shown().m11, Picture().Model().ViewTransform().m11);
  Quarlo::Widget::Testing::TestDesktop().animations = false;
  host.surface->Run(CommandId::ZoomFit);
  EXPECT_FALSE(Picture().IsZoomAnimating());
  EXPECT_DOUBLE_EQ(Shown().m11, Picture().Model().ViewTransform().m11);
}

// --- Touch screen ---

TEST_F(PagesFingersTest, ALongPressOpensTheContextMenuAndItsLiftClicksNothing) {
  host.settings.clickSides = true;
  ShowFirst({Made(40, 30), Made(40, 30)});
  PointerEvent finger{{780, 300}, PointerButton::Left, 0, 1};
  finger.device = Quarlo::Widget::PointerDevice::Touch;
  // A tap on the right side pages, as a click does.
  View().OnPointerDown(finger);
  host.widgets.Advance(App::kLongPressSeconds / 2);
  View().OnPointerUp(finger);
  EXPECT_EQ(host.goTos, std::vector<size_t>{1});
  EXPECT_EQ(host.contextMenus, 0);
  host.Settle();
  // Held, it asks for the menu once, and the lift is no tap.
  View().OnPointerDown(finger);
  host.widgets.Advance(App::kLongPressSeconds + 0.01);
  View().OnPointerUp(finger);
  EXPECT_EQ(host.contextMenus, 1);
  EXPECT_EQ(host.goTos, std::vector<size_t>{1});
  // A mouse button held as long is a plain click.
  finger.device = Quarlo::Widget::PointerDevice::Mouse;
  View().OnPointerDown(finger);
  host.widgets.Advance(App::kLongPressSeconds * 2);
  View().OnPointerUp(finger);
  EXPECT_EQ(host.contextMenus, 1);
}
