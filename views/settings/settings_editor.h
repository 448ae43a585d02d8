#pragma once
// What one opening of the settings dialog edits: a copy of the settings and of the key chords, and what
// OK has to read back. Nothing live changes until the dialog is accepted.

#include <functional>
#include <string>
#include <vector>

#include "core/settings/settings.h"
#include "views/settings/chord_bindings.h"
#include "views/settings/file_type_access.h"

namespace Quarlo::Widget::Input {
class CheckBox;
}

namespace App {

// The File types page's boxes and what they started as.
struct FileTypeChoices {
  struct TypeRow {
    std::string extension;
    Quarlo::Widget::Input::CheckBox* box = nullptr;
  };
  std::vector<TypeRow> typeRows;  // one per extension, in the order offered
  bool typesChanged = false;      // a type box or one of the type buttons was used
  ExplorerMenuFlags menuInitial;  // the menu state read when the page was built
  // The menu boxes: images, archives, folders, Shift only.
  std::vector<Quarlo::Widget::Input::CheckBox*> menuBoxes;
};

struct SettingsEditor {
  SettingsEditor(const Quarlo::View::Settings& live, std::vector<ChordList> defaults,
                 const std::vector<ChordList>& current);

  Quarlo::View::Settings settings;
  ChordBindings keys;
  // One per page with controls to read back, in page order; each copies its controls into settings.
  std::vector<std::function<void()>> commitActions;
  FileTypeChoices fileTypes;
};

}  // namespace App
