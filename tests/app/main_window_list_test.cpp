// The image list through the window: shown over the pictures with the current tile, a tile chosen, the
// thumbnails as they arrive, and the sort order kept for later lists.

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

// --- The image list ---

// The window point at the centre of a tile of the image list.
Quarlo::Widget::Point TileCentre(const MainWindow& viewer, int64_t index) {
  const auto& view = *FindInTree<Quarlo::Widget::List::TileView>(viewer.Window()->Root());
  const Rect tile = view.TileRect(index);
  return view.LocalToWindow({tile.x + tile.width / 2, tile.y + tile.height / 2});
}

TEST_F(MainWindowTest, ShowListNeedsAnOpenList) {
  Start();
  viewer->RunCommand(CommandId::ShowList);
  EXPECT_FALSE(viewer->State().listShown);
  EXPECT_FALSE((viewer->State().surface == App::SurfaceKind::ImageList));
  EXPECT_FALSE(Traced("list shown"));
}

// Opening p17.png makes index 16 current; the trace numbers pictures from one, so index 12 is
// traced as "13/30 p13.png".
TEST_F(MainWindowTest, ShowListSelectsAndCentresTheCurrentTileAndTakesTheKeys) {
  const std::string pics = PictureFolder(30);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics + "/p17.png"));
  Native().Resize({700, 500});                    // three columns, three rows in view
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Enter)));  // Enter runs ShowList while the list is hidden
  ASSERT_TRUE(viewer->State().listShown);
  EXPECT_TRUE(Traced("list shown"));
  const auto& view = *FindInTree<Quarlo::Widget::List::TileView>(viewer->Window()->Root());
  EXPECT_TRUE(view.IsVisible());
  EXPECT_FALSE((viewer->State().surface == App::SurfaceKind::Pictures));
  EXPECT_TRUE(view.IsFocused());
  // The selection is the single range {16, 17}, which begins at the current index 16.
  EXPECT_EQ(view.selection.Ranges(), (std::vector<Quarlo::Widget::Models::IndexRange>{{16, 17}}));
  // Row 5 of the three-column grid sits in the middle of the list.
  const Rect row = view.TileRect(16);
  // One pixel of slack allows for rounding when the tile centre and the view's half height are
  // compared.
  EXPECT_NEAR(row.y + row.height / 2, view.ActualSize().height / 2, 1);

  // Navigation keys and Enter now go to the list, not to the pictures.
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Left)));
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Up)));
  // Moving in the list only moves the selection: the current picture stays 16 until Enter opens
  // the tile.
  EXPECT_EQ(viewer->Current(), 16u);
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Enter)));
  Settle();
  EXPECT_FALSE(viewer->State().listShown);
  // 16, one step Left to 15, then one row of three Up to 12.
  EXPECT_EQ(viewer->Current(), 12u);
  EXPECT_TRUE(Traced("list hidden"));
  EXPECT_TRUE(Traced("show 13/30 p13.png"));
  EXPECT_TRUE((viewer->State().surface == App::SurfaceKind::Pictures));
}

TEST_F(MainWindowTest, DoubleClickOnATileShowsThatPictureAndEscHidesTheList) {
  const std::string pics = PictureFolder(30);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ShowList);
  // The click counts 1 then 2 make the native window see a single click followed by a double click
  // on tile 2.
  Native().Press(TileCentre(*viewer, 2), PointerButton::Left, 1);
  Native().Release(TileCentre(*viewer, 2));
  Native().Press(TileCentre(*viewer, 2), PointerButton::Left, 2);
  Native().Release(TileCentre(*viewer, 2));
  Settle();
  EXPECT_FALSE(viewer->State().listShown);
  // Tile index 2 is the third picture, traced as "show 3/30 p03.png".
  EXPECT_EQ(viewer->Current(), 2u);
  EXPECT_TRUE(Traced("show 3/30 p03.png"));

  viewer->RunCommand(CommandId::ShowList);
  ASSERT_TRUE(viewer->State().listShown);
  // Truncating the trace file drops the "list hidden" line the double click wrote, so the check
  // below sees only what Esc wrote.
  std::ofstream(TracePath(), std::ios::trunc).close();
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Escape)));
  EXPECT_FALSE(viewer->State().listShown);
  EXPECT_TRUE(Traced("list hidden"));
  // The window still exists, so Esc only hid the list and did not close anything.
  EXPECT_TRUE(Native().exists);
}

