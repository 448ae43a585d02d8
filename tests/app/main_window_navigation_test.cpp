// Paging past either end of the list with every end action, the end card and its buttons, stepping into
// sibling folders and archives, spreads and jumps, and the slide show on the headless clock.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/viewer_fixture.h"
#include "views/end_card.h"
#include "views/notice_bubble.h"
#include "views/picture_view.h"
#include "views/webtoon_view.h"
#include "widget/input/button.h"

namespace {

using Quarlo::View::TextId;

using Quarlo::View::EndAction;
using Quarlo::View::PageMode;

// The helpers build a row of sibling sources, open one at either end, run a command and settle,
// and drive slide shows on the headless clock.
class NavigationTest : public MainWindowTest {
 protected:
  // Beside each other in natural order: a (3 pictures), b (2), c.zip (2), d (no pictures), z (2).
  void SiblingTree() {
    PictureFolder(3, "tree/a");
    PictureFolder(2, "tree/b");
    Quarlo::Test::WriteFileBytes(
        folder.At("tree/c.zip"),
        Quarlo::Test::BuildZip({Entry("01.png", Png(20, 30)), Entry("02.png", Png(20, 30))}).bytes);
    // d holds only a text file, so opening it as a sibling fails with FolderEmpty.
    folder.AddFile("tree/d/notes.txt", "no pictures here");
    PictureFolder(2, "tree/z");
  }

  // Opens a source and settles at its first or its last picture.
  void OpenAt(const std::string& path, bool atEnd) {
    ASSERT_TRUE(OpenAndSettle(path));
    if (atEnd) {
      // Last and then Settle, so the last picture is loaded before a step pages past it.
      viewer->RunCommand(CommandId::Last);
      Settle();
    }
  }

  void Run(CommandId id) {
    viewer->RunCommand(id);
    Settle();
  }

  // Opens a small source and has every picture decoded, so that a running slide show never waits: the
  // headless loop fires the next timer whenever it waits with nothing posted, which would slip in extra
  // slides.
  void OpenDecoded(const std::string& path) {
    ASSERT_TRUE(OpenAndSettle(path));
    // The index counts down from the last picture to 0, so the viewer ends on the first picture
    // with every one decoded; on an empty list the condition fails at once and the body never
    // runs.
    for (size_t i = viewer->List().items.size(); i-- > 0;) {
      viewer->GoTo(i);
      Settle();
    }
  }

  // Advances the headless clock past one slide of the given length and lets the new picture settle.
  void Slide(double seconds = 1) {
    // The extra 0.01 s puts the clock just past the interval, so the slide timer is due.
    Quarlo::Widget::Testing::AdvanceHeadlessClock(seconds + 0.01);
    Settle();
  }

