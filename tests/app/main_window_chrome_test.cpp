// The viewer window's chrome on the headless window and clock: the frame's space for the bars, the bars
// hiding and coming back, the side arrows, the bottom bar and its slider, the tool bar's states, the
// notice, and the dialogs, pickers and drops the controller runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chrome_items.h"
#include "app/viewer_fixture.h"
#include "app/viewer_window.h"
#include "support/headless_drop_target.h"
#include "support/headless_file_picker.h"
#include "views/chrome.h"
#include "views/frame.h"
#include "views/notice_bubble.h"
#include "views/picture_view.h"
#include "views/welcome_panel.h"
#include "widget/host.h"
#include "widget/input/button.h"
#include "widget/input/label.h"
#include "widget/input/slider.h"
#include "widget/input/split_button.h"
#include "widget/input/toolbar.h"
#include "widget/scroll_viewer.h"

namespace {

using Quarlo::View::TextId;

using Quarlo::Widget::Point;
using Quarlo::Widget::Input::Button;
using Quarlo::Widget::Input::DropDownButton;
using Quarlo::Widget::Input::ToolbarItem;
using Quarlo::Widget::Testing::AdvanceHeadlessClock;

// Seconds of pointer rest after which unpinned bars hide: a rest of 1.5 s keeps them, and 0.6 s
// more (2.1 s in all) is past it.
constexpr double kHide = 2.0;

// Helpers that read the chrome through the viewer. Snap() returns the snapshot by value, so each
// call sees the state at that moment and a snapshot must be taken again after every action.
class ChromeTest : public MainWindowTest {
 protected:
  const App::Chrome& Chrome() const { return viewer->ChromeControls(); }
  App::ChromeSnapshot Snap() const { return viewer->State().chrome; }
  // Forces a layout pass, so that contentBounds and where the bars sit match the latest show or
  // hide before the test reads them or moves the pointer onto a bar.
  void Layout() { viewer->Window()->UpdateLayout(); }
  bool BarsVisible() const { return Snap().barsShown; }
  // Finds the tool bar entry whose id is the command's mapped item id. If there is none, it adds a
  // non-fatal failure and returns a default ToolbarItem, so the caller's EXPECT still runs against
  // default values.
  ToolbarItem Item(CommandId id) const {
    for (const ToolbarItem& item : Chrome().ToolBar().Items()) {
      if (item.id == App::ItemIdOf(id)) return item;
    }
    ADD_FAILURE() << "no tool bar item for " << App::Label(id);
    return {};
  }
  // The middle of the picture area, away from the bars and the arrows.
  static constexpr Point kMiddle{550, 380};
};

// With the 1100 by 760 client area, pinned bars take 48 px at the top and 48 px at the bottom. The
// picture gets y 48 with a height of 760 - 96 = 664, and resting past kHide changes nothing.
TEST_F(ChromeTest, PinnedBarsKeepThePictureBetweenThemAndNeverHide) {
  settings.pinBars = true;
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // The last move is made in the middle, so the rest timer runs away from the bars; an unpinned
  // window would have hidden them by kHide + 1.
  Native().Move(kMiddle);
  AdvanceHeadlessClock(kHide + 1);
  Layout();
  EXPECT_TRUE(BarsVisible());
  EXPECT_TRUE(Snap().reserveSpace);
  EXPECT_EQ(Snap().contentBounds, (Rect{0, 48, 1100, 760 - 96}));
  // Full screen overlays and hides them even when pinned.
  viewer->SetFullScreen(true);
  EXPECT_FALSE(BarsVisible());
  EXPECT_FALSE(Snap().reserveSpace);
  // In full screen the bars act as if unpinned: a move brings them back over the picture, and
  // kHide + 0.1 of rest hides them again. Leaving full screen shows them pinned at once.
  Native().Move(Point{500, 300});
  EXPECT_TRUE(BarsVisible());
  AdvanceHeadlessClock(kHide + 0.1);
  EXPECT_FALSE(BarsVisible());
  viewer->SetFullScreen(false);
  EXPECT_TRUE(BarsVisible());
}

// With nothing holding the bars, a rest longer than kHide hides the top bar, the bottom bar and
// the arrows together.
TEST_F(ChromeTest, UnpinnedBarsHideAfterThePointerRestsAndReturnOnAMove) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  Native().Move(kMiddle);
  // 1.5 s is under kHide, so the bars are still up; the next 0.6 s brings the rest to 2.1 s and
  // hides them.
  AdvanceHeadlessClock(kHide - 0.5);
  EXPECT_TRUE(BarsVisible());
  AdvanceHeadlessClock(0.6);
  // The layout pass is needed before contentBounds grows to the whole client area.
  Layout();
  EXPECT_FALSE(BarsVisible());
  EXPECT_FALSE(Snap().bottomBarShown);
  EXPECT_FALSE(Snap().arrowsShown);
  // The picture runs under where the bars were.
  EXPECT_EQ(Snap().contentBounds, (Rect{0, 0, 1100, 760}));
  EXPECT_TRUE(Traced("bars hidden"));
  // A move to the same whole pixel is no move.
  Native().Move(kMiddle);
  EXPECT_FALSE(BarsVisible());
  // A shift of a single whole pixel counts as a move and shows the bars again.
  Native().Move(Point{kMiddle.x + 1, kMiddle.y});
  EXPECT_TRUE(BarsVisible());
  EXPECT_TRUE(Traced("bars shown"));
}

