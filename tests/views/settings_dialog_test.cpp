// The settings dialog run modally in a headless window: every control writes its own setting on OK and
// nothing else, Cancel in all its forms changes nothing, the album folders, the custom background, the
// File types page and the chords the dialog hands back.

#include <gtest/gtest.h>

#include <variant>

#include "support/headless_file_picker.h"
#include "views/settings/file_type_access.h"
#include "views/settings_fixture.h"
#include "widget/input/check_box.h"
#include "widget/input/combo_box.h"
#include "widget/input/nav_tab.h"
#include "widget/input/number_box.h"
#include "widget/input/text_box.h"

namespace App {
namespace {

using namespace Testing;
using Quarlo::View::BackgroundKind;
using Quarlo::View::DoubleClickAction;
using Quarlo::View::EndAction;
using Quarlo::View::FitMode;
using Quarlo::View::LanguageChoice;
using Quarlo::View::PageMode;
using Quarlo::View::Settings;
using Quarlo::View::Text;
using Quarlo::View::ThemeChoice;
using Quarlo::View::WheelAction;
namespace In = Quarlo::Widget::Input;

// gtest takes ownership of the SettingsHome and runs its SetUp before any test in this binary; the
// returned pointer is kept only so the registration runs at static initialisation.
const auto* const kHome = ::testing::AddGlobalTestEnvironment(new SettingsHome);

// What a case does to its control: pick an item, type a number without confirming it, or push a check box.
struct Pick {
  // Zero-based item index passed straight to SetSelected.
  int index;
};
struct Type {
  // Placed in the number box's text field with nothing that confirms it, so OK itself must read
  // the typed text.
  const char* text;
};
// One click, which flips the check box from whatever the record gave it.
struct Push {};
using Change = std::variant<Pick, Type, Push>;

// One control changed in isolation: `page` limits the search, and `textId` becomes the accessible
// name through Text.
struct ControlCase {
  SettingsPage page;
  int textId;  // the control's label or text
  Change change;
  std::function<void(Settings&)> expected;  // what the change does to the record
};

// Only the container of `c.page` is searched, and the variant alternative decides which widget
// type FindNamed looks for. A failed ASSERT here returns from Apply only, so the caller still runs
// the dialog and compares the record.
void Apply(SettingsDialog& dialog, const ControlCase& c) {
  Widget* root = &dialog.PageContainer(c.page);
  const std::string name = Text(c.textId);
  if (const auto* pick = std::get_if<Pick>(&c.change)) {
    auto* combo = FindNamed<In::ComboBox>(root, name);
    ASSERT_NE(combo, nullptr) << name;
    combo->SetSelected(pick->index);
  } else if (const auto* type = std::get_if<Type>(&c.change)) {
    auto* number = FindNamed<In::NumberBox>(root, name);
    ASSERT_NE(number, nullptr) << name;
    number->Box().SetText(type->text);
  } else {
    auto* check = FindNamed<In::CheckBox>(root, name);
    ASSERT_NE(check, nullptr) << name;
    check->Click();
  }
}

// Each control, changed alone and confirmed with OK, changes its own setting and no other.
void ExpectEachControlWritesItsSetting(const std::vector<ControlCase>& cases) {
  // Every case starts from a fresh default record, and the whole record is compared. A control
  // that also wrote some other field fails its case, not just one whose own field is wrong.
  for (const ControlCase& c : cases) {
    const Settings live;
    Settings expected = live;
    c.expected(expected);
    const DialogRun run = RunSettings(
        live, c.page, [&](SettingsDialog& d) { Apply(d, c); }, Answer::OkButton);
    ASSERT_TRUE(run.edited) << Text(c.textId);
    EXPECT_EQ(run.edited->settings, expected) << Text(c.textId);
  }
}

// Each Push case expects the value opposite to the box's starting state, which comes from the
// default record.
TEST(SettingsDialogControls, General) {
  using P = SettingsPage;
  ExpectEachControlWritesItsSetting({
      {P::General, 187, Pick{2}, [](Settings& s) { s.language = LanguageChoice::English; }},
      {P::General, 191, Pick{2}, [](Settings& s) { s.theme = ThemeChoice::Dark; }},
      {P::General, 198, Pick{1}, [](Settings& s) { s.endAction = EndAction::WrapAround; }},
      {P::General, 194, Push{}, [](Settings& s) { s.singleWindow = false; }},
      {P::General, 195, Push{}, [](Settings& s) { s.confirmDelete = false; }},
      {P::General, 196, Push{}, [](Settings& s) { s.escCloses = false; }},
  });
}

// Check boxes and combo boxes on the View page, each expected to move exactly one field of the
// record.
TEST(SettingsDialogControls, View) {
  using P = SettingsPage;
  ExpectEachControlWritesItsSetting({
      {P::View, 203, Pick{3}, [](Settings& s) { s.fitMode = FitMode::FitHeight; }},
      {P::View, 215, Pick{1}, [](Settings& s) { s.background = BackgroundKind::Black; }},
      {P::View, 209, Push{}, [](Settings& s) { s.zoomLock = true; }},
      {P::View, 210, Push{}, [](Settings& s) { s.smoothScaling = false; }},
      {P::View, 214, Push{}, [](Settings& s) { s.checkerboard = false; }},
      {P::View, 212, Push{}, [](Settings& s) { s.applyOrientation = false; }},
      {P::View, 213, Push{}, [](Settings& s) { s.colorManage = false; }},
      {P::View, 221, Push{}, [](Settings& s) { s.pinBars = true; }},
      {P::View, 223, Push{}, [](Settings& s) { s.sideArrows = false; }},
      {P::View, 224, Push{}, [](Settings& s) { s.notices = false; }},
  });
}

// The three gap cases share one control: a whole number is kept, 12.9 becomes 12, and 900 is held
// at 200, so typed gaps are truncated and capped.
TEST(SettingsDialogControls, Pages) {
  using P = SettingsPage;
  ExpectEachControlWritesItsSetting({
      {P::Pages, 225, Pick{2}, [](Settings& s) { s.pageMode = PageMode::Webtoon; }},
      {P::Pages, 232, Type{"42"}, [](Settings& s) { s.pageGap = 42; }},
      {P::Pages, 232, Type{"12.9"}, [](Settings& s) { s.pageGap = 12; }},
      {P::Pages, 232, Type{"900"}, [](Settings& s) { s.pageGap = 200; }},
      {P::Pages, 229, Push{}, [](Settings& s) { s.rightToLeft = true; }},
      {P::Pages, 230, Push{}, [](Settings& s) { s.coverAlone = false; }},
      {P::Pages, 231, Push{}, [](Settings& s) { s.wideAlone = false; }},
  });
}

// Slide seconds have a floor: "0" becomes 1. Text that is not a number leaves the record equal to
// the default, hence the empty lambda.
TEST(SettingsDialogControls, MouseAndSlideShow) {
  using P = SettingsPage;
  ExpectEachControlWritesItsSetting({
      {P::Mouse, 234, Pick{1}, [](Settings& s) { s.wheel = WheelAction::Zoom; }},
      {P::Mouse, 238, Pick{2}, [](Settings& s) { s.doubleClick = DoubleClickAction::Nothing; }},
      {P::Mouse, 242, Push{}, [](Settings& s) { s.clickSides = true; }},
      {P::Slideshow, 243, Type{"7"}, [](Settings& s) { s.slideSeconds = 7; }},
      {P::Slideshow, 243, Type{"0"}, [](Settings& s) { s.slideSeconds = 1; }},
      {P::Slideshow, 243, Type{"not a number"}, [](Settings&) {}},
      {P::Slideshow, 244, Push{}, [](Settings& s) { s.slideLoop = false; }},
      {P::Slideshow, 245, Push{}, [](Settings& s) { s.slideRandom = true; }},
      {P::Slideshow, 246, Push{}, [](Settings& s) { s.slideFullscreen = true; }},
      {P::Albums, 250, Push{}, [](Settings& s) { s.albumMove = true; }},
  });
}

// Enter accepts like OK. The non-default recent list, keys and gap must come back unchanged with
// no change flags set. ClearTrace first makes "settings saved" the only line this run traced.
TEST(SettingsDialog, OkWithoutChangesHandsBackTheSameRecordAndTracesTheSave) {
  Settings live;
  live.recent = {"/pictures/a"};
  live.keys = {{"Open", ""}};
  live.pageGap = 30;
  ClearTrace();
  const DialogRun run = RunSettings(live, SettingsPage::General, nullptr, Answer::EnterKey);
  ASSERT_TRUE(run.edited);
  EXPECT_EQ(run.edited->settings, live);
  EXPECT_EQ(run.edited->changes, SettingsChanges{});
  EXPECT_EQ(run.edited->chords, CurrentChords(SampleShortcuts()));
  EXPECT_EQ(TraceLines(), std::vector<std::string>{"settings saved"});
}

// Even after a check box was clicked, Escape and closing the window both give no edited record.
// They trace nothing, so no save happened.
TEST(SettingsDialog, CancelInEveryFormChangesNothing) {
  for (const Answer answer : {Answer::EscapeKey, Answer::CloseWindow}) {
    ClearTrace();
    const DialogRun run = RunSettings(
        Settings{}, SettingsPage::General,
        [](SettingsDialog& d) {
          FindNamed<In::CheckBox>(&d.PageContainer(SettingsPage::General), Text(195))->Click();
        },
        answer);
    EXPECT_FALSE(run.edited);
    EXPECT_TRUE(TraceLines().empty());
  }
}

// Opening on Shortcuts must check only that tab, hide the other pages and give a 940-wide client
// area. A tab click then moves both the shown page and the visibility.
TEST(SettingsDialog, StartPageIsTheOnlyOneShownAndItsTabIsChecked) {
  RunSettings(
      Settings{}, SettingsPage::Shortcuts,
      [](SettingsDialog& d) {
        EXPECT_EQ(d.ShownPage(), SettingsPage::Shortcuts);
        EXPECT_TRUE(d.Tab(SettingsPage::Shortcuts).IsChecked());
        EXPECT_FALSE(d.Tab(SettingsPage::General).IsChecked());
        EXPECT_FALSE(d.PageContainer(SettingsPage::General).IsVisible());
        EXPECT_EQ(d.ClientSize().width, 940);
        // Choosing another tab shows its page instead.
        d.Tab(SettingsPage::Mouse).Click();
        EXPECT_EQ(d.ShownPage(), SettingsPage::Mouse);
        EXPECT_FALSE(d.PageContainer(SettingsPage::Shortcuts).IsVisible());
      },
      Answer::EscapeKey);
}

// The live record is in TwoPages, so a new gap must set spreadOptions alone; against a default
// record the page mode would count as a change too.
TEST(SettingsDialog, ChangesAreComparedWithTheLiveRecord) {
  Settings live;
  live.pageMode = PageMode::TwoPages;
  const DialogRun run = RunSettings(
      live, SettingsPage::Pages,
      [](SettingsDialog& d) {
        FindNamed<In::NumberBox>(&d.PageContainer(SettingsPage::Pages), Text(232))->Box().SetText("8");
      },
      Answer::OkButton);
  ASSERT_TRUE(run.edited);
  SettingsChanges expected;
  expected.spreadOptions = true;
  EXPECT_EQ(run.edited->changes, expected);
}

// --- Album folders ---

In::Button* AlbumButton(SettingsDialog& d, int textId, int album) {
  // Buttons on the Albums page whose accessible name matches, collected in tree order; `album`
  // counts from 1, and at() throws std::out_of_range when the page has fewer matches.
  std::vector<In::Button*> buttons;
  Quarlo::Widget::ForEachInTree(&d.PageContainer(SettingsPage::Albums), [&](Widget* w) {
    auto* button = dynamic_cast<In::Button*>(w);
    if (button && button->AccessibleName() == Text(textId)) buttons.push_back(button);
  });
  return buttons.at(static_cast<size_t>(album - 1));
}

// The accepted reply is queued before the run, and ResetPickers on each pass keeps the
// shown-picker list to this pass. The folder picker opens with album 2's current folder and an
// owner. Its text box shows the new path at once, but the record takes it only on OK, and album 1
// stays empty.
TEST(SettingsDialogAlbums, BrowseWritesTheFolderOnlyWhenAccepted) {
  Settings live;
  live.albums[1] = "/old/two";
  for (const Answer answer : {Answer::EscapeKey, Answer::OkButton}) {
    Quarlo::Widget::Testing::ResetPickers();
    Quarlo::Widget::Testing::QueuePickerReply({Quarlo::Widget::PickerOutcome::Accepted, "/new/two"});
    std::string shown;
    const DialogRun run = RunSettings(
        live, SettingsPage::Albums,
        [&](SettingsDialog& d) {
          AlbumButton(d, 162, 2)->Click();
          shown = FindNamed<In::TextBox>(&d.PageContainer(SettingsPage::Albums), "Album folder 2")->GetText();
        },
        answer);
    EXPECT_EQ(shown, "/new/two");
    const auto& pickers = Quarlo::Widget::Testing::ShownPickers();
    ASSERT_EQ(pickers.size(), 1u);
    EXPECT_EQ(pickers[0].request.kind, Quarlo::Widget::PickerKind::Folder);
    EXPECT_EQ(pickers[0].request.title, "Choose the folder for album folder 2");
    EXPECT_EQ(pickers[0].request.initialFolder, "/old/two");
    EXPECT_NE(pickers[0].request.owner, nullptr);
    if (answer == Answer::EscapeKey) {
      EXPECT_FALSE(run.edited);
    } else {
      ASSERT_TRUE(run.edited);
      EXPECT_EQ(run.edited->settings.albums[1], "/new/two");
      EXPECT_EQ(run.edited->settings.albums[0], "");
    }
  }
}

// The cancelled reply leaves album 1 at "/one", and the fourth text-248 button empties album 4.
// The record after OK has only that slot cleared.
TEST(SettingsDialogAlbums, ACancelledPickerAndClearBehave) {
  Settings live;
  live.albums = {"/one", "/two", "/three", "/four"};
  Quarlo::Widget::Testing::ResetPickers();
  Quarlo::Widget::Testing::QueuePickerReply({Quarlo::Widget::PickerOutcome::Cancelled, ""});
  const DialogRun run = RunSettings(
      live, SettingsPage::Albums,
      [](SettingsDialog& d) {
        AlbumButton(d, 162, 1)->Click();
        AlbumButton(d, 248, 4)->Click();
      },
      Answer::OkButton);
  ASSERT_TRUE(run.edited);
  EXPECT_EQ(run.edited->settings.albums, (std::array<std::string, 4>{"/one", "/two", "/three", ""}));
}

// --- The custom background item ---

TEST(SettingsDialogBackground, TheCustomItemShowsTheColourInUpperCaseHex) {
  // With a Custom background the combo gains a fifth, last item showing the colour as '#' plus six
  // upper-case, zero-padded hex digits, so 0x00000a shows as "#00000A". Other kinds leave four
  // items ending in "White". The selected index must equal the BackgroundKind value, so item order
  // follows the enum. OK must keep customBackground even when it is not in use.
  struct Case {
    BackgroundKind background;
    int colour;
    std::vector<std::string> lastItems;
  };
  const Case cases[] = {
      {BackgroundKind::Custom, 0x202020, {"White", "Custom color (#202020)"}},
      {BackgroundKind::Custom, 0xabcdef, {"White", "Custom color (#ABCDEF)"}},
      {BackgroundKind::Custom, 0x00000a, {"White", "Custom color (#00000A)"}},
      {BackgroundKind::Gray, 0x202020, {"Gray", "White"}},
  };
  for (const Case& c : cases) {
    Settings live;
    live.background = c.background;
    live.customBackground = c.colour;
    std::vector<std::string> items;
    int selected = -1;
    const DialogRun run = RunSettings(
        live, SettingsPage::View,
        [&](SettingsDialog& d) {
          auto* combo = FindNamed<In::ComboBox>(&d.PageContainer(SettingsPage::View), Text(215));
          items = combo->Items();
          selected = combo->Selected();
        },
        Answer::OkButton);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items.size(), c.background == BackgroundKind::Custom ? 5u : 4u);
    EXPECT_EQ(std::vector<std::string>(items.end() - 2, items.end()), c.lastItems);
    EXPECT_EQ(selected, static_cast<int>(c.background));
    ASSERT_TRUE(run.edited);
    EXPECT_EQ(run.edited->settings.background, c.background);
    EXPECT_EQ(run.edited->settings.customBackground, c.colour);
  }
}

// --- The key chords ---

TEST(SettingsDialogShortcuts, ChordsComeBackOnlyWhenAccepted) {
  // The key goes straight to the box's OnKeyDown, without focus or the window's key routing.
  const auto give = [](SettingsDialog& d) {
    // Ctrl+O pressed in OpenFolder's second box.
    d.Shortcuts().Rows()[1].boxes[1]->OnKeyDown(Quarlo::Widget::Testing::Key('O', kCtrl));
  };
  // Escape drops the pressed chord along with everything else, since no edited result comes back.
  EXPECT_FALSE(RunSettings(Settings{}, SettingsPage::Shortcuts, give, Answer::EscapeKey).edited);
  const DialogRun run = RunSettings(Settings{}, SettingsPage::Shortcuts, give, Answer::OkButton);
  ASSERT_TRUE(run.edited);
  // Row 0 is untouched and empty. Row 1 keeps its first chord and gains Ctrl+O in its second slot,
  // in box order.
  EXPECT_TRUE(run.edited->chords[0].empty());
  EXPECT_EQ(run.edited->chords[1], (ChordList{kCtrlShiftO, kCtrlO}));
  // The record itself is left to the window, which exports the key map into it.
  EXPECT_EQ(run.edited->settings, Settings{});
}

// --- File types ---

// Stands in for the registration: records what OK asked for and answers as told.
class RecordingFileTypes : public FileTypeAccess {
 public:
  // `extensions`, `registered`, `menu` and `succeed` set what the dialog reads; the fields below
  // them count or record what OK asked for.
  std::vector<std::string> extensions{"avif", "bmp", "cbz", "gif", "jpg", "png", "zip"};
  std::vector<std::string> registered;
  ExplorerMenuFlags menu;
  bool succeed = true;