  static size_t CountTraced(const std::string& line) {
    const std::vector<std::string> lines = TraceLines();
    // Only whole lines that match exactly are counted, so a line traced twice is told apart from
    // one traced once.
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
};

TEST_F(NavigationTest, EachEndActionAtEitherEnd) {
  struct Case {
    EndAction action;
    PageMode mode;
    std::string source;  // under tree/
    bool atEnd;
    std::string location;  // where the viewer is afterwards, under tree/
    size_t current;
    std::string traced;  // a line the step writes
  };
  // Rows by action: Stop stays put with a notice; WrapAround goes to the other end, in the strip
  // too; NextFolder from b's end opens c.zip, from b's start opens a at 0 and from c.zip's start
  // opens b at 0, while a has no folder before it and z none after; Ask shows the end card at
  // either end.
  const Case cases[] = {
      {EndAction::Stop, PageMode::SinglePage, "b", true, "b", 1, "notice " + Text(TextId::LastImage)},
      {EndAction::Stop, PageMode::SinglePage, "b", false, "b", 0, "notice " + Text(TextId::FirstImage)},
      {EndAction::WrapAround, PageMode::SinglePage, "a", true, "a", 0, "show 1/3 p01.png"},
      {EndAction::WrapAround, PageMode::SinglePage, "a", false, "a", 2, "show 3/3 p03.png"},
      {EndAction::WrapAround, PageMode::Webtoon, "a", false, "a", 2, "show 3/3 p03.png"},
      {EndAction::NextFolder, PageMode::SinglePage, "b", true, "c.zip", 0, "show 1/2 01.png"},
      {EndAction::NextFolder, PageMode::SinglePage, "b", false, "a", 0, "show 1/3 p01.png"},
      {EndAction::NextFolder, PageMode::TwoPages, "c.zip", false, "b", 0, "show 1/2 p01.png"},
      {EndAction::NextFolder, PageMode::SinglePage, "a", false, "a", 0,
       "notice " + Text(TextId::NoPreviousFolder)},
      {EndAction::NextFolder, PageMode::SinglePage, "z", true, "z", 1,
       "notice " + Text(TextId::NoNextFolder)},
      // The sibling holds no pictures: Open says so and the current list stays.
      {EndAction::NextFolder, PageMode::SinglePage, "c.zip", true, "c.zip", 1,
       "message " + FormatText(TextId::CannotOpen, {"d"}) + " | " + Text(TextId::FolderEmpty)},
      {EndAction::Ask, PageMode::SinglePage, "b", true, "b", 1, "end card last"},
      {EndAction::Ask, PageMode::Webtoon, "b", false, "b", 0, "end card first"},
  };
  SiblingTree();
  DialogAnswers answers;  // the sibling without pictures is reported in a message dialog
  // Each case opens its sources as if for the first time: where an earlier case left them is no part of
  // what paging past an end does.
  settings.resumeReading = false;
  for (const Case& c : cases) {
    // The action and mode are written as their integer values, so a failing row names action,
    // source, end and mode.
    const std::string label = std::to_string(static_cast<int>(c.action)) + " " + c.source +
                              (c.atEnd ? " at the end" : " at the start") + " mode " +
                              std::to_string(static_cast<int>(c.mode));
    settings.endAction = c.action;
    settings.pageMode = c.mode;
    // Start is called for each row after its settings are set, so the row's end action and page
    // mode apply.
    Start();
    OpenAt(folder.At("tree/" + c.source), c.atEnd);
    // The trace is cleared after opening, so the opening "show" lines cannot match a wrap row's
    // expected line.
    std::ofstream(TracePath(), std::ios::trunc).close();
    // At the end Next pages past it; at the start Previous does.
    Run(c.atEnd ? CommandId::Next : CommandId::Previous);
    EXPECT_EQ(viewer->List().location, folder.At("tree/" + c.location)) << label;
    EXPECT_EQ(viewer->Current(), c.current) << label;
    EXPECT_TRUE(Traced(c.traced)) << label;
    // The end card must be shown for Ask and for no other action.
    EXPECT_EQ(viewer->State().endCardShown, c.action == EndAction::Ask) << label;
  }
}

TEST_F(NavigationTest, WrappingBackOpensTheLastPictureAtItsFarEnd) {
  // Two 100 x 2000 pictures fitted to the width are far taller than the window, so each can pan
  // vertically.
  folder.AddFile("tall/1.png", Png(100, 2000));
  folder.AddFile("tall/2.png", Png(100, 2000));
  settings.fitMode = Quarlo::View::FitMode::FitWidth;
  settings.endAction = EndAction::Ask;
  Start();
  ASSERT_TRUE(OpenAndSettle(folder.At("tall")));
  // The end card's first button opens the last picture at its start...
  Run(CommandId::Previous);
  // From the start card the first button goes to the last picture, and the pan it opens with is
  // the baseline.
  viewer->EndCardControls().OtherEndButton().Click();
  Settle();
  ASSERT_EQ(viewer->Current(), 1u);
  ASSERT_TRUE(viewer->State().canPanY);
  const double startPan = viewer->State().panY;
  // ...wrapping around opens it at its far end.
  settings.endAction = EndAction::WrapAround;
  // First and then Previous wraps to index 1 again; a different pan shows the wrap opened it at
  // its far end.
  Run(CommandId::First);
  Run(CommandId::Previous);
  ASSERT_EQ(viewer->Current(), 1u);
  EXPECT_NE(viewer->State().panY, startPan);
}

TEST_F(NavigationTest, TheEndCardTellsWhichEndAndWhetherAFolderIsBeside) {
  settings.endAction = EndAction::Ask;
  SiblingTree();
  Start();
  // a at its end, and b lies after it, so the folder button is enabled.
  OpenAt(folder.At("tree/a"), true);
  Run(CommandId::Next);
  const App::EndCard& card = viewer->EndCardControls();
  EXPECT_TRUE(card.IsVisible());
  EXPECT_TRUE(viewer->State().endCardAtEnd);
  EXPECT_EQ(card.Title(), Text(TextId::EndCardLast));
  EXPECT_EQ(card.OtherEndButton().Text(), Text(TextId::GoToFirst));
  EXPECT_EQ(card.FolderButton().Text(), Text(TextId::OpenNextFolder));
  EXPECT_EQ(card.CloseButton().Text(), Text(TextId::Close));
  EXPECT_TRUE(card.FolderButton().IsEnabled());
  // Paging past the end again renews the card.
  Run(CommandId::Next);
  // The trace was never cleared, so the second Next gives a second "end card last" line.
  EXPECT_EQ(CountTraced("end card last"), 2u);
  Run(CommandId::First);
  EXPECT_FALSE(card.IsVisible()) << "any GoTo hides the card";
  Run(CommandId::Previous);
  EXPECT_FALSE(viewer->State().endCardAtEnd);
  EXPECT_EQ(card.Title(), Text(TextId::EndCardFirst));
  EXPECT_EQ(card.OtherEndButton().Text(), Text(TextId::GoToLast));
  EXPECT_EQ(card.FolderButton().Text(), Text(TextId::OpenPreviousFolder));
  EXPECT_FALSE(card.FolderButton().IsEnabled()) << "a is the first of its parent";
  EXPECT_TRUE(Traced("end card first"));
  // A frame rebuilt for another language or theme brings the card back as it was.
  viewer->Rebuild();
  EXPECT_TRUE(viewer->EndCardControls().IsVisible());
  EXPECT_EQ(viewer->EndCardControls().Title(), Text(TextId::EndCardFirst));
  EXPECT_FALSE(viewer->EndCardControls().FolderButton().IsEnabled());
}

TEST_F(NavigationTest, TheEndCardButtons) {
  settings.endAction = EndAction::Ask;
  SiblingTree();
  Start();
  OpenAt(folder.At("tree/b"), true);
  const App::EndCard& card = viewer->EndCardControls();

  // Next at b's end shows the card; its first button goes to the first picture and hides the card.
  Run(CommandId::Next);
  card.OtherEndButton().Click();
  Settle();
  EXPECT_FALSE(viewer->State().endCardShown);
  EXPECT_EQ(viewer->Current(), 0u);

  // Previous at index 0 shows the start card; Close hides it without moving.
  Run(CommandId::Previous);
  card.CloseButton().Click();
  EXPECT_FALSE(viewer->State().endCardShown);
  EXPECT_FALSE(card.IsVisible());
  EXPECT_EQ(viewer->Current(), 0u);

  Run(CommandId::Previous);
  // At b's start the folder button opens a, the folder before it, at index 0 and not at its last
  // picture.
  card.FolderButton().Click();
  Settle();
  EXPECT_FALSE(viewer->State().endCardShown);
  EXPECT_EQ(viewer->List().location, folder.At("tree/a"));
  EXPECT_EQ(viewer->Current(), 0u) << "a sibling opens at its first picture in either direction";
}

TEST_F(NavigationTest, TheEndCardTakesTheKeyboardSoEnterPushesItsFirstButtonNotTheListBehindIt) {
  settings.endAction = EndAction::Ask;
  const std::string pics = PictureFolder(3);
  Start();
  OpenAt(pics, true);
  Run(CommandId::Next);
  ASSERT_TRUE(viewer->State().endCardShown);
  // The card's first button takes the focus, so Enter pushes it rather than reaching the list's
  // Enter, which would show the list.
  EXPECT_EQ(viewer->Window()->Focused(), &viewer->EndCardControls().OtherEndButton());
  Native().KeyDown(Key(Vk::Enter));
  Native().KeyUp(Key(Vk::Enter));
  Settle();
  EXPECT_FALSE(Traced("list shown"));
  EXPECT_FALSE(viewer->State().endCardShown);
  EXPECT_EQ(viewer->Current(), 0u);
}

TEST_F(NavigationTest, TheEndCardIsReachedWithTabAndPushedWithEnter) {
  settings.endAction = EndAction::Ask;
  const std::string pics = PictureFolder(3);
  Start();
  OpenAt(pics, true);
  Run(CommandId::Next);
  const App::EndCard& card = viewer->EndCardControls();
  // Tab is pressed at most eight times, so the loop ends even if focus never reaches the button
  // and the assertion reports it.
  for (int i = 0; i < 8 && viewer->Window()->Focused() != &card.OtherEndButton(); ++i) {
    Native().KeyDown(Key(Vk::Tab));
  }
  ASSERT_EQ(viewer->Window()->Focused(), &card.OtherEndButton());
  Native().KeyDown(Key(Vk::Enter));
  Native().KeyUp(Key(Vk::Enter));
  Settle();
  EXPECT_FALSE(viewer->State().endCardShown);
  EXPECT_EQ(viewer->Current(), 0u);
}

TEST_F(NavigationTest, EscOpeningAndClosingHideTheEndCard) {
  settings.endAction = EndAction::Ask;
  SiblingTree();
  Start();
  OpenAt(folder.At("tree/a"), true);
  Run(CommandId::Next);
  // KeyDown returns true because the card handled Esc.
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Escape)));
  EXPECT_FALSE(viewer->State().endCardShown);
  EXPECT_EQ(viewer->Current(), 2u) << "Esc hides the card without moving";
  EXPECT_TRUE(Native().exists) << "the card took this Esc";

  // The card is shown again, then opening another source hides it.
  Run(CommandId::Next);
  ASSERT_TRUE(OpenAndSettle(folder.At("tree/b")));
  EXPECT_FALSE(viewer->State().endCardShown);

  OpenAt(folder.At("tree/b"), true);
  Run(CommandId::Next);
  // Closing the source hides the card, and reopening b must not bring it back.
  Run(CommandId::CloseFile);
  EXPECT_FALSE(viewer->State().endCardShown);
  ASSERT_TRUE(OpenAndSettle(folder.At("tree/b")));
  EXPECT_FALSE(viewer->EndCardControls().IsVisible()) << "a closed source leaves no card behind";
}

