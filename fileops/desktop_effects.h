#pragma once
// What a registration changes on this system besides the hive: the roots' desktop entry, and the file
// managers' action files for the menu flags. Each roots' files have a folder of their own, so one
// registration never replaces or removes another's file, nor a file a package installed.

#include <string>

#include "fileops/desktop_files.h"
#include "fileops/registry_roots.h"

namespace Quarlo::View {

struct ExplorerMenuFlags;

// Writes the roots' desktop entry listing the MIME types of the extensions registered now, or removes
// it when none is. False when the entry could not be written or removed. Called after every registration;
// the caller tells the desktop once, when all its changes are made (NotifyAssociationsChanged).
bool SyncDesktopEntry(const std::string& program, const RegistryRoots& roots);

// Removes the roots' desktop entry (a missing one counts as removed). Called when everything is
// unregistered.
bool RemoveDesktopEntry(const RegistryRoots& roots);

// Writes Dolphin's service menu and Nemo's actions for the set flags and removes those of the clear
// ones; false when a file could not be written or removed. Nothing for roots without a data folder.
bool SyncFileManagerActions(const std::string& program, const ExplorerMenuFlags& flags,
                            const std::string& verbText, const RegistryRoots& roots);

// Tells the desktop that the roots' entries changed: refreshes the desktop-entry cache of their folder,
// never in test mode, waiting for the tool. The installer actions call it once after their changes; the
// settings dialog has it run on a worker (DesktopRefresh).
void NotifyAssociationsChanged(const RegistryRoots& roots);

// Opens the desktop's settings page for default applications; in test mode writes the trace line
// "default apps" instead. Caller: the settings dialog's default-applications button.
bool OpenDefaultApps(const EnvSwitches& env = Env());

// Where the file managers read the viewer's action files below a data folder.
std::string DolphinServiceMenuPath(const std::string& dataHome);
std::string NemoActionPath(const std::string& dataHome, ActionTarget target);

}  // namespace Quarlo::View
