// The folder and open-file choosers through GtkFileChooserNative: the desktop portal's chooser where there is
// one, GTK's own dialog otherwise.

#include "widget/detail/gtk/gtk_file_picker.h"

#include <gtk/gtk.h>

#include <cctype>

#include "widget/detail/gobject_ptr.h"

namespace Quarlo::Widget {
namespace Detail {
namespace {

// Adds one filter per (name, patterns) entry; GTK chooses the first one added.
void AddFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  // Each filter's pattern string is split on ';' and every piece gets its own case-insensitive
  // pattern. Empty pieces are skipped, so "*.png;;*.jpg;" still gives exactly two patterns.
  for (const FileFilter& entry : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, entry.name.c_str());
    std::string_view patterns = entry.pattern;
    while (!patterns.empty()) {
      const size_t end = patterns.find(';');
      const std::string_view one = patterns.substr(0, end);
      if (!one.empty()) gtk_file_filter_add_pattern(filter, CaseInsensitivePattern(one).c_str());
      // Once no ';' is left, the view is emptied, which ends the loop after the last piece.
      patterns = end == std::string_view::npos ? std::string_view{} : patterns.substr(end + 1);
    }
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

}  // namespace

PickerOutcome OutcomeOfResponse(int response) {
  return response == GTK_RESPONSE_ACCEPT ? PickerOutcome::Accepted : PickerOutcome::Cancelled;
}

std::string CaseInsensitivePattern(std::string_view pattern) {
  std::string out;
  bool inBrackets = false;
  for (const char c : pattern) {
    const auto byte = static_cast<unsigned char>(c);
    // An ASCII letter outside a bracket expression becomes a bracket pair of both cases, so
    // "*.jpg" becomes "*.[jJ][pP][gG]". Letters already inside brackets are copied unchanged,
    // because wrapping them would nest brackets. The byte < 0x80 test keeps non-ASCII bytes, such
    // as parts of UTF-8 letters, as they are whatever the locale's isalpha says.
    if (!inBrackets && std::isalpha(byte) && byte < 0x80) {
      out += '[';
      out += static_cast<char>(std::tolower(byte));
      out += static_cast<char>(std::toupper(byte));
      out += ']';
      continue;
    }
    if (c == '[') inBrackets = true;
    if (c == ']') inBrackets = false;
    out += c;
  }
  return out;
}

}  // namespace Detail

PickerReply RunNativePicker(const PickerRequest& request) {
  const bool folder = request.kind == PickerKind::Folder;
  // Without an owner the chooser has no parent window.
  GtkWindow* parent = request.owner ? GTK_WINDOW(request.owner) : nullptr;
  Detail::GObjectPtr<GtkFileChooserNative> native(gtk_file_chooser_native_new(
      request.title.c_str(), parent,
      folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr));
  // If the chooser cannot be created, the caller gets a default-constructed reply and no dialog is
  // shown.
  if (!native) return {};
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native.get());
  // Only files on the local file system: the program opens paths, not URIs.
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_select_multiple(chooser, FALSE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native.get()), TRUE);
  // The initial folder is applied only to folder picks; file picks start wherever the chooser
  // chooses.
  if (folder && !request.initialFolder.empty()) {
    gtk_file_chooser_set_current_folder(chooser, request.initialFolder.c_str());
  }
  // Type filters apply only to open-file picks, since a folder picker shows no file types.
  if (!folder) Detail::AddFilters(chooser, request.filters);
  // This call blocks in a nested main loop until the user answers.
  const int response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(native.get()));
  PickerReply reply;
  reply.outcome = Detail::OutcomeOfResponse(response);
  if (reply.outcome == PickerOutcome::Accepted) {
    // The filename can be null even after an accept; the outcome then stays Accepted while the
    // path stays empty.
    if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
      reply.path = path;
      g_free(path);
    }
  }
  // Destroying the chooser here hides it before the function returns.
  gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(native.get()));
  return reply;
}

}  // namespace Quarlo::Widget