TEST_F(ChromeTest, BarsStayWhileThePointerRestsOnThemOrAMenuIsOpen) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // The bars come back under a pointer that then rests on them.
  Native().Move(kMiddle);
  AdvanceHeadlessClock(kHide + 0.1);
  ASSERT_FALSE(BarsVisible());
  // A point 20 px from the top lies in the top bar once it is back. The layout pass arranges the
  // shown bar under the pointer, so the long rest that follows is a rest on the bar, and three
  // times kHide does not hide it.
  Native().Move(Point{300, 20});
  Layout();
  AdvanceHeadlessClock(kHide * 3);
  EXPECT_TRUE(BarsVisible());
  // Back in the middle, the usual rest hides the bars again.
  Native().Move(kMiddle);
  AdvanceHeadlessClock(kHide + 0.1);
  EXPECT_FALSE(BarsVisible());

  // A 5 px move shows the bars so that the layout menu button can be reached.
  Native().Move(Point{kMiddle.x, kMiddle.y + 5});
  Layout();
  // Scans the items for the layout menu's id and takes the widget at the same index. The
  // dynamic_cast gives null if that entry is not a drop-down button, which ASSERT_NE catches.
  DropDownButton* layout = nullptr;
  for (size_t i = 0; i < Chrome().ToolBar().Items().size(); ++i) {
    if (Chrome().ToolBar().Items()[i].id == App::kLayoutMenuId) {
      layout = dynamic_cast<DropDownButton*>(Chrome().ToolBar().EntryAt(i));
    }
  }
  ASSERT_NE(layout, nullptr);
  layout->SetExpanded(true);
  ASSERT_TRUE(Chrome().ToolBar().IsMenuOpen());
  // While the menu is open, twice kHide of rest still leaves the bars up.
  AdvanceHeadlessClock(kHide * 2);
  EXPECT_TRUE(BarsVisible());
  layout->SetExpanded(false);
  // The closed menu's popup goes from the loop.
  Application::Instance().DrainPosted();
  // Once the popup is gone, the resting pointer hides the bars as usual.
  AdvanceHeadlessClock(kHide + 0.1);
  EXPECT_FALSE(BarsVisible());
}

