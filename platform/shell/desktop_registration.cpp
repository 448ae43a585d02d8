/*
 * Parses the globs2 files of the user's data folder and then of each system one into weighted MIME
 * types, merged highest weight first without repeats, and falls back to GIO's name guess only when
 * none matched. The settings-page table drives OpenDefaultApplicationsSettings, which starts a
 * page detached once its program is found in PATH. The desktop-entry cache tool is instead run as
 * a waited-for child and killed at kDesktopToolWaitMs.
 */
#include "platform/shell/desktop_registration.h"

#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

namespace Quarlo::Platform {

namespace {

// command is an argument list without its terminating null; StartDetached appends one to its own
// copy.
struct SettingsPage {
  std::string_view desktop;  // a name XDG_CURRENT_DESKTOP lists
  std::vector<const char*> command;
};

// Each desktop's own page for default applications, tried in this order after the current desktop's.
const std::vector<SettingsPage>& SettingsPages() {
  static const std::vector<SettingsPage> pages = {
      {"GNOME", {"gnome-control-center", "default-apps"}},
      {"KDE", {"systemsettings", "kcm_componentchooser"}},
      {"XFCE", {"xfce4-mime-settings"}},
      {"X-Cinnamon", {"cinnamon-settings", "default"}},
      {"MATE", {"mate-default-applications-properties"}},
  };
  return pages;
}

bool CurrentDesktopIs(std::string_view desktop) {
  const char* current = g_getenv("XDG_CURRENT_DESKTOP");
  if (!current) return false;
  // XDG_CURRENT_DESKTOP may hold several names joined by colons, such as "X:GNOME"; each is
  // compared whole and case-sensitively.
  gchar** names = g_strsplit(current, ":", -1);
  bool found = false;
  for (gchar** name = names; *name && !found; ++name) found = desktop == *name;
  g_strfreev(names);
  return found;
}

bool Installed(const char* program) {
  gchar* found = g_find_program_in_path(program);
  g_free(found);
  return found != nullptr;
}

// Taken by value so that the null that ends the argument list stays out of the caller's vector.
bool StartDetached(std::vector<const char*> command) {
  command.push_back(nullptr);
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the child itself, so no zombie is left.
  const bool started = g_spawn_async(nullptr, const_cast<gchar**>(command.data()), nullptr,
                                     G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
  if (error) g_error_free(error);
  return started;
}

bool TryPage(const SettingsPage& page) { return Installed(page.command[0]) && StartDetached(page.command); }

}  // namespace

std::vector<std::pair<int, std::string>> GlobTypesOf(std::string_view globs2, std::string_view extension) {
  std::vector<std::pair<int, std::string>> found;
  const std::string pattern = "*." + std::string(extension);
  while (!globs2.empty()) {
    const size_t end = globs2.find('\n');
    std::string_view line = globs2.substr(0, end);
    // A last line without a newline is still read: find gives npos and the rest becomes empty.
    globs2 = end == std::string_view::npos ? std::string_view() : globs2.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const size_t first = line.find(':');
    const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    // Without a flags field the third find gives npos and substr takes the rest of the line;
    // "50:application/x-cbz:*.cbz" gives glob "*.cbz", type "application/x-cbz", weight 50.
    const std::string_view glob = line.substr(second + 1, line.find(':', second + 1) - second - 1);
    if (glob != pattern) continue;
    int weight = 0;
    // Non-digits in the weight field are skipped instead of rejecting the line, so an empty field
    // weighs 0.
    for (const char c : line.substr(0, first))
      weight = c >= '0' && c <= '9' ? weight * 10 + (c - '0') : weight;
    found.emplace_back(weight, std::string(line.substr(first + 1, second - first - 1)));
  }
  return found;
}

std::vector<std::string> MimeTypesOfExtension(const std::string& extension) {
  if (extension.empty()) return {};
  std::vector<std::pair<int, std::string>> weighed;
  // The user's folder comes first, and the stable sort keeps that order among equal weights, so
  // the user's entry wins the deduplication below.
  std::vector<std::string> folders = {g_get_user_data_dir()};
  for (const gchar* const* system = g_get_system_data_dirs(); *system; ++system)
    folders.emplace_back(*system);
  for (const std::string& folder : folders) {
    gchar* text = nullptr;
    gsize length = 0;
    const std::string path = folder + "/mime/globs2";
    if (!g_file_get_contents(path.c_str(), &text, &length, nullptr)) continue;
    for (auto& entry : GlobTypesOf(std::string_view(text, length), extension))
      weighed.push_back(std::move(entry));
    g_free(text);
  }
  std::stable_sort(weighed.begin(), weighed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> types;
  for (auto& [weight, type] : weighed) {
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(std::move(type));
  }
  if (!types.empty()) return types;
  // GIO is asked by name alone, with no content; an uncertain or generic octet-stream answer gives
  // no type.
  const std::string name = "x." + extension;
  gboolean uncertain = FALSE;
  gchar* type = g_content_type_guess(name.c_str(), nullptr, 0, &uncertain);
  gchar* mime = type ? g_content_type_get_mime_type(type) : nullptr;
  if (mime && !uncertain && std::string_view(mime) != "application/octet-stream") types.emplace_back(mime);
  g_free(mime);
  g_free(type);
  return types;
}

std::string RunningProgramPath() {
  std::vector<char> buffer(4096);
  for (;;) {
    // readlink writes no terminator and truncates silently, so a result that fills the buffer is
    // retried with twice the room.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

std::string UserDataHome() {
  // Read at each call rather than through GLib, which keeps the first value it saw for the process.
  const char* data = g_getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return data;
  const char* home = g_getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share";
  return {};
}

void RefreshDesktopDatabase(const std::string& folder) {
  if (!Installed("update-desktop-database")) return;
  gchar* argv[] = {const_cast<gchar*>("update-desktop-database"), const_cast<gchar*>(folder.c_str()),
                   nullptr};
  GPid pid = 0;
  GError* error = nullptr;
  // Not reaping lets waitpid below poll the child; its output goes to /dev/null.
  const GSpawnFlags flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                     G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  if (!g_spawn_async(nullptr, argv, nullptr, flags, nullptr, nullptr, &pid, &error)) {
    if (error) g_error_free(error);
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDesktopToolWaitMs);
  // Polls every 20 ms until waitpid reports the exit or an error; at the deadline the tool is
  // killed and reaped with a blocking wait.
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  g_spawn_close_pid(pid);
}

bool OpenDefaultApplicationsSettings() {
  for (const SettingsPage& page : SettingsPages()) {
    if (CurrentDesktopIs(page.desktop) && TryPage(page)) return true;
  }
  // Then every installed page in table order, for desktops the table does not match; a page that
  // failed above is tried once more.
  for (const SettingsPage& page : SettingsPages()) {
    if (TryPage(page)) return true;
  }
  return false;
}

}  // namespace Quarlo::Platform
