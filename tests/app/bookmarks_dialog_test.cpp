// The bookmark dialog, run modally in a headless window and driven the way a user or a screen reader does:
// its buttons are invoked, Escape pressed, and the questions it asks answered.

#include "app/bookmarks_dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/text/strings.h"
#include "support/headless_window.h"
#include "support/input_events.h"
#include "support/temp_folder.h"
#include "widget/application.h"
#include "widget/host.h"
#include "widget/input/button.h"
#include "widget/input/label.h"
#include "widget/input/virtual_keys.h"
#include "widget/kit/kit_settings.h"
#include "widget/scroll_viewer.h"
#include "widget/window.h"

namespace App {
namespace {

using namespace Quarlo::Widget;
using Quarlo::Test::TempFolder;
using Quarlo::View::Bookmark;
using Testing::HeadlessWindow;
using Testing::Key;

// What one dialog shows, read from its widget tree.
struct Shown {
  // The title handed to the show hook. Re-reads of a running dialog pass an empty title.
  std::string title;
  // The dialog's client width. The empty-list case expects 620.
  float width = 0;
  std::vector<std::string> labels;   // every visible label's text, in tree order
  std::vector<std::string> buttons;  // every button's accessible name, in tree order
  // Set from each scroll viewer in the tree, so the last one in tree order wins. It stays false
  // when the tree has none.
  bool listShown = false;
  // Also false when there is no "Delete all" button at all.
  bool deleteAllEnabled = false;
  // The last default button in tree order, or empty when no button is default.
  std::string defaultButton;
};

// Returns the (skip + 1)-th button with this name, or null. skip counts down only on matching
// buttons. With skip 1, the first "Open" takes it from 1 to 0 and the second one matches. Once a
// button is found, the !found test short-circuits, so skip stops changing.
Input::Button* FindButton(Window& window, const std::string& name, size_t skip = 0) {
  Input::Button* found = nullptr;
  ForEachInTree(window.Root(), [&](Widget* w) {
    auto* button = dynamic_cast<Input::Button*>(w);
    if (!found && button && button->AccessibleName() == name && skip-- == 0) found = button;
  });
  return found;
}

// Labels are kept only when visible, but every button is listed, hidden or not. The "Delete all"
// lookup walks the tree a second time.
Shown Read(Window& window, const std::string& title) {
  Shown shown;
  shown.title = title;
  shown.width = window.ClientSize().width;
  ForEachInTree(window.Root(), [&](Widget* w) {
    if (auto* label = dynamic_cast<Input::Label*>(w); label && label->IsVisibleInTree())
      shown.labels.push_back(label->Text());
    if (auto* button = dynamic_cast<Input::Button*>(w)) {
      shown.buttons.push_back(button->AccessibleName());
      if (button->IsDefault()) shown.defaultButton = button->AccessibleName();
    }
    if (auto* list = dynamic_cast<ScrollViewer*>(w)) shown.listShown = list->IsVisibleInTree();
  });
  if (Input::Button* deleteAll = FindButton(window, "Delete all"))
    shown.deleteAllEnabled = deleteAll->IsEnabled();
  return shown;
}

// Sends only a key-down, which is enough for the dialogs to act on Escape.
void Press(Window& window, uint32_t key) { HeadlessWindow::Of(window).KeyDown(Key(key)); }

// Runs the dialog over a window. Every dialog that shows (the bookmark dialog, then the questions it asks)
// is read into shown and handed, from the loop, to the next step.
class DialogRun {
 public:
  using Step = std::function<void(Window& dialog)>;