// With no list open, a rest past kHide keeps the bars up, and no bottom bar appears.
TEST_F(ChromeTest, BarsNeverHideWithoutPicturesOrWithAMessage) {
  Start();
  AdvanceHeadlessClock(kHide + 1);
  EXPECT_TRUE(BarsVisible());
  // Without a list there is nothing to page: no bottom bar.
  EXPECT_FALSE(Snap().bottomBarShown);
  // A failed Open of a missing path, followed by a move and a rest, still leaves the bars up.
  EXPECT_FALSE(viewer->Open(folder.At("missing")));
  Native().Move(kMiddle);
  AdvanceHeadlessClock(kHide + 1);
  EXPECT_TRUE(BarsVisible());
}

TEST_F(ChromeTest, ArrowsRunPreviousAndNextOrTheReverseInRightToLeftSpreads) {
  // Pinned, so that the bars stay while the loop waits for pictures.
  settings.pinBars = true;
  const std::string pics = PictureFolder(4);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  ASSERT_TRUE(Snap().arrowsShown);
  // A tool tip is the command's label followed by its key in parentheses; the accessible name is
  // the label alone.
  EXPECT_EQ(Snap().leftArrow.toolTip, App::Label(CommandId::Previous) + " (Left)");
  EXPECT_EQ(Snap().leftArrow.name, App::Label(CommandId::Previous));
  EXPECT_EQ(Snap().rightArrow.toolTip, App::Label(CommandId::Next) + " (Right)");
  // The right arrow runs Next, from index 0 to 1.
  Chrome().RightArrow().Click();
  Settle();
  EXPECT_EQ(viewer->Current(), 1u);

  // With no lone cover, two pages pair as 0-1 and 2-3. Right-to-left then swaps the side arrows,
  // so the left arrow carries Next and its tool tip.
  settings.coverAlone = false;
  viewer->RunCommand(CommandId::TwoPages);
  viewer->RunCommand(CommandId::RightToLeft);
  Settle();
  EXPECT_EQ(Snap().leftArrow.toolTip, App::Label(CommandId::Next) + " (Right)");
  const size_t before = viewer->Current();
  Chrome().LeftArrow().Click();
  Settle();
  EXPECT_GT(viewer->Current(), before);
  // The bottom bar's buttons are not swapped.
  viewer->GoTo(2);
  Settle();
  Chrome().PreviousButton().Click();
  Settle();
  EXPECT_EQ(viewer->Current(), 0u);

  // The webtoon layout shows no side arrows.
  viewer->RunCommand(CommandId::Webtoon);
  EXPECT_FALSE(Snap().arrowsShown);
}

TEST_F(ChromeTest, NoArrowsForOnePictureOrWhenSwitchedOff) {
  settings.pinBars = true;
  const std::string one = PictureFolder(1, "one");
  Start();
  ASSERT_TRUE(OpenAndSettle(one));
  EXPECT_FALSE(Snap().arrowsShown);
  EXPECT_FALSE(Snap().arrowsShown);
  // Destroying the viewer lets the next Start build a new window that reads sideArrows as false.
  viewer.reset();
  settings.sideArrows = false;
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_FALSE(Snap().arrowsShown);
}

// Before anything is open, the position text is empty and the slider and page buttons are
// disabled.
TEST_F(ChromeTest, BottomBarShowsPositionZoomAndTheSliderFollowsWithoutNavigating) {
  settings.pinBars = true;
  Start();
  EXPECT_EQ(Snap().position, "");
  EXPECT_FALSE(Snap().sliderEnabled);
  EXPECT_FALSE(Snap().pageButtonsEnabled);
  const std::string pics = PictureFolder(5);
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_EQ(Snap().position, "1 / 5");
  EXPECT_EQ(Snap().zoom, App::ZoomText(viewer->State().zoom));
  // The slider runs from 1 to the picture count, so index 3 reads as value 4 and "4 / 5".
  EXPECT_EQ(Snap().sliderMaximum, 5);
  EXPECT_TRUE(Snap().sliderEnabled);
  viewer->GoTo(3);
  Settle();
  EXPECT_EQ(Snap().sliderValue, 4);
  EXPECT_EQ(viewer->Current(), 3u);
  EXPECT_EQ(Snap().position, "4 / 5");

  // A drag to 1.5 goes to the second picture.
  Chrome().Slider().onValueChanged(1.5);
  Settle();
  EXPECT_EQ(viewer->Current(), 1u);
  EXPECT_EQ(Snap().sliderValue, 2);

  settings.coverAlone = false;
  viewer->RunCommand(CommandId::TwoPages);
  viewer->GoTo(0);
  Settle();
  EXPECT_EQ(Snap().position, "1\u20132 / 5");
  viewer->GoTo(4);
  Settle();
  EXPECT_EQ(Snap().position, "5 / 5");
}

