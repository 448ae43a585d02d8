// The pages on a fake window: what a wheel notch, a click and paging mean over one picture or a spread,
// where a jump lands, and the message when a spread cannot be shown.

#include "app/surfaces/pages_surface.h"

#include <gtest/gtest.h>

#include "app/viewer_state.h"
#include "surface_host_double.h"
#include "views/picture_view.h"
#include "views/view_input.h"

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
