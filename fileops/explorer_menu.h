#pragma once
// The "View with QuarloView" entry of the file manager's menu for pictures, archives and folders: the
// verbs in the hive, and on this system the action files of the file managers that read per-user ones
// (Dolphin, Nemo). Elsewhere the desktop entry's MIME types already put the viewer in "Open With".

#include <string>

#include "fileops/registry_roots.h"

namespace Quarlo::View {

struct ExplorerMenuFlags {
  bool images = false;
  bool archives = false;
  bool folders = false;
  // Only with Shift held: kept in the hive (the verbs' "Extended" value); file managers here have no
  // such menu, so it changes nothing else.
  bool shiftOnly = false;
};

// Creates the verbs of the set flags and removes those of the clear ones, then writes or removes the
// file managers' action files to match. False when a verb or an action file could not be written.
// Callers: the settings dialog's OK, and "uninstall" with every flag clear.
bool SetExplorerMenu(const std::string& program, const ExplorerMenuFlags& flags, const std::string& verbText,
                     const RegistryRoots& roots);

// Writes one verb below the classes' shell key ("Directory\shell", ...); false when its key could not
// be created or its text, icon or command not written.
bool CreateVerb(const RegistryRoots& roots, const std::string& shellKey, const std::string& program,
                const std::string& verbText, const std::string& argument, bool shiftOnly);

// The menu as the hive holds it. Caller: the settings dialog's File types page.
ExplorerMenuFlags ReadExplorerMenu(const RegistryRoots& roots);

}  // namespace Quarlo::View
