// The shortcut editor on its own: chords typed into a row's boxes, chords taken from other commands with
// the status line saying so, "Default" and "Reset all", the search by name or group and the search by key.

#include "views/settings/shortcut_editor.h"

#include <gtest/gtest.h>

#include "views/settings_fixture.h"
#include "widget/canvas.h"
#include "widget/input/button.h"
#include "widget/input/control_text.h"
#include "widget/input/label.h"
#include "widget/input/text_box.h"
#include "widget/toolkit_language.h"

namespace App {
namespace {

using namespace Testing;
using Quarlo::Widget::Testing::Key;
namespace Vk = Quarlo::Widget::Vk;

const auto* const kHome = ::testing::AddGlobalTestEnvironment(new SettingsHome);

class ShortcutEditorTest : public ::testing::Test {
 protected:
  // Rows of the sample table.
  static constexpr size_t kOpen = 0, kOpenFolder = 1, kReload = 2, kNext = 4, kPrevious = 5, kRightToLeft = 8;

  CommandKeyBox& Box(size_t row, size_t slot) { return *editor.Rows()[row].boxes[slot]; }
  ChordList Shown(size_t row) {
    ChordList shown;
    for (const CommandKeyBox* box : editor.Rows()[row].boxes) shown.push_back(box->Chord());
    return shown;
  }
  std::vector<size_t> VisibleRows() {
    std::vector<size_t> visible;
    for (const auto& row : editor.Rows()) {
      if (row.row->IsVisible()) visible.push_back(row.command);
    }
    return visible;
  }