  std::vector<std::vector<std::string>> registerCalls;
  std::vector<std::string> typeNames;
  int unregisterCalls = 0;
  std::vector<ExplorerMenuFlags> menuCalls;
  std::string verbText;
  int defaultAppsCalls = 0;
  int notifyCalls = 0;

  std::vector<std::string> Extensions() const override { return extensions; }
  // Everything but "zip" and "bmp" counts as recommended, so an unregistered start ticks the other
  // five.
  bool IsRecommended(const std::string& x) const override { return x != "zip" && x != "bmp"; }
  std::vector<std::string> Registered() const override { return registered; }
  ExplorerMenuFlags ExplorerMenu() const override { return menu; }
  bool RegisterTypes(const std::vector<std::string>& chosen, const std::string& image,
                     const std::string& archive) override {
    registerCalls.push_back(chosen);
    typeNames = {image, archive};
    return succeed;
  }
  bool UnregisterAll() override {
    ++unregisterCalls;
    return succeed;
  }
  bool SetExplorerMenu(const ExplorerMenuFlags& flags, const std::string& verb) override {
    menuCalls.push_back(flags);
    verbText = verb;
    return succeed;
  }
  // Answers true even when `succeed` is false, so the failure test gets exactly two messages.
  bool OpenDefaultApps() override {
    ++defaultAppsCalls;
    return true;
  }
  // Only counted; the loop over cases expects zero calls.
  void NotifyAssociationsChanged() override { ++notifyCalls; }
};

// Extensions of the checked rows, in row order, which is the order Extensions() returned.
std::vector<std::string> Ticked(SettingsDialog& d) {
  std::vector<std::string> ticked;
  for (const auto& row : d.Editor().fileTypes.typeRows) {
    if (row.box->State() == In::CheckState::Checked) ticked.push_back(row.extension);
  }
  return ticked;
}

In::Button* Named(SettingsDialog& d, int textId) {
  return FindNamed<In::Button>(&d.PageContainer(SettingsPage::FileTypes), Text(textId));
}

// With nothing registered the recommended set is ticked. Once "bmp" and "png" are registered,
// exactly those are ticked, even though "bmp" is not recommended. The same object is used for both
// runs, so only `registered` differs.
TEST(SettingsDialogFileTypes, BoxesStartAsRegisteredOrAsRecommendedWhenNothingIs) {
  RecordingFileTypes types;
  std::vector<std::string> ticked;
  const auto read = [&](SettingsDialog& d) { ticked = Ticked(d); };
  RunSettings(Settings{}, SettingsPage::FileTypes, read, Answer::EscapeKey, &types);
  EXPECT_EQ(ticked, (std::vector<std::string>{"avif", "cbz", "gif", "jpg", "png"}));
  types.registered = {"bmp", "png"};
  RunSettings(Settings{}, SettingsPage::FileTypes, read, Answer::EscapeKey, &types);
  EXPECT_EQ(ticked, (std::vector<std::string>{"bmp", "png"}));
}

// The recommended ticks differ from the empty registration, yet an untouched page makes no
// register, unregister or menu calls. Only the save is traced.
TEST(SettingsDialogFileTypes, OkWithoutTouchingThePageRegistersNothing) {
  RecordingFileTypes types;
  ClearTrace();
  ASSERT_TRUE(RunSettings(Settings{}, SettingsPage::FileTypes, nullptr, Answer::OkButton, &types).edited);
  EXPECT_TRUE(types.registerCalls.empty());
  EXPECT_EQ(types.unregisterCalls, 0);
  EXPECT_TRUE(types.menuCalls.empty());
  EXPECT_EQ(TraceLines(), std::vector<std::string>{"settings saved"});
}

// Select-all ticks every box, but Escape discards it before any registration.
TEST(SettingsDialogFileTypes, CancelAfterTickingRegistersNothing) {
  RecordingFileTypes types;
  RunSettings(
      Settings{}, SettingsPage::FileTypes, [](SettingsDialog& d) { Named(d, 259)->Click(); },
      Answer::EscapeKey, &types);
  EXPECT_TRUE(types.registerCalls.empty());
}

// An empty tick set must call UnregisterAll once and never RegisterTypes with an empty list.
// Otherwise RegisterTypes gets the ticked extensions in row order and both type names. Each run
// traces the count before the save, for example "file types 6 registered" for the recommended five
// plus "zip" from row 6.
TEST(SettingsDialogFileTypes, ButtonsAndBoxesDecideWhatIsRegistered) {
  struct Case {
    const char* name;
    std::function<void(SettingsDialog&)> act;
    std::vector<std::string> registered;  // empty: everything removed
    std::string trace;
  };
  const Case cases[] = {
      {"select all",
       [](SettingsDialog& d) { Named(d, 259)->Click(); },
       {"avif", "bmp", "cbz", "gif", "jpg", "png", "zip"},
       "file types 7 registered"},
      {"clear all", [](SettingsDialog& d) { Named(d, 260)->Click(); }, {}, "file types 0 registered"},
      {"recommended after clear all",
       [](SettingsDialog& d) {
         Named(d, 260)->Click();
         Named(d, 261)->Click();
       },
       {"avif", "cbz", "gif", "jpg", "png"},
       "file types 5 registered"},
      {"one box",
       [](SettingsDialog& d) { d.Editor().fileTypes.typeRows[6].box->Click(); },
       {"avif", "cbz", "gif", "jpg", "png", "zip"},
       "file types 6 registered"},
  };
  for (const Case& c : cases) {
    // A fresh object per case, so call counts and recorded arguments belong to this case alone.
    RecordingFileTypes types;
    ClearTrace();
    ASSERT_TRUE(RunSettings(Settings{}, SettingsPage::FileTypes, c.act, Answer::OkButton, &types).edited);
    if (c.registered.empty()) {
      EXPECT_EQ(types.unregisterCalls, 1) << c.name;
      EXPECT_TRUE(types.registerCalls.empty()) << c.name;
    } else {
      ASSERT_EQ(types.registerCalls.size(), 1u) << c.name;
      EXPECT_EQ(types.registerCalls[0], c.registered) << c.name;
      EXPECT_EQ(types.typeNames, (std::vector<std::string>{"QuarloView image", "QuarloView archive"}));
    }
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{c.trace, "settings saved"})) << c.name;
    // Test mode: the desktop is not told.
    EXPECT_EQ(types.notifyCalls, 0);
  }
}

