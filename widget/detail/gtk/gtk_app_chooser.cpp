// The application chooser through GTK: the programs registered for the file's content type.

#include <gtk/gtk.h>

#include "widget/app_chooser.h"

namespace Quarlo::Widget {

// Shows a modal chooser of programs for the file, attached to the owner only when the owner is a
// GtkWindow. The chosen program is launched with the file. The result is true only if a launch
// started; cancelling, making no choice or a failed launch all give false.
bool RunAppChooser(NativeHandle owner, const std::string& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  GtkWindow* parent = owner && GTK_IS_WINDOW(owner) ? GTK_WINDOW(owner) : nullptr;
  GtkWidget* dialog = gtk_app_chooser_dialog_new(parent, GTK_DIALOG_MODAL, file);
  bool started = false;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
    GAppInfo* app = gtk_app_chooser_get_app_info(GTK_APP_CHOOSER(dialog));
    if (app) {
      // A one-element list on the stack holds just this file.
      GList files{file, nullptr, nullptr};
      GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gtk_widget_get_display(dialog));
      started = g_app_info_launch(app, &files, G_APP_LAUNCH_CONTEXT(context), nullptr);
      g_object_unref(context);
      g_object_unref(app);
    }
  }
  gtk_widget_destroy(dialog);
  g_object_unref(file);
  return started;
}

}  // namespace Quarlo::Widget
