#pragma once
// The settings dialog: a list of page tabs beside the page it shows, OK and Cancel. It edits copies of the
// settings and the key chords; the caller applies what came back only when the user accepted.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/settings/settings.h"
#include "views/settings/settings_changes.h"
#include "views/settings/settings_editor.h"
#include "views/settings/shortcut_editor.h"
#include "widget/kit/dialog_builder.h"

namespace Quarlo::Widget::Input {
class NavTab;
}

namespace App {

class FileTypeAccess;

// The pages in tab order; the numbers are the start-page argument the shortcut list and commands use.
enum class SettingsPage : int32_t {
  General = 0,
  View = 1,
  Pages = 2,
  Mouse = 3,
  Slideshow = 4,
  Albums = 5,
  Shortcuts = 6,
  FileTypes = 7,
};
inline constexpr size_t kSettingsPageCount = 8;

// What an accepted dialog hands back.
struct EditedSettings {
  Quarlo::View::Settings settings;  // the whole record as edited (the Keys map as it was given)
  std::vector<ChordList> chords;    // every command's chords, in the order of the shortcut table
  SettingsChanges changes;          // the live record compared with settings
};

class SettingsDialog : public Quarlo::Widget::Kit::DialogBuilder {
 public:
  // fileTypes may be null: the File types page then only explains. It must outlive the dialog.
  SettingsDialog(const Quarlo::View::Settings& live, const ShortcutTable& shortcuts,
                 FileTypeAccess* fileTypes, SettingsPage startPage);

  // Runs modally over owner. OK reads every page back, applies the File types page and returns the
  // edit; Cancel, Escape or closing the window return nothing.
  std::optional<EditedSettings> Run(Quarlo::Widget::NativeHandle owner);

  // Shows the page as checking its tab does.
  void ShowPage(SettingsPage page);
  SettingsPage ShownPage() const;
  Quarlo::Widget::Input::NavTab& Tab(SettingsPage page) const;
  Quarlo::Widget::Widget& PageContainer(SettingsPage page) const;
  ShortcutEditor& Shortcuts() const { return *shortcuts_; }
  const SettingsEditor& Editor() const { return editor_; }

 private:
  std::unique_ptr<Quarlo::Widget::Widget> Navigation(SettingsPage startPage);
  std::unique_ptr<Quarlo::Widget::Widget> PageStack(const ShortcutTable& shortcuts);
  // OK: the pages' commit actions in page order, then the File types page.
  void Commit();

  Quarlo::View::Settings live_;
  SettingsEditor editor_;
  FileTypeAccess* fileTypes_;
  std::array<Quarlo::Widget::Input::NavTab*, kSettingsPageCount> tabs_{};
  std::array<Quarlo::Widget::Widget*, kSettingsPageCount> pages_{};
  ShortcutEditor* shortcuts_ = nullptr;
};

// The dialog from start to end: builds it, runs it over owner and, when accepted, writes "settings saved".
std::optional<EditedSettings> ShowSettingsDialog(Quarlo::Widget::NativeHandle owner,
                                                 const Quarlo::View::Settings& live,
                                                 const ShortcutTable& shortcuts, FileTypeAccess* fileTypes,
                                                 SettingsPage startPage);

}  // namespace App