// With every write failing, the dialog still returns an edited record and still saves. It traces
// the type failure and then the menu failure, and shows one message for each, in that order.
TEST(SettingsDialogFileTypes, FailuresAreTracedShownAndTheDialogStillCloses) {
  RecordingFileTypes types;
  types.succeed = false;
  ClearTrace();
  const DialogRun run = RunSettings(
      Settings{}, SettingsPage::FileTypes,
      [](SettingsDialog& d) {
        Named(d, 259)->Click();
        FindNamed<In::CheckBox>(&d.PageContainer(SettingsPage::FileTypes), Text(267))->Click();
      },
      Answer::OkButton, &types);
  EXPECT_TRUE(run.edited);
  EXPECT_EQ(TraceLines(),
            (std::vector<std::string>{"file types 7 failed", "explorer menu failed", "settings saved"}));
  ASSERT_EQ(run.messages.size(), 2u);
  EXPECT_EQ(run.messages[0], Text(272));
  EXPECT_EQ(run.messages[1], Text(273));
}

// SetExplorerMenu records the flags but never updates `menu`, so both runs start from {true,
// false, false, true}. ClearTrace runs once, so the first run's save line stays in the trace.
TEST(SettingsDialogFileTypes, MenuBoxesStartFromTheMenuAndOnlyADifferenceIsWritten) {
  RecordingFileTypes types;
  types.menu = {true, false, false, true};
  ClearTrace();
  const auto push = [](int textId) {
    return [textId](SettingsDialog& d) {
      FindNamed<In::CheckBox>(&d.PageContainer(SettingsPage::FileTypes), Text(textId))->Click();
    };
  };
  // Pushing a box twice leaves it as it was: nothing is written.
  RunSettings(
      Settings{}, SettingsPage::FileTypes,
      [&](SettingsDialog& d) {
        push(265)(d);
        push(265)(d);
      },
      Answer::OkButton, &types);
  EXPECT_TRUE(types.menuCalls.empty());
  // Box 266 flips the second flag, so only that difference gives one write of {true, true, false,
  // true} with the verb text.
  RunSettings(Settings{}, SettingsPage::FileTypes, push(266), Answer::OkButton, &types);
  ASSERT_EQ(types.menuCalls.size(), 1u);
  EXPECT_EQ(types.menuCalls[0], (ExplorerMenuFlags{true, true, false, true}));
  EXPECT_EQ(types.verbText, "View with QuarloView");
  EXPECT_EQ(TraceLines(),
            (std::vector<std::string>{"settings saved", "explorer menu set", "settings saved"}));
}

// The default-apps page opens on the click itself; Escape afterwards still leaves the call
// counted.
TEST(SettingsDialogFileTypes, DefaultAppsButtonOpensThePageAtOnce) {
  RecordingFileTypes types;
  RunSettings(
      Settings{}, SettingsPage::FileTypes, [](SettingsDialog& d) { Named(d, 262)->Click(); },
      Answer::EscapeKey, &types);
  EXPECT_EQ(types.defaultAppsCalls, 1);
}

}  // namespace
}  // namespace App
