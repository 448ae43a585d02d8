#include "platform/shell/desktop_shell.h"

#include <fcntl.h>
// The settings backend is asked which store it writes to.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <gio/gunixfdlist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/shell/desktop_registration.h"
#include "platform/shell/open_folder.h"

namespace Quarlo::Platform {

namespace {

// A desktop that answers D-Bus calls at all answers within this; a hung one must not freeze the viewer.
constexpr int kCallTimeoutMs = 5000;
constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";
constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
// The Response codes of a portal request.
constexpr uint32_t kPortalDone = 0;
constexpr uint32_t kPortalCancelled = 1;
constexpr uint32_t kPortalFailed = 2;

// Owns one GLib object reference or GError.
template <typename T, void (*Free)(T*)>
class Owned {
 public:
  explicit Owned(T* value = nullptr) : value_(value) {}
  ~Owned() {
    if (value_) Free(value_);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* Get() const { return value_; }
  T** Out() { return &value_; }
  explicit operator bool() const { return value_ != nullptr; }

 private:
  T* value_;
};

void UnrefObject(GObject* object) { g_object_unref(object); }
template <typename T>
void Unref(T* object) {
  UnrefObject(G_OBJECT(object));
}
using Error = Owned<GError, g_error_free>;
using File = Owned<GFile, Unref<GFile>>;
using Connection = Owned<GDBusConnection, Unref<GDBusConnection>>;
using Variant = Owned<GVariant, g_variant_unref>;
using Settings = Owned<GSettings, Unref<GSettings>>;
using Schema = Owned<GSettingsSchema, g_settings_schema_unref>;

std::string UriOf(const std::string& path) {
  File file(g_file_new_for_path(path.c_str()));
  gchar* uri = g_file_get_uri(file.Get());
  std::string text = uri ? uri : "";
  g_free(uri);
  return text;
}

std::string ParentFolder(const std::string& path) {
  gchar* parent = g_path_get_dirname(path.c_str());
  std::string text = parent;
  g_free(parent);
  return text;
}

bool StillThere(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

GDBusConnection* SessionBus() { return g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr); }

// What to do when the file manager does not answer a request about one file.
enum class Fallback : int32_t { OpenParentFolder = 0, ShowItem = 1 };

struct FileManagerRequest {
  std::string path;
  Fallback fallback;
};

void ShowItemFor(const std::string& path);

void RunFallback(const FileManagerRequest& request) {
  if (request.fallback == Fallback::ShowItem) return ShowItemFor(request.path);
  OpenFolderInFileManager(ParentFolder(request.path));
}

void OnFileManagerReplied(GObject* source, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<FileManagerRequest*>(data);
  Error error;
  Variant reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.Out()));
  if (!reply) RunFallback(*request);
  delete request;
}

// Asks the desktop's file manager (org.freedesktop.FileManager1) for method on one file without
// waiting; the fallback runs when no file manager offers that service or the call fails.
void CallFileManager(const char* method, const std::string& path, Fallback fallback) {
  Connection bus(SessionBus());
  if (!bus) return RunFallback({path, fallback});
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  g_variant_builder_add(&uris, "s", UriOf(path).c_str());
  g_dbus_connection_call(bus.Get(), kFileManagerName, kFileManagerPath, kFileManagerName, method,
                         g_variant_new("(ass)", &uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                         nullptr, &OnFileManagerReplied, new FileManagerRequest{path, fallback});
}

void ShowItemFor(const std::string& path) { CallFileManager("ShowItems", path, Fallback::OpenParentFolder); }

bool Sandboxed() { return g_file_test("/.flatpak-info", G_FILE_TEST_EXISTS) || g_getenv("SNAP"); }

// Calls a portal method whose second argument is a handle to the file, opened read-only here.
bool CallPortalWithFile(const char* interface, const char* method, const std::string& path, GVariant* options,
                        int timeoutMs) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  Variant args(g_variant_ref_sink(g_variant_new("(sh@a{sv})", "", 0, options)));
  if (fd < 0) return false;
  Connection bus(SessionBus());
  if (!bus) {
    close(fd);
    return false;
  }
  Owned<GUnixFDList, Unref<GUnixFDList>> fds(g_unix_fd_list_new_from_array(&fd, 1));
  Error error;
  Variant reply(g_dbus_connection_call_with_unix_fd_list_sync(
      bus.Get(), kPortalName, kPortalPath, interface, method, args.Get(), nullptr, G_DBUS_CALL_FLAGS_NONE,
      timeoutMs, fds.Get(), nullptr, nullptr, error.Out()));
  return static_cast<bool>(reply);
}

using OptionList = std::vector<std::pair<const char*, GVariant*>>;

GVariant* Options(const OptionList& entries) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  for (const auto& [key, value] : entries) g_variant_builder_add(&builder, "{sv}", key, value);
  return g_variant_builder_end(&builder);
}