TEST_F(NavigationTest, FolderCommandsStepBesideTheSource) {
  SiblingTree();
  Start();
  // From b, NextFolder goes to c.zip; two PreviousFolder steps go back through b to a, and a third
  // finds no folder before a.
  ASSERT_TRUE(OpenAndSettle(folder.At("tree/b/p02.png")));
  Run(CommandId::NextFolder);
  EXPECT_EQ(viewer->List().location, folder.At("tree/c.zip"));
  Run(CommandId::PreviousFolder);
  Run(CommandId::PreviousFolder);
  EXPECT_EQ(viewer->List().location, folder.At("tree/a"));
  Run(CommandId::PreviousFolder);
  EXPECT_EQ(viewer->State().chrome.notice, Text(TextId::NoPreviousFolder));
  EXPECT_EQ(viewer->List().location, folder.At("tree/a"));
}

TEST_F(NavigationTest, TwoPageSpreadsPageByTheirStarts) {
  // Six portrait pictures with the cover alone: spreads start at 0, 1, 3 and 5.
  const std::string pics = PictureFolder(6);
  settings.pageMode = PageMode::TwoPages;
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // Next from 5 stays at 5 with the LastImage notice, and Previous from 0 stays at 0 with
  // FirstImage.
  const std::pair<CommandId, size_t> steps[] = {
      {CommandId::Next, 1},     {CommandId::Next, 3},     {CommandId::Next, 5},     {CommandId::Next, 5},
      {CommandId::Previous, 3}, {CommandId::Previous, 1}, {CommandId::Previous, 0}, {CommandId::Previous, 0}};
  for (const auto& [command, expected] : steps) {
    Run(command);
    EXPECT_EQ(viewer->Current(), expected);
  }
  EXPECT_TRUE(Traced("notice " + Text(TextId::LastImage)));
  EXPECT_TRUE(Traced("notice " + Text(TextId::FirstImage)));
}

