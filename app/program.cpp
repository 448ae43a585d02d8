/*
 * Builds the program from its settings and routes later events through them. The constructor loads
 * the settings and applies their language and theme before the window controller is made. The
 * window's settings-changed hook reapplies both and rebuilds the window on a later turn of the
 * loop. OnCommand turns a later start's instance message into showing the window, opening a path
 * or, in test mode, running a command or sort menu item.
 */
#include "app/program.h"

#include <optional>
#include <string_view>

#include "core/env_switches.h"
#include "core/launch_timeline.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "widget/application.h"
#include "widget/theme.h"
#include "widget/toolkit_language.h"

namespace App {

using Quarlo::Widget::Application;

namespace {

constexpr std::string_view kOpenPrefix = "open:";
constexpr std::string_view kCommandPrefix = "command:";

// Any choice besides Light and Dark falls back to following the system.
Quarlo::Widget::ThemeMode ThemeModeOf(Quarlo::View::ThemeChoice choice) {
  switch (choice) {
    case Quarlo::View::ThemeChoice::Light:
      return Quarlo::Widget::ThemeMode::Light;
    case Quarlo::View::ThemeChoice::Dark:
      return Quarlo::Widget::ThemeMode::Dark;
    default:
      return Quarlo::Widget::ThemeMode::System;
  }
}

void ApplyLanguageAndThemeOf(const Quarlo::View::Settings& settings) {
  Quarlo::View::ApplyLanguage(settings.language);
  // Read after ApplyLanguage, so the toolkit's own texts follow the language just chosen.
  Quarlo::Widget::SetToolkitLanguage(Quarlo::View::KoreanStrings()
                                         ? Quarlo::Widget::ToolkitLanguageId::Korean
                                         : Quarlo::Widget::ToolkitLanguageId::English);
  Application::Instance().SetThemeMode(ThemeModeOf(settings.theme));
}

// The window controller takes its texts as it builds its frame, so the language is chosen before it.
Quarlo::View::Settings LoadAndApplySettings() {
  Quarlo::View::Settings settings = Quarlo::View::Settings::Load();
  Quarlo::View::MarkLaunch(Quarlo::View::LaunchMark::SettingsLoaded);
  ApplyLanguageAndThemeOf(settings);
  return settings;
}

}  // namespace

// settings_ is declared before window_, so it is loaded and applied before the window controller
// is built on it.
Program::Program() : settings_(LoadAndApplySettings()), window_(settings_, MakeHooks()) {}

MainWindow::Hooks Program::MakeHooks() {
  MainWindow::Hooks hooks;
  hooks.settingsChanged = [this] {
    // Posted so the reapplying and the rebuild run from the loop, after the window's own call into
    // this hook has returned.
    Application::Instance().Post([this] {
      ApplyLanguageAndTheme();
      window_.Rebuild();
    });
  };
  hooks.quit = [] { Application::Instance().Quit(0); };
  return hooks;
}

void Program::ApplyLanguageAndTheme() { ApplyLanguageAndThemeOf(settings_); }

void Program::OnCommand(const Quarlo::Widget::Kit::InstanceMessage& message) {
  const std::string& text = message.text;
  Quarlo::View::Trace("instance " + text);
  // Automation messages count only for a primary in test mode; to any other they are a plain "show".
  const bool automation = !Quarlo::View::Env().settingsKey.empty();
  if (text.starts_with(kOpenPrefix)) {
    window_.Show(message.activationToken);
    // The path is copied into the task, e.g. "open:/a/b" gives "/a/b".
    Application::Instance().Post([this, path = text.substr(kOpenPrefix.size())] { window_.Open(path); });
  } else if (automation && text.starts_with(kCommandPrefix)) {
    const std::string_view name = std::string_view(text).substr(kCommandPrefix.size());
    // A name is tried as a command first, then as a sort menu item; a name matching neither does
    // nothing.
    if (const std::optional<CommandId> id = CommandByName(name)) {
      Application::Instance().Post([this, command = *id] { window_.RunCommand(command); });
    } else if (const std::optional<int32_t> item = MainWindow::SortMenuItemNamed(name)) {
      Application::Instance().Post([this, item = *item] { window_.RunSortMenuItem(item); });
    }
  } else if (automation && text == "quit") {
    Application::Instance().Post([this] { window_.RunCommand(CommandId::Exit); });
  } else {
    // Covers "show" and every unknown text, including command and quit messages outside test mode.
    window_.Show(message.activationToken);
  }
}

}  // namespace App