  // Runs the dialog modally over a fresh owner window. Steps are used in the order dialogs show,
  // one per dialog. Once they run out, each further dialog gets Escape, so a run with no steps
  // shows the dialog once and closes it. The kit's settings are reset afterwards so that the hook,
  // which captures this, cannot fire after the run.
  std::optional<Bookmark> Run(std::vector<Bookmark>& bookmarks, const std::string& chord,
                              std::deque<Step> steps) {
    steps_ = std::move(steps);
    Window owner;
    owner.Create(WindowOptions{});
    Kit::SettingsRecord().onDialogShown = [this](Window& dialog, const std::string& title) {
      shown.push_back(Read(dialog, title));
      Window* window = &dialog;
      // The step is taken when the dialog shows, not when Run starts. A question asked during a
      // step therefore gets the next step in the deque.
      Step step = steps_.empty() ? Step([](Window& w) { Press(w, Vk::Escape); }) : std::move(steps_.front());
      if (!steps_.empty()) steps_.pop_front();
      // The dialog is captured by pointer, and its step runs from the loop after the hook returns.
      Application::Instance().Post([window, step] { step(*window); });
    };
    // Blocks until the dialog closes. bookmarks is edited in place by deletions made in the
    // dialog.
    std::optional<Bookmark> result = ShowBookmarksDialog(owner.Handle(), bookmarks, chord);
    Kit::SettingsRecord() = Kit::KitSettings{};
    return result;
  }

  std::vector<Shown> shown;

 private:
  std::deque<Step> steps_;
};

class BookmarksDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { Quarlo::View::SetKoreanStrings(false); }

  // A bookmark of a picture in a folder that exists.
  Bookmark InFolder(const std::string& name, int64_t added) {
    // Creates the file so that the bookmark's folder really exists. Otherwise opening it would ask
    // whether to delete it.
    folder.AddFile("pics/" + name);
    return Bookmark{folder.At("pics"), folder.At("pics/" + name), added};
  }

  TempFolder folder;
};

// 2024-05-06 07:08 UTC as a FILETIME.
constexpr int64_t kSomeTime = 133'594'528'800'000'000;

// With no bookmarks the result is nullopt and the hint is the only visible label. The hint names
// the chord when one is given, and the right-click menu when the chord is empty. The row list is
// hidden, "Delete all" is disabled, and Close is the default button.
TEST_F(BookmarksDialogTest, TheEmptyListShowsAHintNamingTheChordOrTheContextMenu) {
  struct Case {
    std::string chord;
    std::string hint;
  };
  const Case cases[] = {
      {"Ctrl+D", "No bookmarks yet. While viewing an image, use Add bookmark (Ctrl+D) to add one here."},
      {"",
       "No bookmarks yet. While viewing an image, choose Add bookmark from the right-click menu to add one "
       "here."},
  };
  for (const Case& c : cases) {
    std::vector<Bookmark> none;
    DialogRun run;
    EXPECT_EQ(run.Run(none, c.chord, {}), std::nullopt);
    ASSERT_EQ(run.shown.size(), 1u);
    const Shown& shown = run.shown[0];
    EXPECT_EQ(shown.title, "Bookmarks");
    EXPECT_EQ(shown.width, 620);
    EXPECT_EQ(shown.labels, std::vector<std::string>{c.hint});
    EXPECT_FALSE(shown.listShown);
    EXPECT_FALSE(shown.deleteAllEnabled);
    EXPECT_EQ(shown.defaultButton, "Close");
  }
}

// Rows follow the list's order, and each row shows two labels: the name, then the location. When
// the time is not 0, the location is followed by " · " and the formatted date. The buttons come
// row by row ("Open", then "Delete: name"), followed by "Delete all" and "Close".
TEST_F(BookmarksDialogTest, RowsShowNameLocationAndDateNewestFirst) {
  const Bookmark newer = InFolder("b.png", kSomeTime);
  const Bookmark undated = InFolder("a.png", 0);
  std::vector<Bookmark> bookmarks{newer, undated};
  DialogRun run;
  EXPECT_EQ(run.Run(bookmarks, "Ctrl+D", {}), std::nullopt);
  ASSERT_EQ(run.shown.size(), 1u);
  const Shown& shown = run.shown[0];
  EXPECT_TRUE(shown.listShown);
  EXPECT_TRUE(shown.deleteAllEnabled);
  ASSERT_EQ(shown.labels.size(), 4u);
  EXPECT_EQ(shown.labels[0], "b.png");
  EXPECT_EQ(shown.labels[1], newer.location + " · " + Quarlo::View::FormatDateTime(kSomeTime));
  // Makes sure the date part is real text, so the label above checks more than the separator.
  EXPECT_FALSE(Quarlo::View::FormatDateTime(kSomeTime).empty());
  EXPECT_EQ(shown.labels[2], "a.png");
  // A time of 0 has no date: the location stands alone.
  EXPECT_EQ(shown.labels[3], undated.location);
  EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Open", "Delete: b.png", "Open", "Delete: a.png",
                                                     "Delete all", "Close"}));
  // Closing keeps the list as it was.
  EXPECT_EQ(bookmarks, (std::vector<Bookmark>{newer, undated}));
}