TEST_F(NavigationTest, JumpsNeverReachTheEnd) {
  settings.endAction = EndAction::Ask;
  const std::string pics = PictureFolder(12);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // From 7, Back10 would reach -3 and stops at 0.
  viewer->GoTo(7);
  Settle();
  Run(CommandId::Back10);
  EXPECT_EQ(viewer->Current(), 0u);
  viewer->GoTo(5);
  Settle();
  // From 5, Forward10 would reach 15 and stops at the last index, 11.
  Run(CommandId::Forward10);
  EXPECT_EQ(viewer->Current(), 11u);
  // Another Forward10 and Last at index 11 stay there, and even with Ask neither shows the end
  // card.
  Run(CommandId::Forward10);
  Run(CommandId::Last);
  EXPECT_EQ(viewer->Current(), 11u);
  EXPECT_FALSE(viewer->State().endCardShown);
}

TEST_F(NavigationTest, ASequentialSlideShowLoopsOrStopsAtTheEnd) {
  settings.slideSeconds = 1;
  const std::string pics = PictureFolder(3);
  // Start is called on each pass after slideLoop is set, so each pass runs one setting.
  for (const bool loop : {true, false}) {
    settings.slideLoop = loop;
    Start();
    OpenDecoded(pics);
    std::ofstream(TracePath(), std::ios::trunc).close();
    Run(CommandId::Slideshow);
    EXPECT_TRUE(viewer->State().slideShow);
    EXPECT_TRUE(Traced("slideshow on"));
    EXPECT_EQ(viewer->State().chrome.notice, Text(TextId::SlideshowStarted));
    EXPECT_EQ(viewer->Current(), 0u) << "starting does not move";
    // Each Slide moves one picture: 0 to 1, then 2; on the third, a looping show wraps to 0 and a
    // stopping one stays at 2 and turns off.
    Slide();
    EXPECT_EQ(viewer->Current(), 1u);
    Slide();
    Slide();
    EXPECT_EQ(viewer->State().slideShow, loop);
    EXPECT_EQ(viewer->Current(), loop ? 0u : 2u);
    EXPECT_EQ(Traced("slideshow off"), !loop);
    if (!loop) {
      EXPECT_EQ(viewer->State().chrome.notice, Text(TextId::SlideshowStopped));
    }
  }
}

