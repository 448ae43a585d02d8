#pragma once
// The File types page of the settings dialog reads and changes the user's registration through these:
// the running program, the user's registration roots and the type names of the current language.

#include <string>
#include <vector>

#include "fileops/explorer_menu.h"

namespace Quarlo::View {

struct FileTypesState {
  std::vector<std::string> registerable;  // every extension the page offers, in its order
  std::vector<std::string> registered;    // those registered now (sorted)
  ExplorerMenuFlags menu;                 // the file manager's menu as it is now
};

// The page's starting state, read when the page is built.
FileTypesState ReadFileTypesState();

// Registers exactly the ticked extensions, or removes the registration when none is ticked. False when
// that failed (the page then shows its message; what succeeded stays).
bool ApplyFileTypes(const std::vector<std::string>& ticked);

// Sets the file manager's menu to the page's four boxes with the verb text of the current language.
bool ApplyExplorerMenu(const ExplorerMenuFlags& flags);

}  // namespace Quarlo::View
