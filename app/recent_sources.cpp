/*
 * Records an opened path in the settings' recent list and, outside test mode, in the desktop's
 * recent files; test mode only traces it.
 */
#include "app/recent_sources.h"

#include "core/settings/settings.h"
#include "core/trace.h"
#include "widget/recent_files.h"

namespace App {

void RememberOpened(Quarlo::View::Settings& settings, const std::string& path,
                    const Quarlo::View::EnvSwitches& env) {
  settings.AddRecent(path);
  if (!env.settingsKey.empty()) {
    Quarlo::View::Trace("desktop recent " + path);
    return;
  }
  Quarlo::Widget::AddToRecentFiles(path);
}

}  // namespace App