TEST_F(NavigationTest, ARandomSlideShowVisitsEveryPictureOncePerPass) {
  settings.slideSeconds = 1;
  settings.slideRandom = true;
  const std::string pics = PictureFolder(5);
  Start();
  OpenDecoded(pics);
  viewer->StartSlideshow();
  std::multiset<size_t> shown;
  // Five slides over five pictures; comparing multisets needs each index exactly once, 0 included,
  // so a repeat or a miss fails.
  for (int tick = 0; tick < 5; ++tick) {
    Slide();
    shown.insert(viewer->Current());
  }
  EXPECT_EQ(shown, (std::multiset<size_t>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(viewer->State().slideShow);
}

TEST_F(NavigationTest, PagingByHandGivesThePictureAWholeSlideInterval) {
  settings.slideSeconds = 3;
  const std::string pics = PictureFolder(5);
  Start();
  OpenDecoded(pics);
  viewer->StartSlideshow();
  // 2.5 s into a 3 s interval, paging by hand starts a new interval for picture 1.
  Quarlo::Widget::Testing::AdvanceHeadlessClock(2.5);
  Run(CommandId::Next);
  Settle();
  ASSERT_EQ(viewer->Current(), 1u);
  // The interval that started with the slide show would end now; the one the page started has time left.
  Quarlo::Widget::Testing::AdvanceHeadlessClock(1.0);
  Settle();
  EXPECT_EQ(viewer->Current(), 1u);
  // 3.1 s after paging the new interval ends and the show moves on to 2.
  Quarlo::Widget::Testing::AdvanceHeadlessClock(2.1);
  Settle();
  EXPECT_EQ(viewer->Current(), 2u);
}

TEST_F(NavigationTest, ARandomSlideShowOverOnePicture) {
  settings.slideSeconds = 1;
  settings.slideRandom = true;
  const std::string pics = PictureFolder(1);
  // With one picture, a looping show traces it once per slide, twice in all; a stopping show ends
  // on the first slide and traces no show line.
  for (const bool loop : {true, false}) {
    settings.slideLoop = loop;
    Start();
    OpenDecoded(pics);
    std::ofstream(TracePath(), std::ios::trunc).close();
    viewer->StartSlideshow();
    Slide();
    Slide();
    EXPECT_EQ(viewer->State().slideShow, loop);
    EXPECT_EQ(CountTraced("show 1/1 p01.png"), loop ? 2u : 0u);
    EXPECT_EQ(CountTraced("slideshow off"), loop ? 0u : 1u);
  }
}

TEST_F(NavigationTest, TheSlideIntervalNeverDropsBelowOneSecond) {
  const std::string pics = PictureFolder(4);
  for (const int seconds : {0, 1, 2}) {
    settings.slideSeconds = seconds;
    Start();
    OpenDecoded(pics);
    viewer->StartSlideshow();
    // The interval is at least one second: 0 gives 1, 1 gives 1, 2 gives 2.
    const double interval = std::max(seconds, 1);
    // Stopping 0.05 s short of the interval leaves the picture unchanged; Slide(0.05) adds 0.06 s
    // and crosses it.
    Quarlo::Widget::Testing::AdvanceHeadlessClock(interval - 0.05);
    Settle();
    EXPECT_EQ(viewer->Current(), 0u) << seconds;
    Slide(0.05);
    EXPECT_EQ(viewer->Current(), 1u) << seconds;
  }
}

TEST_F(NavigationTest, TheSlideShowLeavesFullScreenOnlyWhenItEnteredIt) {
  settings.slideFullscreen = true;
  const std::string pics = PictureFolder(2);
  Start();
  OpenDecoded(pics);
  // With slideFullscreen the show enters full screen and stopping it leaves full screen again.
  viewer->StartSlideshow();
  EXPECT_TRUE(Native().fullScreen);
  viewer->StopSlideshow();
  EXPECT_FALSE(Native().fullScreen);

  // Here full screen came first, from the command, so stopping the show keeps it.
  Run(CommandId::Fullscreen);
  viewer->StartSlideshow();
  viewer->StopSlideshow();
  EXPECT_TRUE(Native().fullScreen);
}

TEST_F(NavigationTest, PagingPastTheStartDuringASlideShow) {
  settings.endAction = EndAction::Ask;
  const std::string pics = PictureFolder(3);
  for (const bool loop : {true, false}) {
    settings.slideLoop = loop;
    Start();
    OpenDecoded(pics);
    viewer->StartSlideshow();
    // Previous at the start: a looping show wraps to 2 and keeps running; a stopping show stays at
    // 0 and ends.
    Run(CommandId::Previous);
    EXPECT_EQ(viewer->Current(), loop ? 2u : 0u);
    EXPECT_EQ(viewer->State().slideShow, loop);
    EXPECT_FALSE(viewer->State().endCardShown) << "the end action is not asked during a slide show";
  }
}

TEST_F(NavigationTest, WhatStopsTheSlideShow) {
  settings.slideFullscreen = true;
  settings.escCloses = true;
  SiblingTree();
  DialogAnswers answers;
  Start();
  ASSERT_TRUE(OpenAndSettle(folder.At("tree/a")));

  viewer->StartSlideshow();
  // The Slideshow command toggles a running show off.
  Run(CommandId::Slideshow);
  EXPECT_FALSE(viewer->State().slideShow) << "the command";

  // Esc ends the show first, leaving the full screen the show entered, and closes nothing.
  viewer->StartSlideshow();
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Escape)));
  EXPECT_FALSE(viewer->State().slideShow) << "Esc";
  EXPECT_FALSE(Native().fullScreen);
  EXPECT_TRUE(Native().exists);

  viewer->StartSlideshow();
  ASSERT_TRUE(OpenAndSettle(folder.At("tree/b")));
  EXPECT_FALSE(viewer->State().slideShow) << "opening another source";

  viewer->StartSlideshow();
  // d holds no pictures, so Open returns false and leaves the running show alone.
  EXPECT_FALSE(viewer->Open(folder.At("tree/d")));
  EXPECT_TRUE(viewer->State().slideShow) << "a failed open changes nothing";
  EXPECT_EQ(answers.shown.size(), 1u) << "the failed open is reported in a message dialog";

  Run(CommandId::CloseFile);
  EXPECT_FALSE(viewer->State().slideShow) << "closing the source";
  // With no list open, starting a show does nothing.
  viewer->StartSlideshow();
  EXPECT_FALSE(viewer->State().slideShow) << "no show without a list";

  ASSERT_TRUE(OpenAndSettle(folder.At("tree/b")));
  viewer->StartSlideshow();
  std::ofstream(TracePath(), std::ios::trunc).close();
  // RequestClose must trace "slideshow off" before "closed".
  Native().RequestClose();
  const std::vector<std::string> lines = TraceLines();
  const auto off = std::find(lines.begin(), lines.end(), "slideshow off");
  const auto closed = std::find(lines.begin(), lines.end(), "closed");
  EXPECT_TRUE(off != lines.end() && closed != lines.end() && off < closed) << "closing the window";
}

