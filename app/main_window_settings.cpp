// The Settings command: the settings dialog over the window, then what OK changed applied in order: new
// decode options decode the shown pictures anew, a fit mode or a layout take effect as their commands do, the
// two-page options show the spread again with its zoom, a language or theme rebuild the window, and
// everything else reaches the views, the tool bar and the bars.

#include "app/main_window.h"
#include "app/surfaces/picture_area.h"
#include "app/surfaces/shown_view_support.h"
#include "app/viewer_seams.h"
#include "app/viewer_window.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "views/settings/settings_changes.h"
#include "views/settings/settings_dialog.h"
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
  const HostEvent event(*this);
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
  for (const SettingsStep step : StepsFor(before, settings_)) ApplySettingsStep(step);
  Changed(Change::State);
}

void MainWindow::ApplySettingsStep(SettingsStep step) {
  switch (step) {
    case SettingsStep::ReloadPicture:
      // Every decoded picture goes with the old options; the same list shows the same position, decoded
      // anew. The source is not read again.
      cache_->SetOptions(DecodeOptionsOf(settings_));
      area_->ListChanged();
      GoTo(current_, false);
      break;
    case SettingsStep::ApplyFitMode:
      area_->Run(FitCommandOf(settings_.fitMode));
      break;
    case SettingsStep::SwitchLayout:
      area_->SetLayout(settings_.pageMode);
      break;
    case SettingsStep::ReshowSpread:
      // The cover or wide pictures may now pair differently: the spread starts where the new pairing puts it.
      area_->Repaginate();
      break;
    case SettingsStep::RebuildWindow:
      if (hooks_.settingsChanged) hooks_.settingsChanged();
      break;
    case SettingsStep::ApplyAppearance:
      area_->ApplySettings();
      ShowBarsAWhile();
      if (window_) window_->SetTopmost(settings_.alwaysOnTop);
      break;
  }
}

}  // namespace App
