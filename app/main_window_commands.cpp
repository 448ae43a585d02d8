// Running commands and turning keys into them. Every command writes its trace line and is reported to the
// usage statistics; the window runs its own commands (sources, modes, panels, dialogs, paging), the file
// features run theirs through their seams, and every other command goes to the picture area, whose shown
// surface or layout gives it its meaning (fits, zoom steps, turns, play). The window is brought in line once,
// when the command's event ends.

#include <string>

#include "app/bookmark_commands.h"
#include "app/key_dispatch.h"
#include "app/main_window.h"
#include "app/picture_number_dialog.h"
#include "app/surfaces/picture_area.h"
#include "app/viewer_seams.h"
#include "app/viewer_window.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "fileops/viewer_link.h"
#include "usage/usage_stats.h"
#include "views/settings/settings_dialog.h"
#include "widget/events.h"

namespace App {

using Quarlo::View::FormatText;
using Quarlo::View::PageMode;
using Quarlo::View::TextId;
using namespace Quarlo::Widget;

namespace {

// Number of pictures a Forward10 or Back10 jump moves; JumpBy clamps the result to the list.
constexpr long kJump = 10;

// Any command other than TwoPages and Webtoon gives SinglePage.
PageMode PageModeOf(CommandId id) {
  switch (id) {
    case CommandId::TwoPages:
      return PageMode::TwoPages;
    case CommandId::Webtoon:
      return PageMode::Webtoon;
    default:
      return PageMode::SinglePage;
  }
}

}  // namespace

void MainWindow::RunCommand(CommandId id) {
  const HostEvent event(*this);
  // Every command is reported and traced before it runs, Exit included.
  Quarlo::Usage::ReportCommand(Command(id).name);
  Quarlo::View::Trace("command " + std::string(Command(id).name));
  if (id == CommandId::Exit) {
    // The window goes: nothing is left to bring in line.
    if (window_) window_->RequestClose();
    return;
  }
  // The handlers are tried in order and the first that claims the id ends the chain, so a command
  // the window or paging handles never reaches the file features or the picture area. The state
  // refresh is asked for only when one of them claimed it.
  if (RunWindowCommand(id) || RunPagingCommand(id) || RunFeatureCommand(id) || area_->Run(id)) {
    Changed(Change::State);
  }
}

// Returns true for each id it handles, false so the next handler may try.
bool MainWindow::RunWindowCommand(CommandId id) {
  switch (id) {
    case CommandId::Reload:
      Reload();
      return true;
    case CommandId::CloseFile:
      CloseSource();
      return true;
    case CommandId::Fullscreen:
      SetFullScreen(!fullScreen_);
      return true;
    case CommandId::Slideshow:
      if (slides_.Running()) {
        StopSlideshow();
      } else {
        StartSlideshow();
      }
      return true;
    case CommandId::AlwaysOnTop:
      ToggleSetting(settings_.alwaysOnTop, id);
      // Without a window only the setting changes.
      if (window_) window_->SetTopmost(settings_.alwaysOnTop);
      return true;
    case CommandId::ShowList:
      // Toggles against what the area shows now, not a stored flag.
      SetListShown(!area_->ListShown());
      return true;
    case CommandId::PinBars:
      ToggleSetting(settings_.pinBars, id);
      // The bars are revealed briefly so the change of pinning is seen.
      ShowBarsAWhile();
      return true;
    case CommandId::ZoomLock:
      ToggleSetting(settings_.zoomLock, id);
      // The area reads the changed setting back through ApplySettings.
      area_->ApplySettings();
      return true;
    case CommandId::RightToLeft:
      // While a book reads in its own direction the command flips that one as well as the setting: the
      // view flips either way (OpenBook::ToggleRightToLeft), and the notice tells the direction now seen.
      book_.ToggleRightToLeft(settings_);
      NoticeOnOff(id, book_.RightToLeft(settings_));
      // The pages are laid out again because the reading direction decides their order.
      area_->Repaginate();
      return true;
    case CommandId::SinglePage:
    case CommandId::TwoPages:
    case CommandId::Webtoon:
      SetPageMode(id);
      return true;
    case CommandId::Open:
      ChooseFile();
      return true;
    case CommandId::OpenFolder:
      ChooseFolder();
      return true;
    case CommandId::ShortcutList:
      ShowShortcutList();
      return true;
    case CommandId::About:
      ShowAbout();
      return true;
    case CommandId::ShowInfo:
      ToggleInfo();
      return true;
    case CommandId::Settings:
      OpenSettings(SettingsPage::General);
      return true;
    default:
      return false;
  }
}

bool MainWindow::RunPagingCommand(CommandId id) {
  switch (id) {
    case CommandId::Next:
    case CommandId::Previous:
      // The area decides the step, so one press may move by a spread rather than one picture.
      Navigate(id == CommandId::Next ? +1 : -1, false);
      return true;
    case CommandId::First:
      GoTo(0, false);
      return true;
    case CommandId::Last:
      // Only with a list, so size() - 1 is taken on a list that is open.
      if (HasList()) GoTo(list_.items.size() - 1, false);
      return true;
    case CommandId::Forward10:
    case CommandId::Back10:
      JumpBy(id == CommandId::Forward10 ? kJump : -kJump);
      return true;
    case CommandId::GoTo:
      if (HasList()) {
        const std::optional<uint64_t> number =
            AskPictureNumber(window_ ? window_->Handle() : nullptr, list_.items.size(), current_ + 1);
        if (number) GoTo(static_cast<size_t>(*number - 1), false);
      }
      // Claimed even with no list, so the command still ends in a state refresh.
      return true;
    case CommandId::NextFolder:
    case CommandId::PreviousFolder:
      OpenSiblingFolder(id == CommandId::NextFolder ? +1 : -1);
      return true;
    default:
      return false;
  }
}

bool MainWindow::RunFeatureCommand(CommandId id) {
  switch (id) {
    case CommandId::Convert: {
      FileOpsSeam seam(*this);
      Quarlo::View::RunConvertCommand(seam);
      return true;
    }
    case CommandId::BookmarkAdd: {
      BookmarkSeam seam(*this);
      AddBookmark(seam);
      return true;
    }
    case CommandId::Bookmarks: {
      BookmarkSeam seam(*this);
      OpenBookmarks(seam);
      return true;
    }
    default: {
      FileOpsSeam seam(*this);
      // Any other command is offered to the file features by name; their answer decides whether
      // the picture area gets it next.
      return Quarlo::View::RunFileCommand(seam, Command(id).name);
    }
  }
}

void MainWindow::SetPageMode(CommandId id) {
  // The setting changes first so the area lays out for the new mode.
  settings_.pageMode = PageModeOf(id);
  area_->SetLayout(settings_.pageMode);
  // The notice always reads "on": picking a page mode never turns one off.
  NoticeOnOff(id, true);
}

void MainWindow::ToggleSetting(bool& setting, CommandId id) {
  // Flips the caller's setting in place; the notice reports the new value.
  setting = !setting;
  NoticeOnOff(id, setting);
}

void MainWindow::NoticeOnOff(CommandId id, bool on) {
  // Nothing is shown when notices are turned off in the settings.
  if (settings_.notices) Notice(FormatText(on ? TextId::SettingOn : TextId::SettingOff, {Label(id)}));
}

KeyContext MainWindow::CurrentKeyContext() const {
  KeyContext context;
  if (window_) {
    const Widget* focused = window_->Focused();
    // Without a window both focus flags stay false.
    context.focusTakesText = focused && (focused->AcceptsIme() || focused->WantsSystemKeys());
    context.buttonFocusShown = focused && window_->FocusVisible() && focused->Role() == Role::Button;
  }
  context.imageListShown = area_->ListShown();
  // The end card counts as shown only while the image list does not cover it.
  context.endCardShown = endCardState_.shown && !context.imageListShown;
  context.listOpen = HasList();
  context.rightToLeft = book_.RightToLeft(settings_);
  context.pageMode = settings_.pageMode;
  return context;
}

bool MainWindow::OnKey(const KeyEvent& event) {
  const KeyDecision decision = DecideKey(event, CurrentKeyContext(), keyMap_);
  // Returns true when the key was used; PassOn returns false so other handling may take it, and
  // Swallow uses the key without doing anything.
  switch (decision.action) {
    case KeyAction::PassOn:
      return false;
    case KeyAction::EscRule:
      EscRule();
      return true;
    case KeyAction::ScrollUp:
    case KeyAction::ScrollDown:
      // Up scrolls by the negative step, down by the positive one.
      area_->ScrollBy(decision.action == KeyAction::ScrollUp ? -kKeyScrollStep : kKeyScrollStep);
      return true;
    case KeyAction::Run:
      RunCommand(decision.command);
      return true;
    case KeyAction::Swallow:
      return true;
  }
  // Reached only for an action value outside the cases above.
  return false;
}

}  // namespace App