// --- Paging and jumps ---

TEST_F(MainWindowTest, GoToClampsAndLandsOnTheStartOfASpread) {
  // Six portrait pictures with the cover alone: spreads start at 0, 1, 3 and 5.
  const std::string pics = PictureFolder(6);
  settings.pageMode = Quarlo::View::PageMode::TwoPages;
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  // Each target lands on the start of its spread: 4 to 3, 2 to 1, and 99 clamps to the last index,
  // 5, which starts its own spread.
  const std::pair<size_t, size_t> jumps[] = {{5, 5}, {4, 3}, {2, 1}, {0, 0}, {99, 5}};
  for (const auto& [to, landed] : jumps) {
    viewer->GoTo(to);
    Settle();
    EXPECT_EQ(viewer->Current(), landed) << "GoTo " << to;
  }
  viewer->GoTo(3);
  Settle();
  // Index 3 starts the spread of 3 and 4, so two pages show and index 3 is traced as "4/6
  // p04.png".
  EXPECT_EQ(viewer->State().pages.size(), 2u);
  EXPECT_TRUE(Traced("show 4/6 p04.png"));
}

TEST_F(MainWindowTest, PagingStopsAtEitherEndWithANotice) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  viewer->RunCommand(CommandId::Previous);
  EXPECT_EQ(viewer->Current(), 0u);
  EXPECT_TRUE(Traced("notice " + Text(TextId::FirstImage)));
  viewer->RunCommand(CommandId::Last);
  Settle();
  viewer->RunCommand(CommandId::Next);
  EXPECT_EQ(viewer->Current(), 2u);
  EXPECT_TRUE(Traced("notice " + Text(TextId::LastImage)));
  // "command Next" is traced even though paging could not move.
  EXPECT_TRUE(Traced("command Next"));
}

