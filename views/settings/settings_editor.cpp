// The settings dialog's working copy.

#include "views/settings/settings_editor.h"

#include <utility>

namespace App {

SettingsEditor::SettingsEditor(const Quarlo::View::Settings& live, std::vector<ChordList> defaults,
                               const std::vector<ChordList>& current)
    : settings(live), keys(std::move(defaults)) {
  // The live lists already keep the rules; setting them one by one keeps them even if they did not.
  for (size_t index = 0; index < current.size() && index < keys.Count(); ++index) {
    keys.SetChords(index, current[index]);
  }
}

}  // namespace App