TEST_F(ChromeTest, ToolBarStatesAndTheFileNameFollowTheWindow) {
  Start();
  // Before anything is open, the zoom items are disabled while Open is enabled, and no file name
  // is shown.
  EXPECT_FALSE(Item(CommandId::ZoomIn).enabled);
  EXPECT_TRUE(Item(CommandId::Open).enabled);
  EXPECT_EQ(Snap().fileName, "");
  const std::string pics = PictureFolder(2);
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_TRUE(Item(CommandId::ZoomIn).enabled);
  EXPECT_TRUE(Item(CommandId::Delete).enabled);
  EXPECT_EQ(Snap().fileName, "p01.png");
  // The Fullscreen item shows one glyph in a window and another in full screen.
  EXPECT_EQ(Item(CommandId::Fullscreen).icon, 0xE740u);
  viewer->RunCommand(CommandId::Fullscreen);
  EXPECT_EQ(Item(CommandId::Fullscreen).icon, 0xE73Fu);
  viewer->RunCommand(CommandId::Webtoon);
  // The webtoon layout disables rotation.
  EXPECT_FALSE(Item(CommandId::RotateLeft).enabled);

  // A tool bar press runs its command once the press is over.
  Chrome().ToolBar().onCommand(App::ItemIdOf(CommandId::ZoomLock), false);
  // Until the posted queue is drained, the setting has not changed.
  EXPECT_FALSE(settings.zoomLock);
  Application::Instance().DrainPosted();
  EXPECT_TRUE(settings.zoomLock);
  EXPECT_TRUE(Traced("command ZoomLock"));
  const size_t lines = TraceLines().size();
  // Neither an id with no command, such as 250, nor the More menu's id runs anything: the trace
  // gains no line after draining.
  Chrome().ToolBar().onCommand(250, false);
  Chrome().ToolBar().onCommand(App::kMoreMenuId, false);
  Application::Instance().DrainPosted();
  EXPECT_EQ(TraceLines().size(), lines);
}

// The bubble is the one NoticeBubble in the window's tree. Each new notice replaces the text and
// restarts the full time.
TEST_F(ChromeTest, ASecondNoticeReplacesTheFirstAndKeepsItsOwnTime) {
  Start();
  const App::NoticeBubble& notice = *FindInTree<App::NoticeBubble>(viewer->Window()->Root());
  viewer->Notice("first");
  AdvanceHeadlessClock(1.0);
  EXPECT_TRUE(notice.IsVisible());
  viewer->Notice("second");
  EXPECT_EQ(notice.Text(), "second");
  // The second notice is 1 s old here, not 2 s, so it is still at full strength.
  AdvanceHeadlessClock(1.0);
  EXPECT_TRUE(notice.IsVisible());
  EXPECT_FLOAT_EQ(notice.Strength(), 1);
  // It fades over the end of its time, then goes.
  AdvanceHeadlessClock(App::kNoticeSeconds - App::kNoticeFadeSeconds - 1.0 + App::kNoticeFadeSeconds / 2);
  viewer->Window()->GetAnimator().Tick();
  EXPECT_TRUE(notice.IsVisible());
  EXPECT_LT(notice.Strength(), 1);
  EXPECT_GT(notice.Strength(), 0);
  // A notice while the last one fades comes back whole.
  viewer->Notice("third");
  EXPECT_FLOAT_EQ(notice.Strength(), 1);
  AdvanceHeadlessClock(App::kNoticeSeconds + 0.05);
  EXPECT_FALSE(notice.IsVisible());
  EXPECT_TRUE(Traced("notice first"));
  EXPECT_TRUE(Traced("notice third"));
  // The bubble never takes hit tests, so it does not catch the pointer even while shown.
  EXPECT_FALSE(notice.IsHitTestVisible());
}