TEST_F(MainWindowTest, JumpsOfTenClampToTheList) {
  const std::string pics = PictureFolder(12);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  const std::pair<CommandId, size_t> steps[] = {
      {CommandId::Forward10, 10}, {CommandId::Forward10, 11}, {CommandId::Back10, 1}, {CommandId::Back10, 0}};
  for (const auto& [command, expected] : steps) {
    viewer->RunCommand(command);
    Settle();
    EXPECT_EQ(viewer->Current(), expected);
  }
  // Stopping a jump at the end gives no LastImage notice.
  EXPECT_FALSE(Traced("notice " + Text(TextId::LastImage)));
}

TEST_F(MainWindowTest, KeysRunTheirChordsAndUpDownScroll) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Right)));
  Settle();
  EXPECT_EQ(viewer->Current(), 1u);
  EXPECT_TRUE(Native().KeyDown(Key(Vk::End)));
  Settle();
  EXPECT_EQ(viewer->Current(), 2u);
  // Up and Down are the view's, never the key map's, while a list is open.
  EXPECT_TRUE(Native().KeyDown(Key(Vk::Down)));
  EXPECT_EQ(viewer->Current(), 2u);
  // KeyDown returns false for F12, so that key was not handled.
  EXPECT_FALSE(Native().KeyDown(Key(Vk::F1 + 11)));
}

TEST_F(MainWindowTest, SideButtonsPageBackAndForward) {
  const std::string pics = PictureFolder(3);
  Start();
  ASSERT_TRUE(OpenAndSettle(pics));
  Native().Press({50, 50}, PointerButton::Forward);
  // The Forward side button pages on release, not on press; Back pages back the same way.
  EXPECT_EQ(viewer->Current(), 0u) << "the press alone does nothing";
  Native().Release({50, 50}, PointerButton::Forward);
  Settle();
  EXPECT_EQ(viewer->Current(), 1u);
  Native().Press({50, 50}, PointerButton::Back);
  Native().Release({50, 50}, PointerButton::Back);
  Settle();
  EXPECT_EQ(viewer->Current(), 0u);
}

}  // namespace