// skip 1 picks the second row's Open. The dialog answers with that bookmark and leaves the list as
// it was.
TEST_F(BookmarksDialogTest, OpenAnswersTheRowsBookmark) {
  const Bookmark first = InFolder("a.png", kSomeTime);
  const Bookmark second = InFolder("b.png", kSomeTime + 1);
  std::vector<Bookmark> bookmarks{first, second};
  DialogRun run;
  const auto result =
      run.Run(bookmarks, "", {[](Window& dialog) { FindButton(dialog, "Open", 1)->Invoke(); }});
  EXPECT_EQ(result, second);
  EXPECT_EQ(bookmarks.size(), 2u);
}

// A deletion changes the vector at once, but the row leaves the tree only from the loop. Each read
// is therefore posted one turn after its Invoke. After the last deletion, only the hint label is
// left, the list is hidden, "Delete all" is disabled and focus is on Close.
TEST_F(BookmarksDialogTest, TheDeleteIconRemovesItsRowAndTheLastRowLeavesTheHint) {
  std::vector<Bookmark> bookmarks{InFolder("a.png", kSomeTime), InFolder("b.png", kSomeTime)};
  const Bookmark kept = bookmarks[1];
  DialogRun run;
  Shown afterFirst;
  Shown afterLast;
  bool focusOnClose = false;
  run.Run(bookmarks, "", {[&](Window& dialog) {
            FindButton(dialog, "Delete: a.png")->Invoke();
            // The row goes from the loop; the bookmark at once.
            EXPECT_EQ(bookmarks, std::vector<Bookmark>{kept});
            Application::Instance().Post([&] {
              afterFirst = Read(dialog, "");
              FindButton(dialog, "Delete: b.png")->Invoke();
              Application::Instance().Post([&] {
                afterLast = Read(dialog, "");
                focusOnClose = dialog.Focused() == FindButton(dialog, "Close");
                Press(dialog, Vk::Escape);
              });
            });
          }});
  EXPECT_EQ(afterFirst.labels.size(), 2u);
  EXPECT_EQ(afterFirst.buttons, (std::vector<std::string>{"Open", "Delete: b.png", "Delete all", "Close"}));
  EXPECT_TRUE(bookmarks.empty());
  EXPECT_FALSE(afterLast.listShown);
  EXPECT_FALSE(afterLast.deleteAllEnabled);
  EXPECT_EQ(afterLast.labels.size(), 1u);
  EXPECT_TRUE(focusOnClose);
}

