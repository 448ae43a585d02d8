// Keeping the screen on: the desktop's screensaver service (org.freedesktop.ScreenSaver on the session bus,
// which KDE, GNOME's settings daemon, Xfce and the light screensavers answer) holds an inhibition per cookie
// until UnInhibit or until the caller leaves the bus. The calls are asynchronous, so a slow or missing
// service never stalls the interface; a desktop without the service keeps its own blanking.

#include <gio/gio.h>

#include <string>

#include "widget/loop_backend.h"

namespace Quarlo::Widget::Detail {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr int kCallTimeoutMs = 5000;

struct Inhibition {
  GDBusConnection* bus = nullptr;
  bool wanted = false;   // what the application asked for last
  bool pending = false;  // an Inhibit call awaits its reply
  bool held = false;
  guint32 cookie = 0;
  std::string application;
  std::string reason;
};

Inhibition& Current() {
  static Inhibition inhibition;
  return inhibition;
}

void Reconcile();

void OnInhibited(GObject* source, GAsyncResult* result, gpointer) {
  Inhibition& state = Current();
  state.pending = false;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
  if (reply) {
    g_variant_get(reply, "(u)", &state.cookie);
    g_variant_unref(reply);
    state.held = true;
  } else {
    // No service (or it refused): nothing is held; the next request asks again, as one may have started.
    state.wanted = false;
  }
  Reconcile();
}

void Reconcile() {
  Inhibition& state = Current();
  if (state.pending || !state.bus || state.wanted == state.held) return;
  if (state.wanted) {
    state.pending = true;
    g_dbus_connection_call(state.bus, kService, kPath, kService, "Inhibit",
                           g_variant_new("(ss)", state.application.c_str(), state.reason.c_str()),
                           G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr,
                           OnInhibited, nullptr);
  } else {
    g_dbus_connection_call(state.bus, kService, kPath, kService, "UnInhibit",
                           g_variant_new("(u)", state.cookie), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                           kCallTimeoutMs, nullptr, nullptr, nullptr);
    state.held = false;
    state.cookie = 0;
  }
}

}  // namespace

void InhibitIdle(bool on, const std::string& application, const std::string& reason) {
  Inhibition& state = Current();
  if (!state.bus) state.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  state.wanted = on;
  state.application = application;
  state.reason = reason;
  Reconcile();
}

}  // namespace Quarlo::Widget::Detail
