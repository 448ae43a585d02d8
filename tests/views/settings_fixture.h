#pragma once
// What the settings dialog tests share: a shortcut table made of real catalogue entries, the test home
// (trace file, test mode), and a runner that opens the dialog modally in a headless window, acts on it
// once it shows, and answers it.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/strings.h"
#include "support/headless_window.h"
#include "support/input_events.h"
#include "support/named_widgets.h"
#include "support/temp_folder.h"
#include "views/settings/settings_dialog.h"
#include "widget/application.h"
#include "widget/host.h"
#include "widget/input/button.h"
#include "widget/input/label.h"
#include "widget/input/virtual_keys.h"
#include "widget/kit/kit_settings.h"
#include "widget/window.h"

namespace App::Testing {

using Quarlo::Widget::Widget;
namespace W = Quarlo::Widget;

inline Quarlo::Test::TempFolder& Home() {
  static Quarlo::Test::TempFolder home;
  return home;
}
inline std::string TracePath() { return Home().At("trace.txt"); }

// Test mode (no desktop notification), a trace file, English texts and an application without font warming.
class SettingsHome : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", Home().Path().c_str(), 1);
    setenv("QUARLO_VIEW_TRACE", TracePath().c_str(), 1);
    setenv("QUARLO_VIEW_SETTINGS_KEY", "Software\\QuarloTest", 1);
    Quarlo::View::SetKoreanStrings(false);
    W::AppOptions options;
    options.prewarm = false;
    W::Application::Instance().Initialize(options);
  }
};

inline std::vector<std::string> TraceLines() {
  std::ifstream in(TracePath());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
inline void ClearTrace() { std::ofstream(TracePath(), std::ios::trunc); }

constexpr uint32_t kShift = 1, kCtrl = 2, kAlt = 4;
inline const HotkeyChord kCtrlO{kCtrl, 'O'};
inline const HotkeyChord kCtrlShiftO{kCtrl | kShift, 'O'};

// Catalogue entries (command number, group, defaults) in table order; labels and group names in the
// current language.
inline ShortcutTable SampleShortcuts() {
  struct Entry {
    int command;
    int group;
    ChordList defaults;
  };
  const Entry entries[] = {
      {0, 0, {kCtrlO}},                            // Open
      {1, 0, {kCtrlShiftO}},                       // OpenFolder
      {2, 0, {{0, 0x74}}},                         // Reload: F5
      {13, 0, {{0, 0x2D}, {kAlt, '1'}}},           // AlbumCopy1: Insert, Alt+1
      {19, 1, {{0, 0x27}, {0, 0x22}, {0, 0x20}}},  // Next: Right, Page Down, Space
      {20, 1, {{0, 0x25}, {0, 0x21}, {0, 0x08}}},  // Previous: Left, Page Up, Backspace
      {29, 2, {{0, 0x7A}, {kAlt, 0x0D}}},          // Fullscreen: F11, Alt+Enter
      {30, 2, {{0, 'S'}}},                         // Slideshow: S
      {42, 2, {}},                                 // RightToLeft: none
      {53, 3, {{kCtrl, 0xBC}}},                    // Settings: Ctrl+,
  };
  ShortcutTable table;
  for (const Entry& entry : entries) {
    table.commands.push_back(ShortcutCommand{Quarlo::View::CommandLabel(entry.command),
                                             Quarlo::View::MenuGroupName(entry.group), entry.defaults,
                                             entry.defaults});
  }
  table.chordText = [](const HotkeyChord& chord) {
    std::string text;
    if (chord.modifiers & kCtrl) text += "Ctrl+";
    if (chord.modifiers & kShift) text += "Shift+";
    if (chord.modifiers & kAlt) text += "Alt+";
    return text + static_cast<char>(chord.key);
  };
  return table;
}

using Quarlo::Test::FindNamed;

// How the dialog is answered after the action.
enum class Answer { OkButton, EnterKey, EscapeKey, CloseWindow };

struct DialogRun {
  std::optional<EditedSettings> edited;
  std::vector<std::string> messages;  // the texts of message dialogs shown over the settings dialog
};

// Opens the dialog over a headless window; when it shows, runs act and then answers. Message dialogs that
// open meanwhile are recorded and closed with Enter.
inline DialogRun RunSettings(const Quarlo::View::Settings& live, SettingsPage page,
                             std::function<void(SettingsDialog&)> act, Answer answer,
                             FileTypeAccess* fileTypes = nullptr,
                             const ShortcutTable& shortcuts = SampleShortcuts()) {
  DialogRun run;
  W::Window owner;
  owner.Create(W::WindowOptions{});
  W::Kit::SettingsRecord().onDialogShown = [&](W::Window& shown, const std::string&) {
    W::Window* window = &shown;
    auto* dialog = dynamic_cast<SettingsDialog*>(window);
    if (!dialog) {
      W::ForEachInTree(window->Root(), [&](Widget* w) {
        if (auto* label = dynamic_cast<W::Input::Label*>(w)) run.messages.push_back(label->Text());
      });
      W::Application::Instance().Post(
          [window] { W::Testing::HeadlessWindow::Of(*window).KeyDown(W::Testing::Key(W::Vk::Enter)); });
      return;
    }
    W::Application::Instance().Post([dialog, act, answer] {
      if (act) act(*dialog);
      W::Testing::HeadlessWindow& native = W::Testing::HeadlessWindow::Of(*dialog);
      switch (answer) {
        case Answer::OkButton:
          FindNamed<W::Input::Button>(dialog->Root(), Quarlo::View::Text(97))->Click();
          break;
        case Answer::EnterKey:
          native.KeyDown(W::Testing::Key(W::Vk::Enter));
          break;
        case Answer::EscapeKey:
          native.KeyDown(W::Testing::Key(W::Vk::Escape));
          break;
        case Answer::CloseWindow:
          native.RequestClose();
          break;
      }
    });
  };
  run.edited = ShowSettingsDialog(owner.Handle(), live, shortcuts, fileTypes, page);
  W::Kit::SettingsRecord() = W::Kit::KitSettings{};
  return run;
}

}  // namespace App::Testing
