// The desktop's appearance settings as the theme reads them: GNOME's settings (in GSettings' memory backend,
// so the machine's own settings play no part) and GTK's settings.ini in a private configuration folder.

#include "widget/detail/gtk/desktop_settings.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_folder.h"
#include "widget/theme.h"

namespace Quarlo::Widget {
namespace {

class DesktopSettingsTest : public ::testing::Test {
 protected:
  // The GNOME keys live in memory for the whole process, so they are reset here and no test's
  // earlier writes carry over. With the session bus address removed, no portal answers.
  // XDG_CONFIG_HOME points at the private folder, so settings.ini is read from there.
  void SetUp() override {
    // Before the first GSettings object of the process, so every read and write stays in memory.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // The value is copied into a string because a later setenv or unsetenv may invalidate the
    // pointer that getenv returned.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) savedBus_ = bus;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");  // no portal: the settings below decide
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = config;
    setenv("XDG_CONFIG_HOME", folder_.Path().c_str(), 1);
    SetGnome("org.gnome.desktop.interface", "color-scheme", g_variant_new_string("default"));
    SetGnome("org.gnome.desktop.a11y.interface", "high-contrast", g_variant_new_boolean(FALSE));
  }

  // TearDown restores the saved variables; XDG_CONFIG_HOME is unset again if it had no value
  // before. The theme mode goes back to System because some tests change it.
  void TearDown() override {
    if (savedBus_) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus_->c_str(), 1);
    if (savedConfig_) {
      setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    SetThemeMode(ThemeMode::System);
  }

  // g_settings_new needs the schema to be installed. The floating reference of the new GVariant is
  // taken by g_settings_set_value.
  static void SetGnome(const char* schema, const char* key, GVariant* value) {
    GSettings* settings = g_settings_new(schema);
    g_settings_set_value(settings, key, value);
    g_object_unref(settings);
  }

  // Every file starts with the [Settings] group. Each call replaces the earlier file, so each case
  // in a loop sees only its own lines.
  void WriteGtkIni(const std::string& lines) {
    folder_.AddFile("gtk-3.0/settings.ini", "[Settings]\n" + lines);
  }

  Quarlo::Test::TempFolder folder_;
  std::optional<std::string> savedBus_;
  std::optional<std::string> savedConfig_;
};

TEST_F(DesktopSettingsTest, GtkSettingsDecideWithoutAGnomePreference) {
  struct Case {
    const char* ini;
    bool dark;
  };
  // "Adwaita-Dark" counts as dark while "Darkness" does not, so a name that merely contains "Dark"
  // is not enough. An empty file gives light.
  const Case cases[] = {
      {"gtk-application-prefer-dark-theme=true\n", true},
      {"gtk-application-prefer-dark-theme=1\n", true},
      {"gtk-theme-name=Adwaita-Dark\n", true},
      {"gtk-theme-name=Darkness\n", false},
      {"gtk-application-prefer-dark-theme=false\ngtk-theme-name=Adwaita\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    WriteGtkIni(c.ini);
    EXPECT_EQ(Detail::DesktopPrefersDark(), c.dark) << c.ini;
    // Theme::System follows the same answer.
    EXPECT_EQ(Theme::System().mode, c.dark ? ThemeKind::Dark : ThemeKind::Light) << c.ini;
  }
}

TEST_F(DesktopSettingsTest, GnomeColourSchemeOutranksGtkSettings) {
  WriteGtkIni("gtk-application-prefer-dark-theme=true\n");
  // The GNOME key wins in both directions: prefer-light beats a dark ini, and prefer-dark applies
  // with an empty ini.
  SetGnome("org.gnome.desktop.interface", "color-scheme", g_variant_new_string("prefer-light"));
  EXPECT_FALSE(Detail::DesktopPrefersDark());
  WriteGtkIni("");
  SetGnome("org.gnome.desktop.interface", "color-scheme", g_variant_new_string("prefer-dark"));
  EXPECT_TRUE(Detail::DesktopPrefersDark());
}

TEST_F(DesktopSettingsTest, HighContrastWinsOverEveryChoice) {
  SetGnome("org.gnome.desktop.a11y.interface", "high-contrast", g_variant_new_boolean(TRUE));
  EXPECT_TRUE(IsHighContrast());
  EXPECT_EQ(Theme::System().mode, ThemeKind::HighContrast);
  // An explicit Dark mode still yields high contrast while that setting is on. Once it is off, the
  // chosen mode applies again.
  SetThemeMode(ThemeMode::Dark);
  EXPECT_EQ(ThemeForCurrentMode().mode, ThemeKind::HighContrast);
  SetGnome("org.gnome.desktop.a11y.interface", "high-contrast", g_variant_new_boolean(FALSE));
  EXPECT_EQ(ThemeForCurrentMode().mode, ThemeKind::Dark);
  SetThemeMode(ThemeMode::Light);
  EXPECT_EQ(ThemeForCurrentMode().mode, ThemeKind::Light);
}

TEST_F(DesktopSettingsTest, FontFamilyComesFromTheFontName) {
  WriteGtkIni("gtk-font-name=Noto Sans Bold 10\n");
  // The family is the font name without its style and size: "Noto Sans Bold 10" gives "Noto Sans".
  // With no setting the result is an empty string.
  EXPECT_EQ(Detail::DesktopFontFamily(), "Noto Sans");
  WriteGtkIni("");
  EXPECT_EQ(Detail::DesktopFontFamily(), "");
}

TEST_F(DesktopSettingsTest, ChangesOfGnomeSettingsAreReported) {
  int changes = 0;
  Detail::WatchDesktopAppearance([&] { ++changes; });
  // The lambda runs the default main context until nothing is pending, without blocking, so the
  // GSettings change signals are delivered.
  auto settle = [] {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  };
  settle();
  // Notifications from setting up the watch are dropped, so only the writes below are counted.
  changes = 0;
  SetGnome("org.gnome.desktop.interface", "color-scheme", g_variant_new_string("prefer-dark"));
  settle();
  // At least one is expected, because a single write may be reported more than once.
  EXPECT_GE(changes, 1);
  const int afterScheme = changes;
  SetGnome("org.gnome.desktop.a11y.interface", "high-contrast", g_variant_new_boolean(TRUE));
  settle();
  EXPECT_GT(changes, afterScheme);
  // Passing nullptr stops the watch before the key is restored, so the callback that uses the
  // local counter is not called after this test.
  Detail::WatchDesktopAppearance(nullptr);
  SetGnome("org.gnome.desktop.interface", "color-scheme", g_variant_new_string("default"));
  settle();
}

TEST(DesktopSettings, GtkSettingsFileIsRead) {
  Quarlo::Test::TempFolder folder;
  const std::string config = folder.At("config");
  folder.AddFile("config/gtk-3.0/settings.ini",
                 "[Settings]\ngtk-application-prefer-dark-theme=true\ngtk-font-name=Noto Sans 10\n");
  // GtkIniSetting reads gtk-3.0/settings.ini under the given configuration folder. A missing key
  // and a missing folder both give an empty string.
  EXPECT_EQ(Detail::GtkIniSetting(config, "gtk-application-prefer-dark-theme"), "true");
  EXPECT_EQ(Detail::GtkIniSetting(config, "gtk-font-name"), "Noto Sans 10");
  EXPECT_EQ(Detail::GtkIniSetting(config, "gtk-theme-name"), "");
  EXPECT_EQ(Detail::GtkIniSetting(folder.Path() + "/missing", "gtk-font-name"), "");
}

}  // namespace
}  // namespace Quarlo::Widget
