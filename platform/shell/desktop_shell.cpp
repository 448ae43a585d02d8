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

GVariant* Options(std::initializer_list<std::pair<const char*, GVariant*>> entries) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  for (const auto& [key, value] : entries) g_variant_builder_add(&builder, "{sv}", key, value);
  return g_variant_builder_end(&builder);
}

bool PortalWallpaper(const std::string& path) {
  GVariant* options = Options(
      {{"show-preview", g_variant_new_boolean(FALSE)}, {"set-on", g_variant_new_string("background")}});
  return CallPortalWithFile("org.freedesktop.portal.Wallpaper", "SetWallpaperFile", path, options,
                            kCallTimeoutMs);
}

// How one desktop keeps its background picture in its settings: a schema, the keys that take the
// picture, and whether they take a URI or a plain path.
struct BackgroundSettings {
  const char* desktop;  // a name of XDG_CURRENT_DESKTOP that uses this schema
  const char* schema;
  std::array<const char*, 2> keys;  // the second may be null or missing from an older schema
  bool uri;
};

constexpr BackgroundSettings kGnome{
    "GNOME", "org.gnome.desktop.background", {"picture-uri", "picture-uri-dark"}, true};
constexpr BackgroundSettings kDesktopBackgrounds[] = {
    kGnome,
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

// The background settings of the desktop that runs, by XDG_CURRENT_DESKTOP; GNOME's where no desktop
// named there keeps its own (GNOME's settings are the ones most other desktops follow).
const BackgroundSettings& CurrentDesktopBackground() {
  const char* current = g_getenv("XDG_CURRENT_DESKTOP");
  if (!current) return kGnome;
  gchar** names = g_strsplit(current, ":", -1);
  const BackgroundSettings* found = &kGnome;
  for (gchar** name = names; *name && found == &kGnome; ++name) {
    for (const BackgroundSettings& entry : kDesktopBackgrounds) {
      if (g_ascii_strcasecmp(entry.desktop, *name) == 0) {
        found = &entry;
        break;
      }
    }
  }
  g_strfreev(names);
  return *found;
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
    return PortalWallpaper(path) || WriteBackgroundSettings(CurrentDesktopBackground(), path);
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
