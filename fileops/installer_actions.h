#pragma once
// The installer actions of the command line ("--installer-associate", "--installer-dissociate",
// "--installer-uninstall"): the machine-wide registration an administrator makes for every user, and
// the removal of every registration the viewer made.

#include <string>

namespace Quarlo::View {

// Runs one action in the system's language, writing the trace line "installer <action> ..." with "ok"
// or "failed"; false when it failed or the action is unknown (which does nothing else). The start-up
// sequence calls it instead of opening a window and exits with 0 for true, 1 for false.
bool RunInstallerAction(const std::string& action);

}  // namespace Quarlo::View
