// The Settings command as the controller applies what the dialog's OK changed: the dialog is driven as a
// user drives it, and what the viewer shows afterwards is checked.

#include <algorithm>
#include <functional>

#include "app/viewer_seams.h"
#include "support/named_widgets.h"
#include "viewer_fixture.h"
#include "views/settings/settings_dialog.h"
#include "widget/input/check_box.h"
#include "widget/input/combo_box.h"
#include "widget/input/number_box.h"
#include "widget/input/text_box.h"
#include "widget/window.h"

namespace {

using Quarlo::View::PageMode;
using Quarlo::View::TextId;
namespace W = Quarlo::Widget;
namespace In = Quarlo::Widget::Input;

using Quarlo::Test::FindNamed;

class MainWindowSettingsTest : public MainWindowTest {
 protected:
  void TearDown() override { W::Kit::SettingsRecord() = W::Kit::KitSettings{}; }

  // Runs the Settings command; once the dialog shows, act changes its controls and OK is pressed. A box
  // shown after it (a failed save's message) is kept in boxes and closed with Escape.
  void ChangeSettings(const std::function<void(App::SettingsDialog&)>& act) {
    bool shown = false;
    W::Kit::SettingsRecord().onDialogShown = [&](W::Window& window, const std::string& title) {
      auto* dialog = dynamic_cast<App::SettingsDialog*>(&window);
      if (!dialog) {
        DialogAnswers::Shown box{title, {}};
        if (window.Root()) CollectTexts(*window.Root(), box.texts);
        boxes.push_back(std::move(box));
        Application::Instance().Post([&window] { HeadlessWindow::Of(window).KeyDown(Key(Vk::Escape)); });
        return;
      }
      shown = true;
      Application::Instance().Post([dialog, act] {
        act(*dialog);
        FindNamed<In::Button>(dialog->Root(), Text(TextId::Ok))->Click();
      });
    };
    viewer->RunCommand(CommandId::Settings);
    W::Kit::SettingsRecord() = W::Kit::KitSettings{};
    ASSERT_TRUE(shown) << "the settings dialog did not open";
    Settle();
  }

  static void PickLayout(App::SettingsDialog& dialog, PageMode mode) {
    auto* layout =
        FindNamed<In::ComboBox>(&dialog.PageContainer(App::SettingsPage::Pages), Text(TextId::PageLayout));
    ASSERT_NE(layout, nullptr);
    layout->SetSelected(static_cast<int>(mode));
  }

  std::vector<DialogAnswers::Shown> boxes;
};

// The gap alone changes only the spread's layout: the zoom the user chose stays, and the pages move apart.
TEST_F(MainWindowSettingsTest, ChangingTheGapReshowsTheSpreadAtItsZoom) {
  const std::string pics = PictureFolder(4);
  settings.pageMode = PageMode::TwoPages;
  settings.coverAlone = false;
  settings.pageGap = 0;
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::ZoomIn);
  viewer->RunCommand(CommandId::ZoomIn);
  const App::ViewerState before = viewer->State();
  ASSERT_EQ(before.pages.size(), 2u);
  ASSERT_TRUE(before.zoomManual);

  ChangeSettings([](App::SettingsDialog& dialog) {
    auto* gap =
        FindNamed<In::NumberBox>(&dialog.PageContainer(App::SettingsPage::Pages), Text(TextId::PageGap));
    ASSERT_NE(gap, nullptr);
    gap->Box().SetText("40");
  });

  const App::ViewerState after = viewer->State();
  EXPECT_EQ(viewer->Current(), 0u);
  EXPECT_EQ(after.pages.size(), 2u);
  EXPECT_TRUE(after.zoomManual);
  EXPECT_DOUBLE_EQ(after.zoom, before.zoom);
  EXPECT_FLOAT_EQ(after.rotatedSize.width, before.rotatedSize.width + 40);
  EXPECT_FLOAT_EQ(after.rotatedSize.height, before.rotatedSize.height);
}

// New decode options decode the shown pictures anew and nothing else: the source is not read again, so the
// image list stays where it was, no "open" line is written and the recent list does not move.
TEST_F(MainWindowSettingsTest, NewDecodeOptionsDecodeThePicturesAgainWithoutOpeningTheSourceAgain) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->GoTo(1);
  Settle();
  viewer->RunCommand(CommandId::ShowList);
  const std::vector<std::string> recent = settings.recent;
  const auto opensIn = [](const std::vector<std::string>& lines) {
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.starts_with("open "); });
  };
  const std::ptrdiff_t opens = opensIn(TraceLines());
  const bool colorManage = settings.colorManage;

  ChangeSettings([](App::SettingsDialog& dialog) {
    auto* box =
        FindNamed<In::CheckBox>(&dialog.PageContainer(App::SettingsPage::View), Text(TextId::ColorManage));
    ASSERT_NE(box, nullptr);
    box->Click();
  });

  EXPECT_NE(settings.colorManage, colorManage);
  EXPECT_EQ(opensIn(TraceLines()), opens);
  EXPECT_EQ(settings.recent, recent);
  EXPECT_TRUE(viewer->State().listShown);
  EXPECT_EQ(viewer->Current(), 1u);
  viewer->RunCommand(CommandId::ShowList);
  Settle();
  EXPECT_EQ(viewer->State().pages.size(), 1u);
}

