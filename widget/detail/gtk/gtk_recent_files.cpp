// The desktop's recent files through GtkRecentManager.

#include <gtk/gtk.h>

#include <memory>

#include "widget/application.h"
#include "widget/recent_files.h"

namespace Quarlo::Widget {
namespace {

constexpr const char* kFolderType = "inode/directory";
// What the desktop runs to open the entry again with this program.
constexpr const char* kApplicationName = "QuarloView";
constexpr const char* kApplicationCommand = "quarloview %u";

struct GFree {
  void operator()(void* memory) const { g_free(memory); }
};
using GString = std::unique_ptr<gchar, GFree>;

// The entry's MIME type from its name (folders are inode/directory): the manager's own guess would read the
// file on a worker and add the entry later, after a quick exit had lost it.
GString MimeTypeOf(const std::string& path) {
  if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) return GString(g_strdup(kFolderType));
  gboolean uncertain = FALSE;
  const GString contentType(g_content_type_guess(path.c_str(), nullptr, 0, &uncertain));
  return GString(g_content_type_get_mime_type(contentType.get()));
}

// The desktop's switch for its recent files (from settings.ini or the desktop's privacy settings; a
// maximum age of 0 days keeps none either). GtkRecentManager adds whatever it is given, so a program that
// adds entries itself must look first.
bool DesktopKeepsRecentFiles() {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return false;
  gboolean enabled = TRUE;
  gint maxAgeDays = -1;
  g_object_get(settings, "gtk-recent-files-enabled", &enabled, "gtk-recent-files-max-age", &maxAgeDays,
               nullptr);
  return enabled && maxAgeDays != 0;
}

void AddNow(const std::string& path) {
  if (!DesktopKeepsRecentFiles()) return;
  const GString uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) return;
  const GString mimeType = MimeTypeOf(path);
  GtkRecentData data{};
  data.mime_type = mimeType ? mimeType.get() : const_cast<gchar*>("application/octet-stream");
  data.app_name = const_cast<gchar*>(kApplicationName);
  data.app_exec = const_cast<gchar*>(kApplicationCommand);
  GtkRecentManager* manager = gtk_recent_manager_get_default();
  if (!gtk_recent_manager_add_full(manager, uri.get(), &data)) return;
  // The manager writes its file a quarter second later from the loop; "changed" writes it now, so that the
  // entry survives a program that ends at once.
  g_signal_emit_by_name(manager, "changed");
}

}  // namespace

void AddToRecentFiles(const std::string& path) {
  // The manager reads the desktop's settings, which need the display: a path opened before the display
  // is up (the start path) is added once the loop runs.
  if (gdk_display_get_default() != nullptr) {
    AddNow(path);
    return;
  }
  Application::Instance().Post([path] {
    if (gdk_display_get_default() != nullptr) AddNow(path);
  });
}

}  // namespace Quarlo::Widget
