#pragma once
// Where a registration of the viewer's file types lives: the hive and the two key paths its keys go
// below, and the folders of the desktop files that make the registration real on this system.

#include <string>

#include "core/env_switches.h"

namespace Quarlo::Platform {
class Hive;
}

namespace Quarlo::View {

// The name of the desktop entry every registration writes, in its own folder.
inline constexpr std::string_view kDesktopEntryName = "quarloview.desktop";

struct RegistryRoots {
  Platform::Hive* hive = nullptr;
  std::string classes;   // the classes path: ProgIds, OpenWith lists, verbs
  std::string software;  // the software path: capabilities and the registered-applications list
  // The folder the registration's desktop entry is written to; empty: this registration writes none.
  std::string applicationsFolder;
  // The data folder below which the user's file managers read their per-user action files (Dolphin's
  // service menus, Nemo's actions); empty: the Explorer-menu flags are only kept in the hive.
  std::string actionsDataHome;
  // Whether the desktop-entry cache is refreshed after a change; never in test mode, which leaves the
  // system alone.
  bool refreshDesktop = false;
};

// The current user's registration, the base of the others: the user's hive and data folder.
RegistryRoots UserRoots(const EnvSwitches& env = Env());

// The installer actions' registration for every user of the machine: a system hive in
// /var/lib/quarloview and an entry in /usr/local/share/applications, both needing root. In test mode
// the keys live below K\Machine in the user's hive and the entry in
// $XDG_DATA_HOME/quarloview/machine/applications, so a test touches nothing outside the user's folders.
RegistryRoots MachineRoots(const EnvSwitches& env = Env());

// The settings dialog's registration (and the per-user half of "uninstall"): UserRoots, with its keys
// below K\Registration in test mode.
RegistryRoots RegistrationRoots(const EnvSwitches& env = Env());

// Where the machine registration's keys are kept outside test mode.
std::string MachineHivePath();

}  // namespace Quarlo::View
