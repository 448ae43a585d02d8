#pragma once
// Where an opened source is remembered: the settings' recent list, which the welcome panel shows, and the
// desktop's recent files, which file choosers and the file manager show.

#include <string>

#include "core/env_switches.h"

namespace Quarlo::View {
struct Settings;
}

namespace App {

// The viewer window calls this after every successful open with the path it remembers (the archive for an
// archive, else the opened file or folder): the path goes to the front of the recent list (in memory; saved
// with the settings) and to the desktop's recent files. In test mode the user's recent files are left
// alone: the trace gets "desktop recent " and the path instead.
void RememberOpened(Quarlo::View::Settings& settings, const std::string& path,
                    const Quarlo::View::EnvSwitches& env = Quarlo::View::Env());

}  // namespace App
