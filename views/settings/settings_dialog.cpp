// The settings dialog: navigation tabs, the eight pages on top of each other, OK and Cancel.

#include "views/settings/settings_dialog.h"

#include <utility>

#include "core/text/strings.h"
#include "core/trace.h"
#include "views/settings/settings_pages.h"
#include "widget/grid.h"
#include "widget/input/label.h"
#include "widget/input/nav_tab.h"
#include "widget/scroll_viewer.h"
#include "widget/stack.h"

namespace App {

using namespace Quarlo::Widget;
using Quarlo::View::Settings;
using Quarlo::View::Text;
using Quarlo::View::TextId;

namespace {

constexpr float kDialogWidth = 940;
// The page area has a fixed height: taller pages scroll in their ScrollViewer, and the shortcut
// page scrolls its own list inside it.
constexpr float kPageAreaHeight = 520;
constexpr float kNavigationWidth = 160;
constexpr float kNavigationGap = 16;
constexpr float kTabSpacing = 2;
constexpr float kContainerSpacing = 8;
constexpr float kPageEndMargin = 16;
// Room left of every page's content, so that a control at the page's left edge shows its focus ring
// whole inside the scrolling viewport; the pages that scroll their own list keep the same left edge.
constexpr float kFocusRingRoom = 4;
// Run compares RunDialog's result with kOkResult; Cancel or any other result returns nothing.
constexpr int32_t kOkResult = 1;
constexpr int32_t kCancelResult = 2;
constexpr const char* kTabGroup = "settings-pages";

size_t IndexOf(SettingsPage page) { return static_cast<size_t>(page); }

// Page titles rely on the text ids being consecutive from FirstSettingsPage in SettingsPage order:
// index 2 reads FirstSettingsPage + 2. Tabs and title labels use the same text.
std::string PageTitle(size_t index) { return Text(TextId::FirstSettingsPage + static_cast<int>(index)); }

std::unique_ptr<Input::Label> TitleLabel(size_t index) {
  return std::make_unique<Input::Label>(PageTitle(index), Input::LabelStyle::Title);
}

// The title above the page, the whole scrolling as one.
std::unique_ptr<Widget> ScrolledContainer(size_t index, std::unique_ptr<Widget> page) {
  auto column = std::make_unique<Stack>(true, kContainerSpacing);
  column->AddChild(TitleLabel(index));
  // The left margin is on the column, so the title and the page share the same left edge.
  column->SetMargin(kFocusRingRoom, 0, 0, 0);
  // SetMargin takes left, top, right, bottom, so the page gets room on its right and below its
  // end.
  page->SetMargin(0, 0, kPageEndMargin, kPageEndMargin);
  column->AddChild(std::move(page));
  auto scroller = std::make_unique<ScrollViewer>();
  scroller->AddChild(std::move(column));
  return scroller;
}

// The title above a page that scrolls its own list in the height left to it.
std::unique_ptr<Widget> FilledContainer(size_t index, std::unique_ptr<Widget> page) {
  // The title row is Auto and the page row takes the rest of the page area, which gives the
  // shortcut editor a bounded height for its own list.
  auto container = std::make_unique<Grid>();
  container->AddColumn(TrackDefinition::Star(1));
  container->AddRow(TrackDefinition::Auto());
  container->AddRow(TrackDefinition::Star(1));
  container->SetSpacing(kContainerSpacing, 0);
  container->SetMargin(kFocusRingRoom, 0, 0, 0);
  container->AddChildAt(TitleLabel(index), 0, 0);
  page->SetMargin(0, 0, kPageEndMargin, kPageEndMargin);
  container->AddChildAt(std::move(page), 1, 0);
  return container;
}

}  // namespace

SettingsDialog::SettingsDialog(const Settings& live, const ShortcutTable& shortcuts,
                               FileTypeAccess* fileTypes, SettingsPage startPage)
    : Kit::DialogBuilder(kDialogWidth),
      live_(live),
      editor_(live, DefaultChords(shortcuts), CurrentChords(shortcuts)),
      fileTypes_(fileTypes) {
  auto content = std::make_unique<Grid>();
  content->AddRow(TrackDefinition::Pixel(kPageAreaHeight));
  content->AddColumn(TrackDefinition::Pixel(kNavigationWidth));
  content->AddColumn(TrackDefinition::Star(1));
  content->SetSpacing(0, kNavigationGap);
  // The pages first: checking the start page's tab shows its page.
  std::unique_ptr<Widget> pages = PageStack(shortcuts);
  content->AddChildAt(Navigation(startPage), 0, 0);
  content->AddChildAt(std::move(pages), 0, 1);
  Content()->AddChild(std::move(content));
  // ShowPage sets every page's visibility directly, so only the start page shows whether or not
  // the tab's check already showed it.
  ShowPage(startPage);

  Input::Button* ok = AddButton(Text(TextId::Ok), kOkResult, true, false);
  // Only OK runs the commit actions and the file-type writes; Cancel has no handler, so its edits
  // stay in editor_ and are dropped.
  ok->onClick = [this] { Commit(); };
  AddButton(Text(TextId::Cancel), kCancelResult, false, true);
}

std::unique_ptr<Widget> SettingsDialog::Navigation(SettingsPage startPage) {
  auto navigation = std::make_unique<Stack>(true, kTabSpacing);
  for (size_t index = 0; index < kSettingsPageCount; ++index) {
    auto* tab = navigation->AddChild(std::make_unique<Input::NavTab>(PageTitle(index), kTabGroup));
    // Unchecking is ignored, so only the tab that becomes checked decides the page shown.
    tab->onCheckedChanged = [this, index](bool checked) {
      if (checked) ShowPage(static_cast<SettingsPage>(index));
    };
    tabs_[index] = tab;
  }
  // This fires the tab's handler and thus ShowPage, which needs pages_ to be filled already.
  tabs_[IndexOf(startPage)]->SetChecked(true);
  return navigation;
}

std::unique_ptr<Widget> SettingsDialog::PageStack(const ShortcutTable& shortcuts) {
  // A lambda, so the handle is read when a picker opens, after the dialog window exists.
  const OwnerWindow owner = [this] { return Handle(); };
  // Built in page order, so the commit actions run in page order too.
  std::array<std::unique_ptr<Widget>, kSettingsPageCount> built{
      PageGeneral(editor_),
      PageView(editor_),
      PagePages(editor_),
      PageMouse(editor_),
      PageSlideshow(editor_),
      PageAlbums(editor_, owner),
      std::make_unique<ShortcutEditor>(editor_.keys, shortcuts),
      PageFileTypes(editor_, fileTypes_),
  };
  // The cast holds because the Shortcuts slot holds the ShortcutEditor made above; the enum's
  // value must match its position in the array.
  shortcuts_ = static_cast<ShortcutEditor*>(built[IndexOf(SettingsPage::Shortcuts)].get());
  auto stack = std::make_unique<Grid>();
  stack->AddRow(TrackDefinition::Star(1));
  stack->AddColumn(TrackDefinition::Star(1));
  for (size_t index = 0; index < kSettingsPageCount; ++index) {
    const bool scrollsItself = index == IndexOf(SettingsPage::Shortcuts);
    // Every page lies in the same single cell of the grid, so only their visibility decides which
    // one shows.
    pages_[index] = stack->AddChild(scrollsItself ? FilledContainer(index, std::move(built[index]))
                                                  : ScrolledContainer(index, std::move(built[index])));
  }
  return stack;
}

void SettingsDialog::ShowPage(SettingsPage page) {
  // A page outside the range falls back to the first page.
  const size_t shown = IndexOf(page) < kSettingsPageCount ? IndexOf(page) : 0;
  for (size_t index = 0; index < kSettingsPageCount; ++index) pages_[index]->SetVisible(index == shown);
  // The check ends the round trip: SetChecked calls the tab's handler, which calls ShowPage again,
  // and this time the tab is already checked.
  if (!tabs_[shown]->IsChecked()) tabs_[shown]->SetChecked(true);
}

SettingsPage SettingsDialog::ShownPage() const {
  for (size_t index = 0; index < kSettingsPageCount; ++index) {
    // Returns the first visible page, or General when none is visible.
    if (pages_[index]->IsVisible()) return static_cast<SettingsPage>(index);
  }
  return SettingsPage::General;
}

// at() throws for a page outside the range instead of reading past the array.
Input::NavTab& SettingsDialog::Tab(SettingsPage page) const { return *tabs_.at(IndexOf(page)); }

Widget& SettingsDialog::PageContainer(SettingsPage page) const { return *pages_.at(IndexOf(page)); }

void SettingsDialog::Commit() {
  // Every page's commit action runs first, then the file types, so the file-type writes come last.
  for (const auto& action : editor_.commitActions) action();
  if (fileTypes_) ApplyFileTypes(editor_.fileTypes, *fileTypes_, Handle());
}

std::optional<EditedSettings> SettingsDialog::Run(NativeHandle owner) {
  if (RunDialog(owner, Text(TextId::SettingsTitle)) != kOkResult) return std::nullopt;
  // Returns the edited record, the chord lists and the Diff against the live settings.
  return EditedSettings{editor_.settings, editor_.keys.Lists(), Diff(live_, editor_.settings)};
}

std::optional<EditedSettings> ShowSettingsDialog(NativeHandle owner, const Settings& live,
                                                 const ShortcutTable& shortcuts, FileTypeAccess* fileTypes,
                                                 SettingsPage startPage) {
  SettingsDialog dialog(live, shortcuts, fileTypes, startPage);
  std::optional<EditedSettings> edited = dialog.Run(owner);
  // Traced only when OK closed the dialog.
  if (edited) Quarlo::View::Trace("settings saved");
  return edited;
}

}  // namespace App