// Two recent entries give two recent buttons on the welcome surface. Opening switches to the
// pictures surface, and CloseFile brings the welcome back.
TEST_F(ChromeTest, WelcomeShowsUntilSomethingIsOpenAndItsRecentSectionAfterClosing) {
  settings.recent = {folder.At("a"), folder.At("b")};
  Start();
  EXPECT_TRUE((viewer->State().surface == App::SurfaceKind::Welcome));
  EXPECT_EQ(viewer->State().recentButtons, 2u);
  const std::string pics = PictureFolder(2);
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_FALSE((viewer->State().surface == App::SurfaceKind::Welcome));
  EXPECT_TRUE((viewer->State().surface == App::SurfaceKind::Pictures));
  viewer->RunCommand(CommandId::CloseFile);
  EXPECT_TRUE((viewer->State().surface == App::SurfaceKind::Welcome));
  EXPECT_FALSE((viewer->State().surface == App::SurfaceKind::Pictures));
  // Closing refills the recent section, now with the folder just seen first.
  EXPECT_EQ(viewer->State().recentButtons, 3u);
  EXPECT_EQ(settings.recent.front(), pics);
}

// Helpers that look into the welcome panel's widget tree.
class WelcomeRecentTest : public ChromeTest {
 protected:
  // The welcome panel's buttons in tree order.
  std::vector<Button*> PanelButtons() const {
    // Keeps the first WelcomePanel met in tree order; the !panel check skips any later match. With
    // no panel, the button list is empty.
    App::WelcomePanel* panel = nullptr;
    Quarlo::Widget::ForEachInTree(viewer->Window()->Root(), [&panel](Quarlo::Widget::Widget* w) {
      if (!panel) panel = dynamic_cast<App::WelcomePanel*>(w);
    });
    std::vector<Button*> buttons;
    if (!panel) return buttons;
    Quarlo::Widget::ForEachInTree(panel, [&buttons](Quarlo::Widget::Widget* w) {
      if (auto* button = dynamic_cast<Button*>(w)) buttons.push_back(button);
    });
    return buttons;
  }
  // The recent section's buttons: those whose tool tip is a path in the test's folder.
  std::vector<Button*> RecentButtons() const {
    std::vector<Button*> recent;
    for (Button* button : PanelButtons()) {
      // Only buttons whose tool tip starts with the test folder's path and a slash count, which
      // leaves out the panel's other buttons, such as Clear list.
      if (button->toolTip.starts_with(folder.Path() + "/")) recent.push_back(button);
    }
    return recent;
  }
};

TEST_F(WelcomeRecentTest, TwelveRecentEntriesShowTheFirstEight) {
  // The entries are pushed from entry12 down to entry1. Only the first 8, in list order, get
  // buttons.
  for (int i = 12; i >= 1; --i) settings.recent.push_back(folder.At("entry" + std::to_string(i)));
  Start();
  EXPECT_EQ(viewer->State().recentButtons, 8u);
  std::vector<std::string> shown;
  for (const Button* button : RecentButtons()) shown.push_back(button->Text());
  EXPECT_EQ(shown, (std::vector<std::string>{"entry12", "entry11", "entry10", "entry9", "entry8", "entry7",
                                             "entry6", "entry5"}));
}