// A portal request's outcome arrives in the Response signal of its Request object, not in the reply to
// the call: the reply only names that object. The object's path is known before the call from our own
// handle token, so the signal is watched before it can be sent.
struct PortalResponse {
  bool answered = false;
  uint32_t code = kPortalFailed;
};

void OnPortalResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                      GVariant* parameters, gpointer data) {
  auto* response = static_cast<PortalResponse*>(data);
  if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) {
    g_variant_get_child(parameters, 0, "u", &response->code);
  }
  response->answered = true;
}

std::string NewHandleToken() {
  static int next = 0;
  return "quarloview" + std::to_string(getpid()) + "_" + std::to_string(++next);
}

// "/org/freedesktop/portal/desktop/request/SENDER/TOKEN", SENDER being our unique name without its
// colon and with its dots as underscores.
std::string RequestPath(GDBusConnection* bus, const std::string& token) {
  std::string sender = g_dbus_connection_get_unique_name(bus);
  if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
  for (char& c : sender) c = c == '.' ? '_' : c;
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

gboolean OnPortalTimeout(gpointer data) {
  static_cast<PortalResponse*>(data)->answered = true;
  return G_SOURCE_REMOVE;
}

// Calls a portal request method whose second argument is a handle to the file and waits at most timeoutMs
// for its Response: kPortalDone, kPortalCancelled, or kPortalFailed (also for no portal and no answer).
uint32_t CallPortalRequestWithFile(const char* interface, const char* method, const std::string& path,
                                   OptionList options) {
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  PortalResponse response;
  const std::string token = NewHandleToken();
  options.emplace_back("handle_token", g_variant_new_string(token.c_str()));
  Variant optionsValue(g_variant_ref_sink(Options(options)));
  Connection bus(SessionBus());
  if (bus) {
    const guint watch =
        g_dbus_connection_signal_subscribe(bus.Get(), kPortalName, "org.freedesktop.portal.Request",
                                           "Response", RequestPath(bus.Get(), token).c_str(), nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, &OnPortalResponse, &response, nullptr);
    if (CallPortalWithFile(interface, method, path, optionsValue.Get(), kCallTimeoutMs)) {
      GSource* timeout = g_timeout_source_new(kCallTimeoutMs);
      g_source_set_callback(timeout, &OnPortalTimeout, &response, nullptr);
      g_source_attach(timeout, context);
      while (!response.answered) g_main_context_iteration(context, TRUE);
      g_source_destroy(timeout);
      g_source_unref(timeout);
    }
    g_dbus_connection_signal_unsubscribe(bus.Get(), watch);
  }
  g_main_context_pop_thread_default(context);
  while (g_main_context_pending(context)) g_main_context_iteration(context, FALSE);
  g_main_context_unref(context);
  return response.code;
}

// kPortalDone when the portal set the background; a refusal, a failure or no portal at all is not done.
uint32_t PortalWallpaper(const std::string& path) {
  return CallPortalRequestWithFile(
      "org.freedesktop.portal.Wallpaper", "SetWallpaperFile", path,
      {{"show-preview", g_variant_new_boolean(FALSE)}, {"set-on", g_variant_new_string("background")}});
}

// How one desktop keeps its background picture in its settings: a schema, the keys that take the
// picture, and whether they take a URI or a plain path.
struct BackgroundSettings {
  const char* desktop;  // a name of XDG_CURRENT_DESKTOP that uses this schema
  const char* schema;
  std::array<const char*, 2> keys;  // the second may be null or missing from an older schema
  bool uri;
};

constexpr BackgroundSettings kDesktopBackgrounds[] = {
    {"GNOME", "org.gnome.desktop.background", {"picture-uri", "picture-uri-dark"}, true},
    {"Unity", "org.gnome.desktop.background", {"picture-uri", "picture-uri-dark"}, true},
    {"Budgie", "org.gnome.desktop.background", {"picture-uri", "picture-uri-dark"}, true},
    {"X-Cinnamon", "org.cinnamon.desktop.background", {"picture-uri", nullptr}, true},
    {"MATE", "org.mate.background", {"picture-filename", nullptr}, false},
};

// Without dconf GSettings writes into memory: the change would be lost at exit and seen by nobody.
bool SettingsArePersistent() {
  GSettingsBackend* backend = g_settings_backend_get_default();
  const bool memory = g_strcmp0(G_OBJECT_TYPE_NAME(backend), "GMemorySettingsBackend") == 0;
  g_object_unref(backend);
  return !memory;
}

bool WriteBackgroundSettings(const BackgroundSettings& target, const std::string& path) {
  if (!SettingsArePersistent()) return false;
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return false;
  Schema schema(g_settings_schema_source_lookup(source, target.schema, TRUE));
  if (!schema || !g_settings_schema_has_key(schema.Get(), target.keys[0])) return false;
  Settings settings(g_settings_new_full(schema.Get(), nullptr, nullptr));
  const std::string value = target.uri ? UriOf(path) : path;
  bool written = false;
  for (const char* key : target.keys) {
    if (key && g_settings_schema_has_key(schema.Get(), key))
      written = g_settings_set_string(settings.Get(), key, value.c_str()) || written;
  }
  g_settings_sync();
  return written;
}

// The background settings of the desktop that runs, by XDG_CURRENT_DESKTOP; null for a desktop not named
// here (or none): writing GNOME's keys there would report a background that nothing shows.
const BackgroundSettings* CurrentDesktopBackground() {
  const char* current = g_getenv("XDG_CURRENT_DESKTOP");
  if (!current) return nullptr;
  gchar** names = g_strsplit(current, ":", -1);
  const BackgroundSettings* found = nullptr;
  for (gchar** name = names; *name && !found; ++name) {
    for (const BackgroundSettings& entry : kDesktopBackgrounds) {
      if (g_ascii_strcasecmp(entry.desktop, *name) == 0) {
        found = &entry;
        break;
      }
    }
  }
  g_strfreev(names);
  return found;
}

class GioDesktopShell : public IDesktopShell {
 public:
  explicit GioDesktopShell(AppChooser chooser) : chooser_(std::move(chooser)) {}

  TrashResult MoveToTrash(const std::string& path) override {
    File file(g_file_new_for_path(path.c_str()));
    Error error;
    if (!g_file_trash(file.Get(), nullptr, error.Out())) {
      if (g_error_matches(error.Get(), G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED))
        return {TrashStatus::NoTrash, 0};
      return {TrashStatus::Failed, error.Get()->code};
    }
    // The file must really be gone for the delete to count as done.
    if (StillThere(path)) return {TrashStatus::Failed, 0};
    return {TrashStatus::Trashed, 0};
  }

  void ShowItem(const std::string& path) override { ShowItemFor(path); }

  void ShowItemProperties(const std::string& path) override {
    CallFileManager("ShowItemProperties", path, Fallback::ShowItem);
  }

  void OpenWith(void* owner, const std::string& path) override {
    // Inside a sandbox the portal asks which program to use; it answers at once and asks on its own.
    if (Sandboxed() && CallPortalWithFile("org.freedesktop.portal.OpenURI", "OpenFile", path,
                                          Options({{"ask", g_variant_new_boolean(TRUE)}}), kCallTimeoutMs))
      return;
    if (chooser_) chooser_(owner, path);
  }

  bool SetWallpaper(const std::string& path) override {
    switch (PortalWallpaper(path)) {
      case kPortalDone:
        return true;
      case kPortalCancelled:
        return false;  // the user declined in the portal's own dialog: not overridden behind their back
      default:
        break;
    }
    const BackgroundSettings* settings = CurrentDesktopBackground();
    return settings && WriteBackgroundSettings(*settings, path);
  }

 private:
  AppChooser chooser_;
};

}  // namespace

std::unique_ptr<IDesktopShell> CreateDesktopShell(AppChooser chooser) {
  return std::make_unique<GioDesktopShell>(std::move(chooser));
}

std::string AppDataFolder() {
  const std::string base = UserDataHome();
  if (base.empty()) return {};
  const std::string path = base + "/quarloview";
  g_mkdir_with_parents(path.c_str(), 0700);
  return path;
}

}  // namespace Quarlo::Platform
