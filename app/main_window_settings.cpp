// The Settings command: the settings dialog over the window, then what OK changed applied in order: new
// decode options reload the picture, a fit mode or a layout take effect as their commands do, the two-page
// options show the spread again with its zoom, a language or theme rebuild the window, and everything else
// reaches the views, the tool bar and the bars.

#include "app/main_window.h"
#include "app/viewer_seams.h"
#include "app/viewer_window.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "views/settings/settings_changes.h"
#include "views/settings/settings_dialog.h"
#include "views/webtoon_view.h"
#include "widget/kit/message_dialogs.h"

namespace App {

using Quarlo::View::TextId;

namespace {

// The command catalogue as the shortcut editor shows it, in command-id order.
ShortcutTable ShortcutsOf(const KeyMap& keys) {
  ShortcutTable table;
  for (const CommandInfo& info : CommandTable()) {
    table.commands.push_back({Label(info.id), GroupName(info.group), info.defaults, keys.Chords(info.id)});
  }
  table.chordText = [](const HotkeyChord& chord) { return ChordText(chord); };
  return table;
}

}  // namespace

void MainWindow::OpenSettings(SettingsPage page) {
  StopSlideshow();
  FileTypesSeam fileTypes;
  const std::optional<EditedSettings> edited = ShowSettingsDialog(
      window_ ? window_->Handle() : nullptr, settings_, ShortcutsOf(keyMap_), &fileTypes, page);
  if (!edited) return;
  const Quarlo::View::Settings before = settings_;
  settings_ = edited->settings;
  for (const CommandInfo& info : CommandTable()) keyMap_.SetChords(info.id, edited->chords[IndexOf(info.id)]);
  settings_.keys = keyMap_.ExportOverrides();
  // The values stay in effect for this run whatever the store says; the user hears why they may not last.
  if (!settings_.Save()) {
    Quarlo::Widget::Kit::ShowMessage(window_ ? window_->Handle() : nullptr, Text(TextId::SettingsTitle),
                                     Text(TextId::SettingsNotSaved));
  }
  for (const SettingsStep step : StepsFor(before, settings_)) ApplySettingsStep(step, before);
  Sync();
}

void MainWindow::ApplySettingsStep(SettingsStep step, const Quarlo::View::Settings& before) {
  switch (step) {
    case SettingsStep::ReloadPicture:
      cache_->SetOptions(DecodeOptionsOf(settings_));
      if (HasList()) Reload();
      break;
    case SettingsStep::ApplyFitMode:
      SetFit(settings_.fitMode);
      break;
    case SettingsStep::SwitchLayout:
      EnterLayout(before.pageMode);
      break;
    case SettingsStep::ReshowSpread:
      // The cover or wide pictures may now pair differently: the spread starts where the new pairing puts it.
      if (HasList() && !Webtoon()) {
        current_ = LandingFor(current_);
        ShowCurrent(false, false);
      }
      break;
    case SettingsStep::RebuildWindow:
      if (hooks_.settingsChanged) hooks_.settingsChanged();
      break;
    case SettingsStep::ApplyAppearance:
      ApplyAppearance();
      Sync();
      ShowBars(true);
      ArmHideTimer();
      if (window_) window_->SetTopmost(settings_.alwaysOnTop);
      break;
  }
}

}  // namespace App