TEST_F(WelcomeRecentTest, OnlyAnExistingFolderHasTheFolderIcon) {
  // Only the existing folder gets the folder glyph. A picture file, a .cbz whose content is the
  // text "zip", and a path that does not exist all get the picture glyph.
  constexpr char32_t kFolder = U'\uE8B7';
  constexpr char32_t kPicture = U'\uE8B9';
  const struct {
    std::string path;
    char32_t icon;
  } cases[] = {
      {PictureFolder(1, "album"), kFolder},
      {folder.AddFile("photo.png", Png(4, 4)), kPicture},
      {folder.AddFile("book.cbz", "zip"), kPicture},
      {folder.At("gone"), kPicture},
  };
  for (const auto& c : cases) settings.recent.push_back(c.path);
  Start();
  const auto buttons = RecentButtons();
  // The buttons follow the recent list's order, so index i checks case i.
  ASSERT_EQ(buttons.size(), std::size(cases));
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->toolTip, cases[i].path);
    EXPECT_EQ(uint32_t(buttons[i]->IconGlyph()), uint32_t(cases[i].icon)) << cases[i].path;
  }
}

// Saving first and loading back 3 entries shows that the empty lists read later were written by
// the clear itself.
TEST_F(WelcomeRecentTest, ClearListEmptiesTheSectionAndSavesAtOnce) {
  settings.recent = {folder.At("a"), folder.At("b"), folder.At("c")};
  // A place entry under folder a, which the clear removes along with the recent list.
  settings.places = {{folder.At("a"), folder.At("a/p2.png"), 1}};
  ASSERT_TRUE(settings.Save());
  ASSERT_EQ(Settings::Load().recent.size(), 3u);
  Start();
  Button* clear = nullptr;
  for (Button* button : PanelButtons()) {
    if (button->Text() == Text(Quarlo::View::TextId::ClearList)) clear = button;
  }
  ASSERT_NE(clear, nullptr);
  // The queue is drained after Invoke so that any work the click posted has run before the checks.
  clear->Invoke();
  Application::Instance().DrainPosted();
  EXPECT_EQ(viewer->State().recentButtons, 0u);
  EXPECT_TRUE(RecentButtons().empty());
  EXPECT_TRUE(settings.recent.empty());
  EXPECT_TRUE(settings.places.empty()) << "where the sources were left goes with them";
  // The hive already holds the empty lists, with the window still open.
  EXPECT_TRUE(Settings::Load().recent.empty());
  EXPECT_TRUE(Settings::Load().places.empty());
  // The window is still open when the store already holds the empty lists.
  EXPECT_TRUE(Native().exists);
}

TEST_F(ChromeTest, OpenAndFolderDialogsOpenWhatWasChosen) {
  // Clears the queued replies and the record of shown pickers, so the counts below start at zero.
  Quarlo::Widget::Testing::ResetPickers();
  const std::string pics = PictureFolder(3);
  Start();
  // An accepted reply picking p02.png opens the folder at index 1.
  Quarlo::Widget::Testing::QueuePickerReply({Quarlo::Widget::PickerOutcome::Accepted, pics + "/p02.png"});
  viewer->RunCommand(CommandId::Open);
  Settle();
  EXPECT_EQ(viewer->Current(), 1u);
  const auto& shown = Quarlo::Widget::Testing::ShownPickers();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].request.title, Text(TextId::OpenFileTitle));
  ASSERT_EQ(shown[0].request.filters.size(), 2u);
  // The first filter joins the picture and archive patterns with semicolons; the second offers all
  // files.
  EXPECT_NE(shown[0].request.filters[0].pattern.find("*.png"), std::string::npos);
  // Every comic archive the viewer reads is offered beside the pictures.
  for (const char* archive :
       {";*.zip", ";*.cbz", ";*.cbr", ";*.rar", ";*.cb7", ";*.7z", ";*.cbt", ";*.tar"}) {
    EXPECT_NE(shown[0].request.filters[0].pattern.find(archive), std::string::npos) << archive;
  }
  EXPECT_EQ(shown[0].request.filters[1].pattern, "*.*");
  // The owner window's input is disabled while the picker is up.
  EXPECT_FALSE(shown[0].ownerInputEnabled);

  // Cancelled: nothing changes.
  viewer->RunCommand(CommandId::OpenFolder);
  EXPECT_EQ(viewer->List().location, pics);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].request.initialFolder, pics);
  EXPECT_EQ(shown[1].request.title, Text(TextId::OpenFolderTitle));
}