// A change of layout keeps the picture the user had reached; two pages land on the start of the spread
// that holds it (with the cover alone, spreads start at 0, 1, 3 and 5).
TEST_F(MainWindowSettingsTest, ChangingTheLayoutKeepsThePicture) {
  struct Case {
    PageMode from;
    PageMode to;
    size_t expected;
    size_t pages;
  };
  // pages 0: the strip, which shows no spread.
  const Case cases[] = {{PageMode::Webtoon, PageMode::SinglePage, 4, 1},
                        {PageMode::Webtoon, PageMode::TwoPages, 3, 2},
                        {PageMode::SinglePage, PageMode::TwoPages, 3, 2},
                        {PageMode::SinglePage, PageMode::Webtoon, 4, 0},
                        {PageMode::TwoPages, PageMode::Webtoon, 3, 0}};
  const std::string pics = PictureFolder(7);
  for (const Case& c : cases) {
    const std::string name =
        std::to_string(static_cast<int>(c.from)) + " to " + std::to_string(static_cast<int>(c.to));
    settings.pageMode = c.from;
    Start();
    ASSERT_TRUE(OpenAndSettle(pics));
    viewer->GoTo(4);
    Settle();
    // Two pages show 4 with 3, the spread's start.
    ASSERT_EQ(viewer->Current(), c.from == PageMode::TwoPages ? 3u : 4u) << name;

    ChangeSettings([&](App::SettingsDialog& dialog) { PickLayout(dialog, c.to); });

    const App::SurfaceKind surface =
        c.to == PageMode::Webtoon ? App::SurfaceKind::Strip : App::SurfaceKind::Pictures;
    EXPECT_EQ(viewer->State().surface, surface) << name;
    EXPECT_EQ(viewer->Current(), c.expected) << name;
    if (c.pages > 0) EXPECT_EQ(viewer->State().pages.size(), c.pages) << name;
    viewer.reset();
  }
}

// Unticking "cover alone" pairs the pictures anew: the spread the user was on (4 and 5 of 7) becomes
// 3 and 4 or 5 and 6; the view moves to the start of the new spread holding the first of them.
TEST_F(MainWindowSettingsTest, ANewPairingStartsTheSpreadAfresh) {
  const std::string pics = PictureFolder(7);
  settings.pageMode = PageMode::TwoPages;
  settings.coverAlone = true;
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->GoTo(3);
  Settle();
  ASSERT_EQ(viewer->Current(), 3u);

  ChangeSettings([](App::SettingsDialog& dialog) {
    auto* cover =
        FindNamed<In::CheckBox>(&dialog.PageContainer(App::SettingsPage::Pages), Text(TextId::CoverAlone));
    ASSERT_NE(cover, nullptr);
    cover->Click();
  });

  EXPECT_EQ(viewer->Current(), 2u);
  EXPECT_EQ(viewer->State().pages.size(), 2u);
  EXPECT_TRUE(Traced("show 3/7 p03.png"));
}

// The file commands and the bookmark commands hear the store's status through their seams; each decides
// whether a failure is worth a word.
TEST_F(MainWindowSettingsTest, TheSeamsHandTheSaveStatusToTheFeatures) {
  Start();
  App::FileOpsSeam files(*viewer);
  App::BookmarkSeam bookmarks(*viewer);
  EXPECT_TRUE(files.SaveSettings());
  EXPECT_TRUE(bookmarks.SaveSettings());

  files.SettingsRecord().convertFolder = std::string("/a\0b", 4);  // a value the store refuses
  EXPECT_FALSE(files.SaveSettings());
  EXPECT_FALSE(bookmarks.SaveSettings());
}

// The store refusing the record is told in a box titled as the dialog, and the new values stay in effect
// for this run; a save that succeeds shows nothing.
TEST_F(MainWindowSettingsTest, AFailedSaveIsReportedAndTheChangesStay) {
  const std::string pics = PictureFolder(7);
  for (const bool refused : {false, true}) {
    settings.pageMode = PageMode::SinglePage;
    settings.convertFolder = refused ? std::string("/a\0b", 4) : std::string();  // a value the store refuses
    boxes.clear();
    Start();
    ASSERT_TRUE(OpenAndSettle(pics));
    viewer->GoTo(4);
    Settle();

    ChangeSettings([](App::SettingsDialog& dialog) { PickLayout(dialog, PageMode::TwoPages); });

    EXPECT_EQ(viewer->State().pages.size(), 2u) << refused;
    if (!refused) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].title, Text(TextId::SettingsTitle));
      EXPECT_NE(std::find(boxes[0].texts.begin(), boxes[0].texts.end(), Text(TextId::SettingsNotSaved)),
                boxes[0].texts.end());
    }
    viewer.reset();
  }
}

}  // namespace
