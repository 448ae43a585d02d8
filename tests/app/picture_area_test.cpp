// The picture area on a fake window: which surface is shown for the state of the window, and a change of
// layout handing the position over from the old layout to the new one.

#include "app/surfaces/picture_area.h"

#include <gtest/gtest.h>

#include "app/key_map.h"
#include "app/viewer_state.h"
#include "surface_host_double.h"
#include "widget/widget.h"

namespace {

using App::PictureArea;
using App::SurfaceKind;
using Quarlo::View::PageMode;

class PictureAreaTest : public ::testing::Test {
 protected:
  // Puts the area's widget tree at the root of the fake host and lays it out at 800 × 600, so
  // every test starts on a sized, laid-out area.
  PictureAreaTest() {
    host.widgets.SetRoot(area.Build());
    host.widgets.SetClientSize({800, 600});
    host.widgets.UpdateLayout();
  }

  // Reads the surface through FillState on a fresh ViewerState, so the test checks what the area
  // reports to the window.
  SurfaceKind Shown() const {
    App::ViewerState state;
    area.FillState(state);
    return state.surface;
  }

  // Opens count pictures at index 0, as the window does.
  void Open(size_t count) {
    // Each picture is a 400 × 600 one made in memory; the fake host names them p1.png, p2.png, ...
    std::vector<PicturePtr> pictures;
    for (size_t i = 0; i < count; ++i) pictures.push_back(Made(400, 600));
    host.Open(std::move(pictures));
    // The host's Open only tells its own surface, which stays null here, so the area must be told
    // itself.
    area.ListOpened(false);
  }

  FakeSurfaceHost host;
  App::KeyMap keys;
  // Declared after host and keys, so both are built before the area that takes them.
  PictureArea area{host, keys, PageMode::SinglePage};
};

TEST_F(PictureAreaTest, TheShownSurfaceFollowsTheStateOfTheWindow) {
  struct Step {
    const char* what;
    std::function<void(PictureArea&)> act;
    SurfaceKind shown;
  };
  // The steps run in order on one area, each starting from the state the step before left; for
  // example, the list asked for on the Welcome screen is not shown once Open(3) runs.
  const Step steps[] = {
      {"a message with nothing open", [](PictureArea& a) { a.ShowMessage("Cannot open", ""); },
       SurfaceKind::Message},
      {"the message cleared", [](PictureArea& a) { a.ClearMessage(); }, SurfaceKind::Welcome},
      {"the image list needs a list", [](PictureArea& a) { a.CoverWithList(true); }, SurfaceKind::Welcome},
      {"a list opened: the pictures, never a list asked for before", [this](PictureArea&) { Open(3); },
       SurfaceKind::Pictures},
      {"the image list covers the pictures", [](PictureArea& a) { a.CoverWithList(true); },
       SurfaceKind::ImageList},
      {"the list gives way", [](PictureArea& a) { a.CoverWithList(false); }, SurfaceKind::Pictures},
      {"a picture fails", [](PictureArea& a) { a.ShowMessage("Cannot show", "Damaged"); },
       SurfaceKind::Message},
      {"the image list covers the message", [](PictureArea& a) { a.CoverWithList(true); },
       SurfaceKind::ImageList},
      {"and gives way to it again", [](PictureArea& a) { a.CoverWithList(false); }, SurfaceKind::Message},
      {"the strip takes over", [](PictureArea& a) { a.SetLayout(PageMode::Webtoon); }, SurfaceKind::Message},
      {"the message cleared", [](PictureArea& a) { a.ClearMessage(); }, SurfaceKind::Strip},
      {"another list opened", [this](PictureArea&) { Open(2); }, SurfaceKind::Strip},
  };
  host.settings.pageMode = PageMode::SinglePage;
  for (const Step& step : steps) {
    // Switches the settings' page mode just before the Webtoon layout is set; the match is on the
    // step's text, so changing that text skips the switch.
    if (std::string(step.what) == "the strip takes over") host.settings.pageMode = PageMode::Webtoon;
    step.act(area);
    // Names the failing step in the message.
    EXPECT_EQ(Shown(), step.shown) << step.what;
  }
}

TEST_F(PictureAreaTest, TheImageListLeavesTheFocusWhenItGivesWay) {
  Open(3);
  area.CoverWithList(true);
  EXPECT_TRUE(area.ListShown());
  area.CoverWithList(false);
  EXPECT_FALSE(area.ListShown());
  // Exactly one ReleaseFocus reached the fake host when the list gave way.
  EXPECT_EQ(host.focusReleases, 1);
}

TEST_F(PictureAreaTest, ALayoutChangeHandsThePositionOver) {
  Open(8);
  // Index 5 of 8 pictures is the position the layouts must hand over.
  area.GoTo(5, false);
  host.settings.pageMode = PageMode::Webtoon;
  area.SetLayout(PageMode::Webtoon);
  EXPECT_EQ(host.Current(), 5u);
  EXPECT_EQ(Shown(), SurfaceKind::Strip);
  // The settings' page mode is changed before each SetLayout.
  host.settings.pageMode = PageMode::TwoPages;
  area.SetLayout(PageMode::TwoPages);
  EXPECT_EQ(Shown(), SurfaceKind::Pictures);
  // Two pages land on the start of the spread that holds the picture.
  EXPECT_EQ(host.Current(), 5u);
}

TEST_F(PictureAreaTest, CommandsGoToTheShownSurfaceThenToTheLayoutBeneath) {
  Open(2);
  area.CoverWithList(true);
  // The image list runs no fit command: the pages beneath it do.
  EXPECT_TRUE(area.Run(App::CommandId::FitWidth));
  // The fit command lands in the host's shared settings record.
  EXPECT_EQ(host.settings.fitMode, Quarlo::View::FitMode::FitWidth);
  // Next is not run while the list covers the pages.
  EXPECT_FALSE(area.Run(App::CommandId::Next));
}

}  // namespace
