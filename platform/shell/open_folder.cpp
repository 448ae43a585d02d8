#include "platform/shell/open_folder.h"

#include <glib.h>

namespace Quarlo::Platform {

bool OpenFolderInFileManager(const std::string& folder) {
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(folder.c_str()), nullptr};
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the child itself, so no zombie is left.
  const bool started =
      g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
  if (error) g_error_free(error);
  return started;
}

}  // namespace Quarlo::Platform
