// Starting GTK's AT-SPI bridge after the first frame instead of inside gtk_init.

#include <atk-bridge.h>

#include "widget/detail/gtk/gtk_access.h"

namespace Quarlo::Widget::Detail {
namespace {

constexpr char kNoBridge[] = "NO_AT_BRIDGE";
bool held = false;

}  // namespace

bool HoldAccessibilityBridge() {
  if (g_getenv(kNoBridge) != nullptr) return false;
  held = g_setenv(kNoBridge, "1", TRUE);
  return held;
}

void ReleaseAccessibilityBridgeHold() {
  if (held) g_unsetenv(kNoBridge);
}

void StartHeldAccessibilityBridge() {
  if (!held) return;
  held = false;
  g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer) -> gboolean {
        atk_bridge_adaptor_init(nullptr, nullptr);
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
}

}  // namespace Quarlo::Widget::Detail