  ShortcutTable table = SampleShortcuts();
  ChordBindings keys{DefaultChords(table)};
  ShortcutEditor editor{keys, table};
};

TEST_F(ShortcutEditorTest, RowsShowTheChordsWithNamedBoxes) {
  EXPECT_EQ(Shown(kNext), (ChordList{{0, 0x27}, {0, 0x22}, {0, 0x20}}));
  EXPECT_EQ(Shown(kOpen), (ChordList{kCtrlO, {}, {}}));
  EXPECT_EQ(Box(kOpen, 0).AccessibleName(), "Open file… 1");
  EXPECT_EQ(Box(kOpen, 2).AccessibleName(), "Open file… 3");
  EXPECT_EQ(Box(kRightToLeft, 0).DisplayText(), "None");
  EXPECT_FALSE(editor.Status().IsVisible());
}

// The width of the shortcuts page in the settings dialog at its default size, and what a key box needs
// beside its text (the text's inset and the clear button).
constexpr float kPageWidth = 740, kPageHeight = 520, kBoxChrome = 38;

TEST_F(ShortcutEditorTest, LongChordsShowWholeInColumnsThatStayLinedUp) {
  for (const bool korean : {false, true}) {
    SCOPED_TRACE(korean ? "Korean" : "English");
    Quarlo::View::SetKoreanStrings(korean);
    Quarlo::Widget::SetToolkitLanguage(korean ? Quarlo::Widget::ToolkitLanguageId::Korean
                                              : Quarlo::Widget::ToolkitLanguageId::English);
    ShortcutEditor page{keys, table};
    page.Rows()[kOpenFolder].boxes[1]->OnKeyDown(Key('O', kCtrl | kShift | kAlt));
    page.Measure({kPageWidth, kPageHeight});
    page.Arrange({0, 0, kPageWidth, kPageHeight});
    const auto style = Quarlo::Widget::Input::BodyTextStyle(page.GetTheme());
    for (size_t slot = 0; slot < kChordsPerCommand; ++slot) {
      const float width = page.Rows()[0].boxes[slot]->ActualSize().width;
      for (const auto& row : page.Rows()) {
        const CommandKeyBox& box = *row.boxes[slot];
        EXPECT_EQ(box.ActualSize().width, width) << "row " << row.command << " slot " << slot;
        const float text =
            Quarlo::Widget::TextLayout::Measure(box.DisplayText(), style, Quarlo::Widget::kUnbounded,
                                                Quarlo::Widget::TextOptions{})
                .width;
        EXPECT_GE(width, text + kBoxChrome) << box.DisplayText();
      }
    }
  }
  Quarlo::View::SetKoreanStrings(false);
  Quarlo::Widget::SetToolkitLanguage(std::nullopt);
}

TEST_F(ShortcutEditorTest, AChordTakenFromAnotherCommandIsReported) {
  Box(kOpenFolder, 1).OnKeyDown(Key('O', kCtrl));
  EXPECT_TRUE(keys.Chords(kOpen).empty());
  EXPECT_EQ(keys.Chords(kOpenFolder), (ChordList{kCtrlShiftO, kCtrlO}));
  // The row it was taken from shows it is gone.
  EXPECT_EQ(Shown(kOpen), (ChordList{{}, {}, {}}));
  EXPECT_TRUE(editor.Status().IsVisible());
  EXPECT_EQ(editor.Status().Text(), "Ctrl+O was taken from ‘Open file…’ and given to this command.");
  // A later change that takes nothing does not repeat the old news.
  Box(kOpenFolder, 2).OnKeyDown(Key(0x74, kCtrl));
  EXPECT_FALSE(editor.Status().IsVisible());
}

TEST_F(ShortcutEditorTest, ARowHoldsEachChordOnceAndClearedBoxesCloseUp) {
  Box(kReload, 1).OnKeyDown(Key(0x74));  // F5 again in the second box
  EXPECT_EQ(keys.Chords(kReload), (ChordList{{0, 0x74}}));
  EXPECT_EQ(Shown(kReload), (ChordList{{0, 0x74}, {}, {}}));
  Box(kNext, 0).OnKeyDown(Key(Vk::Backspace));
  EXPECT_EQ(keys.Chords(kNext), (ChordList{{0, 0x22}, {0, 0x20}}));
  EXPECT_EQ(Shown(kNext), (ChordList{{0, 0x22}, {0, 0x20}, {}}));
}

TEST_F(ShortcutEditorTest, KeyBoxesTakePlainKeysButLeaveTheDialogKeys) {
  struct Case {
    const char* name;
    uint32_t key;
    uint8_t modifiers;
    bool handled;
    HotkeyChord chord;  // what the box holds afterwards
  };
  const Case cases[] = {
      {"a letter alone", 'K', 0, true, {0, 'K'}},
      {"Tab", Vk::Tab, 0, false, {}},
      {"Shift+Tab", Vk::Tab, kShift, false, {}},
      {"Enter", Vk::Enter, 0, false, {}},
      {"Escape", Vk::Escape, 0, false, {}},
      {"Space", Vk::Space, 0, false, {}},
      {"Shift+Enter", Vk::Enter, kShift, true, {kShift, Vk::Enter}},
      {"Shift+Space", Vk::Space, kShift, true, {kShift, Vk::Space}},
      {"Ctrl+Enter", Vk::Enter, kCtrl, true, {kCtrl, Vk::Enter}},
  };
  for (const Case& c : cases) {
    keys.ResetAll();
    editor.ResetAllButton().Click();
    CommandKeyBox& box = Box(kRightToLeft, 0);
    EXPECT_EQ(box.OnKeyDown(Key(c.key, c.modifiers)), c.handled) << c.name;
    EXPECT_EQ(box.Chord(), c.chord) << c.name;
    EXPECT_EQ(keys.Chords(kRightToLeft), c.chord.IsEmpty() ? ChordList{} : ChordList{c.chord}) << c.name;
  }
}

TEST_F(ShortcutEditorTest, DefaultAndResetAllRestoreAndHideTheStatus) {
  Box(kPrevious, 0).OnKeyDown(Key('O', kCtrl));
  Box(kNext, 2).OnKeyDown(Key('S'));
  ASSERT_TRUE(editor.Status().IsVisible());
  Quarlo::Widget::Input::Button* reset = nullptr;
  Quarlo::Widget::ForEachInTree(editor.Rows()[kOpen].row, [&](Quarlo::Widget::Widget* w) {
    if (auto* button = dynamic_cast<Quarlo::Widget::Input::Button*>(w)) reset = button;
  });
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->toolTip, "Default: Open file…");
  reset->Click();
  EXPECT_EQ(keys.Chords(kOpen), ChordList{kCtrlO});
  // Ctrl+O had replaced Left there; taken back, it leaves the rest.
  EXPECT_EQ(Shown(kPrevious), (ChordList{{0, 0x21}, {0, 0x08}, {}}));
  EXPECT_FALSE(editor.Status().IsVisible());
  editor.ResetAllButton().Click();
  EXPECT_EQ(keys.Lists(), DefaultChords(table));
  EXPECT_EQ(Shown(kNext), (ChordList{{0, 0x27}, {0, 0x22}, {0, 0x20}}));
}

TEST_F(ShortcutEditorTest, SearchMatchesLabelAndGroupIgnoringCase) {
  const std::vector<size_t> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct Case {
    const char* query;
    std::vector<size_t> rows;
  };
  const Case cases[] = {
      {"folder", {kOpenFolder, 3}},  // "Open folder…" and "Send to album folder 1"
      {"NAVIGATE", {kNext, kPrevious}}, {"image", {kNext, kPrevious}}, {"zzz", {}}, {"", all},
  };
  for (const Case& c : cases) {
    editor.Search(c.query);
    EXPECT_EQ(VisibleRows(), c.rows) << c.query;
  }
}

TEST_F(ShortcutEditorTest, FindByKeyShowsTheRowHoldingTheChord) {
  editor.SearchBox().SetText("open");
  editor.FindBox().OnKeyDown(Key('O', kCtrl | kShift));
  EXPECT_EQ(VisibleRows(), std::vector<size_t>{kOpenFolder});
  EXPECT_EQ(editor.SearchBox().GetText(), "");
  EXPECT_FALSE(editor.Status().IsVisible());
  // A plain key is asked about as well.
  editor.FindBox().OnKeyDown(Key(0x22));
  EXPECT_EQ(VisibleRows(), std::vector<size_t>{kNext});
  // A chord nobody holds shows no row and says so.
  editor.FindBox().OnKeyDown(Key('P', kCtrl));
  EXPECT_TRUE(VisibleRows().empty());
  EXPECT_EQ(editor.Status().Text(), "No command uses Ctrl+P.");
  // Clearing the box brings every row back.
  editor.FindBox().OnKeyDown(Key(Vk::Backspace));
  EXPECT_EQ(VisibleRows().size(), table.commands.size());
  EXPECT_FALSE(editor.Status().IsVisible());
  // Typing a query afterwards clears a key being looked for.
  editor.FindBox().OnKeyDown(Key('O', kCtrl));
  editor.Search("next");
  EXPECT_TRUE(editor.FindBox().Chord().IsEmpty());
  EXPECT_EQ(VisibleRows(), std::vector<size_t>{kNext});
}

TEST_F(ShortcutEditorTest, FindByKeyFollowsChordsMovedInTheEditor) {
  Box(kOpenFolder, 1).OnKeyDown(Key('O', kCtrl));
  editor.FindBox().OnKeyDown(Key('O', kCtrl));
  EXPECT_EQ(VisibleRows(), std::vector<size_t>{kOpenFolder});
}

}  // namespace
}  // namespace App