TEST_F(ChromeTest, ADropOpensTheFirstPathOnly) {
  const std::string pics = PictureFolder(2);
  const std::string others = PictureFolder(2, "others");
  Start();
  // Two paths are dropped, and only the first is opened and traced. The queue is drained first
  // because the drop is handled from it.
  ASSERT_TRUE(Quarlo::Widget::Testing::DropPaths(viewer->Window()->Handle(), {others, pics}));
  Application::Instance().DrainPosted();
  Settle();
  EXPECT_EQ(viewer->List().location, others);
  EXPECT_TRUE(Traced("drop " + others));
  EXPECT_FALSE(Traced("drop " + pics));
}

TEST_F(ChromeTest, AboutShowsNameVersionAndComponentsAndEscCloses) {
  Start();
  // Escape answers whatever dialog comes up; the recorded box keeps its title and its texts in
  // order, ending with the Close button.
  DialogAnswers answers(Vk::Escape);
  viewer->RunCommand(CommandId::About);
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].title, Text(TextId::AboutTitle));
  EXPECT_EQ(answers.shown[0].texts,
            (std::vector<std::string>{Text(TextId::ProgramName), "Version 0.1.0", Text(TextId::AboutText),
                                      Text(TextId::FreeSoftwareLicence), Text(TextId::Components),
                                      Text(TextId::FirstComponent), Text(TextId::LastComponent),
                                      Text(TextId::Close)}));
}

TEST_F(ChromeTest, ShortcutListNamesEveryCommandWithItsChordsAndScrollsByKeyboard) {
  Start();
  float scrolled = 0;
  // The callback runs while the dialog is shown. It presses Tab up to three times until a
  // ScrollViewer has the focus, presses Page Down, and records the vertical offset, and Enter then
  // answers the dialog.
  DialogAnswers answers(Vk::Enter, [&scrolled](Quarlo::Widget::Window& dialog) {
    HeadlessWindow& native = HeadlessWindow::Of(dialog);
    dialog.UpdateLayout();
    KeyEvent tab;
    tab.key = Vk::Tab;
    for (int i = 0; i < 3 && !dynamic_cast<const Quarlo::Widget::ScrollViewer*>(dialog.Focused()); ++i) {
      native.KeyDown(tab);
    }
    KeyEvent down;
    down.key = Vk::PageDown;
    native.KeyDown(down);
    if (const auto* list = dynamic_cast<const Quarlo::Widget::ScrollViewer*>(dialog.Focused())) {
      scrolled = list->Offset().y;
    }
  });
  viewer->RunCommand(CommandId::ShortcutList);
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].title, Text(TextId::KeyboardShortcuts));
  const std::vector<std::string>& texts = answers.shown[0].texts;
  // Returns the text that follows the given entry in the dialog, or "(missing)" if the entry is
  // absent or comes last.
  const auto after = [&texts](const std::string& text) {
    const auto at = std::find(texts.begin(), texts.end(), text);
    return at == texts.end() || at + 1 == texts.end() ? std::string("(missing)") : *(at + 1);
  };
  // A command's chords are joined with ", "; a command with no key shows the NoShortcut text; and
  // a group's heading is followed by its first command.
  EXPECT_EQ(after(App::Label(CommandId::Next)), "Right, Page Down, Space");
  EXPECT_EQ(after(App::Label(CommandId::About)), Text(TextId::NoShortcut));
  EXPECT_EQ(after(App::GroupName(App::CommandGroup::File)), App::Label(CommandId::Open));
  EXPECT_NE(std::find(texts.begin(), texts.end(), Text(TextId::Mouse)), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), Text(TextId::MouseButtonsLine)), texts.end());
  EXPECT_EQ(texts.back(), Text(TextId::Close));
  // Tab reached the list and Page Down scrolled it; Enter then closed the dialog with its default button.
  EXPECT_GT(scrolled, 0);
}

}  // namespace
