// Setting the desktop background through the desktop portal, on a private D-Bus of the test's own: the
// outcome is the portal's Response signal, which comes after the reply to the call, and a desktop this
// program does not know the settings of gets no background reported as set.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/shell/desktop_shell.h"
#include "support/temp_folder.h"

namespace Quarlo::Platform {
namespace {

constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.portal.Wallpaper">
    <method name="SetWallpaperFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="h" name="fd" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
</node>)";

// Answers SetWallpaperFile as a portal does: the reply names the request object, and the outcome follows
// as that object's Response signal. Runs its own loop on a thread, as the portal is another process.
class FakeWallpaperPortal {
 public:
  explicit FakeWallpaperPortal(int responseCode) : responseCode_(responseCode) {
    thread_ = std::thread([this] { Serve(); });
    while (!ready_.load()) std::this_thread::yield();
  }
  ~FakeWallpaperPortal() {
    g_main_loop_quit(loop_);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }
  FakeWallpaperPortal(const FakeWallpaperPortal&) = delete;
  FakeWallpaperPortal& operator=(const FakeWallpaperPortal&) = delete;

  int calls() const { return calls_.load(); }

 private:
  static void OnCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar*,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<FakeWallpaperPortal*>(data);
    ++self->calls_;
    GVariant* options = g_variant_get_child_value(parameters, 2);
    const gchar* token = "none";
    g_variant_lookup(options, "handle_token", "&s", &token);
    std::string caller = sender + 1;
    for (char& c : caller) c = c == '.' ? '_' : c;
    const std::string request = "/org/freedesktop/portal/desktop/request/" + caller + "/" + token;
    g_variant_unref(options);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    g_dbus_connection_emit_signal(bus, sender, request.c_str(), "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(ua{sv})", self->responseCode_, &results), nullptr);
  }

  void Serve() {
    context_ = g_main_context_new();
    g_main_context_push_thread_default(context_);
    loop_ = g_main_loop_new(context_, FALSE);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        g_getenv("DBUS_SESSION_BUS_ADDRESS"),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable = {&FakeWallpaperPortal::OnCall, nullptr, nullptr, {}};
    g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable,
                                      this, nullptr, nullptr);
    GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName",
                                                  g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u),
                                                  nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (owned) g_variant_unref(owned);
    ready_ = true;
    g_main_loop_run(loop_);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    g_dbus_node_info_unref(node);
    g_main_context_pop_thread_default(context_);
  }

  int responseCode_;
  std::atomic<bool> ready_{false};
  std::atomic<int> calls_{0};
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
};

// One private bus for the whole program: GIO keeps the first session bus it connects to.
class PrivateBus : public ::testing::Environment {
 public:
  void SetUp() override {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
  }
  void TearDown() override {
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }

 private:
  GTestDBus* bus_ = nullptr;
};
const auto* const kBus = ::testing::AddGlobalTestEnvironment(new PrivateBus);

std::string Picture(const Quarlo::Test::TempFolder& folder) {
  const std::string path = folder.Path() + "/sea.png";
  std::ofstream(path) << "picture";
  return path;
}

TEST(PortalWallpaperTest, TheOutcomeIsThePortalsResponseNotItsReply) {
  unsetenv("XDG_CURRENT_DESKTOP");  // no settings to fall back on: only the portal can set it
  Quarlo::Test::TempFolder folder;
  const std::string picture = Picture(folder);
  struct Case {
    int response;
    bool set;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(c.response);
    FakeWallpaperPortal portal(c.response);
    const auto shell = CreateDesktopShell({});
    EXPECT_EQ(shell->SetWallpaper(picture), c.set);
    EXPECT_EQ(portal.calls(), 1);
  }
}

TEST(PortalWallpaperTest, WithoutAPortalAnUnknownDesktopIsNotReportedAsSet) {
  Quarlo::Test::TempFolder folder;
  const std::string picture = Picture(folder);
  for (const char* desktop : {"XFCE", "LXQt", ""}) {
    SCOPED_TRACE(desktop);
    setenv("XDG_CURRENT_DESKTOP", desktop, 1);
    EXPECT_FALSE(CreateDesktopShell({})->SetWallpaper(picture));
  }
  unsetenv("XDG_CURRENT_DESKTOP");
}

}  // namespace
}  // namespace Quarlo::Platform
