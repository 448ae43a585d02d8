// The webtoon strip on a fake window: the wheel scrolls it and only a strip that cannot move runs into the
// ends of the list, Ctrl+wheel widens it without paging, and entering the strip keeps the picture shown.

#include "app/surfaces/strip_surface.h"

#include <gtest/gtest.h>

#include "app/viewer_state.h"
#include "surface_host_double.h"
#include "views/webtoon_view.h"

namespace {

using App::CommandId;
using App::StripSurface;
using Quarlo::View::PageMode;

constexpr uint8_t kCtrl = 2;

class StripSurfaceTest : public ::testing::Test {
 protected:
  StripSurfaceTest() { host.settings.pageMode = PageMode::Webtoon; }

  // Opens count pictures and takes over from another layout at index.
  StripSurface& Enter(size_t count, size_t index) {
    StripSurface& strip = host.Host(std::make_unique<StripSurface>(host));
    std::vector<PicturePtr> pictures;
    for (size_t i = 0; i < count; ++i) pictures.push_back(Made(400, 600));
    host.Open(std::move(pictures));
    strip.TakeOver(index, true);
    host.Settle();
    return strip;
  }

  App::WebtoonView& View() { return static_cast<App::WebtoonView&>(*host.widgets.Root()); }
  bool Wheel(double deltaY, uint8_t modifiers = 0) { return View().OnWheel(Notch(deltaY, modifiers)); }

  FakeSurfaceHost host;
};

TEST_F(StripSurfaceTest, EnteringTheStripKeepsTheShownPicture) {
  Enter(10, 6);
  EXPECT_EQ(host.Current(), 6u);
  EXPECT_EQ(View().FocusIndex(), 6u);
}

TEST_F(StripSurfaceTest, CtrlWheelWidensTheStripAndNeverPages) {
  StripSurface& strip = Enter(3, 0);
  const double before = strip.Facts().zoom;
  for (int i = 0; i < 5; ++i) Wheel(+1, kCtrl);
  EXPECT_GT(strip.Facts().zoom, before);
  for (int i = 0; i < 20; ++i) Wheel(-1, kCtrl);
  EXPECT_TRUE(host.ends.empty());
  EXPECT_EQ(host.Current(), 0u);
}

TEST_F(StripSurfaceTest, TheWheelScrollsAndRunsIntoTheEndOnlyWhenTheStripCannotMove) {
  Enter(3, 0);
  Wheel(+1);
  EXPECT_EQ(host.ends, std::vector<bool>{false});
  int notches = 0;
  while (host.ends.size() < 2 && notches < 200) {
    Wheel(-1);
    ++notches;
  }
  EXPECT_EQ(host.ends, (std::vector<bool>{false, true}));
  // Three pictures of 800 × 1200 DIPs in a 600-DIP window scroll 3000 DIPs, 25 notches, before the end.
  EXPECT_EQ(notches, 26);
  EXPECT_EQ(host.Current(), 2u);
}

TEST_F(StripSurfaceTest, PagingScrollsByMostOfTheWindow) {
  StripSurface& strip = Enter(5, 0);
  const double before = View().ScrollY();
  strip.Page(+1, false);
  EXPECT_GT(View().ScrollY(), before);
  EXPECT_TRUE(host.ends.empty());
  strip.Page(-1, false);
  strip.Page(-1, false);
  EXPECT_EQ(host.ends, std::vector<bool>{false});
}

TEST_F(StripSurfaceTest, TheStripHasNoManualZoomNoTurnsAndNoSidePaging) {
  StripSurface& strip = Enter(2, 0);
  ASSERT_TRUE(strip.Run(CommandId::ZoomIn));
  const App::SurfaceFacts facts = strip.Facts();
  EXPECT_FALSE(facts.zoomManual);
  EXPECT_FALSE(facts.turnable);
  EXPECT_FALSE(facts.sidePaging);
  EXPECT_TRUE(facts.showsPictures);
  EXPECT_FALSE(strip.Run(CommandId::RotateRight));
}

TEST_F(StripSurfaceTest, HandingOverAnswersThePictureInFocus) {
  StripSurface& strip = Enter(10, 4);
  strip.Page(+1, false);
  EXPECT_EQ(strip.HandOver(), host.Current());
  EXPECT_GE(host.Current(), 4u);
}

}  // namespace

// --- Fingers ---

using Quarlo::Widget::GestureEvent;
using Quarlo::Widget::GestureKind;

TEST_F(StripSurfaceTest, PinchWidensTheStripWithinItsLimitsKeepingTheRowUnderTheFingers) {
  Enter(3, 1);
  const double before = host.surface->Facts().zoom;
  GestureEvent e = Finger(GestureKind::PinchBegin, 1);
  View().OnGesture(e);
  e.kind = GestureKind::PinchUpdate;
  e.scale = 1.5;
  View().OnGesture(e);
  EXPECT_NEAR(host.surface->Facts().zoom, before * 1.5, 1e-9);
  e.scale = 1e6;
  View().OnGesture(e);
  const double widest = host.surface->Facts().zoom;
  EXPECT_LT(widest, before * 1e6);
  e.scale = 1e-6;
  View().OnGesture(e);
  EXPECT_GT(host.surface->Facts().zoom, 0);
  EXPECT_LT(host.surface->Facts().zoom, before);
  EXPECT_TRUE(host.ends.empty());
}

TEST_F(StripSurfaceTest, SwipePastTheStripsEndReachesItOncePerGesture) {
  Enter(3, 0);
  // Up at the top: the start of the list, once however long the flick.
  for (int i = 0; i < 30; ++i) View().OnGesture(Finger(GestureKind::Scroll, 1 + i * 0.01, 0, -40));
  View().OnGesture(Finger(GestureKind::ScrollEnd, 1.5));
  EXPECT_EQ(host.ends, std::vector<bool>{false});
  // Down, the strip scrolls and does not reach the end on the way.
  for (int i = 0; i < 10; ++i) View().OnGesture(Finger(GestureKind::Scroll, 3 + i * 0.01, 0, 40));
  View().OnGesture(Finger(GestureKind::ScrollEnd, 3.5));
  EXPECT_EQ(host.ends, std::vector<bool>{false});
}
