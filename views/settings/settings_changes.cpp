// Comparing the settings before and after the dialog.

#include "views/settings/settings_changes.h"

namespace App {

using Quarlo::View::PageMode;
using Quarlo::View::Settings;

// Only the fields named here are compared; a change to any other setting leaves every flag false.
SettingsChanges Diff(const Settings& before, const Settings& after) {
  SettingsChanges changes;
  // Either decode option on its own is enough to set the flag.
  changes.decodeOptions =
      before.applyOrientation != after.applyOrientation || before.colorManage != after.colorManage;
  changes.fitMode = before.fitMode != after.fitMode;
  changes.pageMode = before.pageMode != after.pageMode;
  changes.spreadOptions = before.coverAlone != after.coverAlone || before.wideAlone != after.wideAlone ||
                          before.rightToLeft != after.rightToLeft ||
                          before.followBookDirection != after.followBookDirection ||
                          before.pageGap != after.pageGap;
  changes.languageOrTheme = before.language != after.language || before.theme != after.theme;
  return changes;
}

std::vector<SettingsStep> StepsFor(const Settings& before, const Settings& after) {
  const SettingsChanges changes = Diff(before, after);
  std::vector<SettingsStep> steps;
  if (changes.decodeOptions) steps.push_back(SettingsStep::ReloadPicture);
  if (changes.fitMode) steps.push_back(SettingsStep::ApplyFitMode);
  // A page-mode change wins: SwitchLayout lays the pictures out anew, so ReshowSpread is not added
  // even when spread options changed too.
  if (changes.pageMode) {
    steps.push_back(SettingsStep::SwitchLayout);
  } else if (changes.spreadOptions && after.pageMode == PageMode::TwoPages) {
    steps.push_back(SettingsStep::ReshowSpread);
  }
  // Exactly one of these two always ends the list, so it is never empty: unchanged settings give
  // just {ApplyAppearance}.
  steps.push_back(changes.languageOrTheme ? SettingsStep::RebuildWindow : SettingsStep::ApplyAppearance);
  return steps;
}

}  // namespace App
