// The system clipboard through GTK: UTF-8 text, and pictures offered and read as image/png.

#include <gtk/gtk.h>

#include <vector>

#include "widget/input/clipboard.h"
#include "widget/loop_backend.h"

namespace Quarlo::Widget::Input {
namespace {

// The same target name is used both to offer pictures and to ask for them.
constexpr const char* kPngTarget = "image/png";

// Null when there is no default display. Every method below then returns false.
GtkClipboard* SystemClipboard() {
  GdkDisplay* display = gdk_display_get_default();
  return display ? gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD) : nullptr;
}

// GTK calls this when another client asks for the picture. data is the vector handed to
// gtk_clipboard_set_with_data, and it is sent as 8-bit units.
void ProvidePng(GtkClipboard*, GtkSelectionData* selection, guint, gpointer data) {
  const auto* png = static_cast<const std::vector<uint8_t>*>(data);
  gtk_selection_data_set(selection, gdk_atom_intern_static_string(kPngTarget), 8, png->data(),
                         static_cast<gint>(png->size()));
}

// GTK calls this once the offer is dropped, for example when another owner takes the clipboard. It
// frees the bytes that were offered.
void ForgetPng(GtkClipboard*, gpointer data) { delete static_cast<std::vector<uint8_t>*>(data); }

// The encodings of one offer; the target's info number is the index of its encoding.
void ProvideEncoded(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data) {
  const auto* encodings = static_cast<const std::vector<EncodedImage>*>(data);
  // An info value with no matching encoding leaves the selection unset.
  if (info >= encodings->size()) return;
  const EncodedImage& encoding = (*encodings)[info];
  gtk_selection_data_set(selection, gdk_atom_intern(encoding.mimeType.c_str(), FALSE), 8,
                         encoding.bytes.data(), static_cast<gint>(encoding.bytes.size()));
}

void ForgetEncoded(GtkClipboard*, gpointer data) { delete static_cast<std::vector<EncodedImage>*>(data); }

class GtkClipboardService : public IClipboard {
 public:
  bool GetText(NativeHandle, std::string& out) override {
    GtkClipboard* clipboard = SystemClipboard();
    if (!clipboard) return false;
    // This blocks while a nested main loop waits for the owner to answer. It returns null when
    // nothing on the clipboard converts to text.
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    if (!text) return false;
    out = text;
    g_free(text);
    return true;
  }

  bool PutText(NativeHandle, std::string_view text) override {
    GtkClipboard* clipboard = SystemClipboard();
    if (!clipboard) return false;
    gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
    return true;
  }

  bool GetImage(NativeHandle, PixelImage& out) override {
    GtkClipboard* clipboard = SystemClipboard();
    if (!clipboard) return false;
    // Only image/png is asked for, so pictures offered only in other formats are not read.
    GtkSelectionData* data =
        gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern_static_string(kPngTarget));
    if (!data) return false;
    gint length = 0;
    const guchar* bytes = gtk_selection_data_get_data_with_length(data, &length);
    PixelImage image;
    if (bytes && length > 0)
      image = DecodeImage(std::span<const uint8_t>(bytes, static_cast<size_t>(length)));
    gtk_selection_data_free(data);
    // A missing or undecodable picture returns false and leaves out as it was.
    if (image.Empty()) return false;
    out = std::move(image);
    return true;
  }

  bool PutImage(NativeHandle, const PixelImage& image, const ClipboardImageOptions& options) override {
    GtkClipboard* clipboard = SystemClipboard();
    if (!clipboard || image.Empty()) return false;
    // The caller's PNG bytes are used when given. Otherwise the image is encoded with default
    // options, and if both come out empty the call fails.
    auto* png = new std::vector<uint8_t>(options.png.begin(), options.png.end());
    if (png->empty()) *png = EncodeImage(image, ImageOptions{});
    if (png->empty()) {
      delete png;
      return false;
    }
    const GtkTargetEntry target{const_cast<gchar*>(kPngTarget), 0, 0};
    // On failure GTK keeps no reference to png, so the vector is freed here. On success, ForgetPng
    // frees it later.
    if (!gtk_clipboard_set_with_data(clipboard, &target, 1, &ProvidePng, &ForgetPng, png)) {
      delete png;
      return false;
    }
    return true;
  }

  bool PutEncodedImage(NativeHandle, std::vector<EncodedImage> encodings) override {
    GtkClipboard* clipboard = SystemClipboard();
    // The whole offer is refused if there are no encodings or if any one of them has no bytes.
    if (!clipboard || encodings.empty()) return false;
    for (const EncodedImage& encoding : encodings)
      if (encoding.bytes.empty()) return false;
    // GTK keeps the offer until another takes the clipboard; ForgetEncoded frees it then.
    auto* offered = new std::vector<EncodedImage>(std::move(encodings));
    std::vector<GtkTargetEntry> targets;
    for (const EncodedImage& encoding : *offered)
      targets.push_back({const_cast<gchar*>(encoding.mimeType.c_str()), 0, guint(targets.size())});
    if (!gtk_clipboard_set_with_data(clipboard, targets.data(), guint(targets.size()), &ProvideEncoded,
                                     &ForgetEncoded, offered)) {
      // Setting failed, so ForgetEncoded will never run for this offer, and it is freed here
      // instead.
      delete offered;
      return false;
    }
    // A clipboard manager takes a copy when the program ends (HandOverClipboard), so the picture stays.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    return true;
  }
};

}  // namespace

std::unique_ptr<IClipboard> CreateSystemClipboard() { return std::make_unique<GtkClipboardService>(); }

}  // namespace Quarlo::Widget::Input

namespace Quarlo::Widget::Detail {

void HandOverClipboard() {
  // Stores only what this process owns and marked storable, and only where a clipboard manager runs.
  if (GtkClipboard* clipboard = Input::SystemClipboard()) gtk_clipboard_store(clipboard);
}

}  // namespace Quarlo::Widget::Detail