TEST_F(MainWindowTest, TilesShowThumbnailsAsTheyArrive) {
  const std::string pics = PictureFolder(5);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ShowList);
  // RunUntil keeps the application loop turning until the predicate is true; each pass paints into
  // a new recording canvas and counts its DrawBitmap calls, so the loop ends once all five tiles
  // draw a thumbnail.
  Application::Instance().RunUntil([this] {
    Quarlo::Widget::Testing::RecordingCanvas canvas;
    Native().Paint(canvas);
    return canvas.Calls("DrawBitmap").size() == 5;
  });
  EXPECT_EQ(viewer->State().listBitmaps, 5u);
  // Closing the source drops every list bitmap and hides the list.
  viewer->CloseSource();
  EXPECT_EQ(viewer->State().listBitmaps, 0u);
  EXPECT_FALSE(viewer->State().listShown);
}

TEST_F(MainWindowTest, ArchiveEntriesAreTitledByTheirOwnFileName) {
  const std::string archive = folder.At("book.cbz");
  // The two entries sit in different subfolders of the zip; the titles checked below keep only the
  // name after the last slash.
  Quarlo::Test::WriteFileBytes(archive, Quarlo::Test::BuildZip({Entry("chapter1/001.png", Png(20, 30)),
                                                                Entry("chapter2/002.png", Png(20, 30))})
                                            .bytes);
  Start();
  ASSERT_TRUE(OpenAndSettle(archive));
  auto& source = *FindInTree<Quarlo::Widget::List::TileView>(viewer->Window()->Root())->DataSource();
  EXPECT_EQ(source.Count(), 2);
  EXPECT_EQ(source.Title(0), "001.png");
  EXPECT_EQ(source.Title(1), "002.png");
  // Index 2 is one past the last of two entries and gives an empty title.
  EXPECT_EQ(source.Title(2), "");
}

TEST_F(MainWindowTest, ResortKeepsTheCurrentPictureAndAppliesToListsOpenedLater) {
  // Sizes grow with the name: p01 is the smallest file.
  for (int i = 1; i <= 5; ++i) {
    // p01 is 10 x 10 and p05 is 50 x 50, so ordering by size matches ordering by name.
    folder.AddFile("sized/p0" + std::to_string(i) + ".png", Png(10 * i, 10 * i));
  }
  Start();
  // With no list open no sort item can be chosen; the item text is streamed into the failure
  // message to name it.
  for (const auto& item : viewer->SortMenuItems()) {
    EXPECT_TRUE(!item.IsSelectable()) << item.text;
  }
  ASSERT_TRUE(OpenAndSettle(folder.At("sized/p02.png")));
  // The third key item is Size, which is why items[2] is the checked one below.
  ASSERT_TRUE(viewer->RunSortMenuItem(App::kSortMenuFirstKeyId + 2));  // Size, ascending
  ASSERT_TRUE(viewer->RunSortMenuItem(App::kSortMenuDescendingId));
  Settle();
  EXPECT_EQ(viewer->State().sortKey, Quarlo::View::SortKey::Size);
  EXPECT_TRUE(viewer->State().sortDescending);
  EXPECT_EQ(viewer->List().items.front().name, "p05.png");
  EXPECT_EQ(viewer->List().items[viewer->Current()].name, "p02.png");
  // Descending by size gives p05, p04, p03, p02, p01, so p02 moves from index 1 to index 3: the
  // current picture follows its file, traced as "show 4/5".
  EXPECT_EQ(viewer->Current(), 3u);
  EXPECT_TRUE(Traced("show 4/5 p02.png"));
  const auto items = viewer->SortMenuItems();
  ASSERT_EQ(items.size(), 6u);
  EXPECT_TRUE(items[2].checked);
  EXPECT_FALSE(items[0].checked);
  EXPECT_TRUE(items[5].checked);
  EXPECT_TRUE(items[5].enabled);
  EXPECT_FALSE(viewer->RunSortMenuItem(204));

  // Opening the folder again keeps size descending, so the chosen order holds for every list
  // opened later.
  ASSERT_TRUE(OpenAndSettle(folder.At("sized")));
  EXPECT_EQ(viewer->List().items.front().name, "p05.png");
}

}  // namespace