// Three dialogs show: the bookmark dialog, then one question for each "Delete all". Invoke returns
// only once its question has been answered from the nested loop. So afterCancel is read after
// Escape cancelled the first question, and all three rows' six labels remain. The second question
// is answered "Delete all", which empties the list.
TEST_F(BookmarksDialogTest, DeleteAllAsksWithCancelAsTheDefault) {
  std::vector<Bookmark> bookmarks{InFolder("a.png", 1), InFolder("b.png", 2), InFolder("c.png", 3)};
  const std::vector<Bookmark> all = bookmarks;
  Shown afterCancel;
  DialogRun run;
  run.Run(bookmarks, "",
          {[&](Window& dialog) {
             FindButton(dialog, "Delete all")->Invoke();
             afterCancel = Read(dialog, "");
             FindButton(dialog, "Delete all")->Invoke();
             // Closes the bookmark dialog once the second question has emptied the list.
             Press(dialog, Vk::Escape);
           },
           [](Window& question) { Press(question, Vk::Escape); },
           [](Window& question) { FindButton(question, "Delete all")->Invoke(); }});
  ASSERT_EQ(run.shown.size(), 3u);
  const Shown& question = run.shown[1];
  EXPECT_EQ(question.title, "Bookmarks");
  // The question's text carries the count, 3 here.
  EXPECT_NE(std::find(question.labels.begin(), question.labels.end(), "Delete all 3 bookmarks?"),
            question.labels.end());
  EXPECT_EQ(question.buttons, (std::vector<std::string>{"Delete all", "Cancel"}));
  EXPECT_EQ(question.defaultButton, "Cancel");
  // Escape keeps them all.
  EXPECT_EQ(afterCancel.labels.size(), 6u);
  EXPECT_TRUE(bookmarks.empty());
}

// The gone bookmark's folder is never created, so its row's Open asks whether to delete it. Either
// answer gives no result and leaves the dialog open. "Cancel" keeps both bookmarks; "Delete"
// removes only the gone one.
TEST_F(BookmarksDialogTest, ABookmarkWhoseFolderIsGoneOffersToDeleteIt) {
  const Bookmark gone{folder.At("gone"), folder.At("gone/a.png"), kSomeTime};
  const Bookmark here = InFolder("b.png", kSomeTime);
  struct Case {
    const char* answer;
    std::vector<Bookmark> left;
  };
  const Case cases[] = {{"Cancel", {gone, here}}, {"Delete", {here}}};
  for (const Case& c : cases) {
    std::vector<Bookmark> bookmarks{gone, here};
    DialogRun run;
    const auto result = run.Run(bookmarks, "",
                                {[](Window& dialog) {
                                   FindButton(dialog, "Open")->Invoke();
                                   // Posted after Invoke returns, which is after the question was
                                   // answered. This closes the bookmark dialog that stayed open.
                                   Application::Instance().Post([&dialog] { Press(dialog, Vk::Escape); });
                                 },
                                 [&](Window& question) { FindButton(question, c.answer)->Invoke(); }});
    EXPECT_EQ(result, std::nullopt) << c.answer;
    EXPECT_EQ(bookmarks, c.left) << c.answer;
    ASSERT_EQ(run.shown.size(), 2u);
    const Shown& question = run.shown[1];
    // The location is wrapped in typographic single quotes.
    const std::string text = "‘" + gone.location + "’ was not found. Delete this bookmark?";
    EXPECT_NE(std::find(question.labels.begin(), question.labels.end(), text), question.labels.end());
    EXPECT_EQ(question.defaultButton, "Delete");
  }
}

TEST_F(BookmarksDialogTest, TheDialogSpeaksKorean) {
  Quarlo::View::SetKoreanStrings(true);
  std::vector<Bookmark> bookmarks{InFolder("사진.png", kSomeTime)};
  DialogRun run;
  run.Run(bookmarks, "", {});
  // Switched back before the assertions, so a fatal failure below cannot leave Korean strings on.
  Quarlo::View::SetKoreanStrings(false);
  ASSERT_EQ(run.shown.size(), 1u);
  EXPECT_EQ(run.shown[0].title, "책갈피");
  // The delete button keeps the picture's name after the translated prefix.
  EXPECT_EQ(run.shown[0].buttons, (std::vector<std::string>{"열기", "삭제: 사진.png", "모두 삭제", "닫기"}));
}

}  // namespace
}  // namespace App
