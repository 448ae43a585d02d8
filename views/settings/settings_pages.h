#pragma once
// The pages of the settings dialog. Each builds its widgets from the editor's copy of the settings and,
// when it has controls to read back, registers one commit action with the editor.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/settings/settings_editor.h"
#include "widget/links.h"
#include "widget/widget.h"

namespace App {

class FileTypeAccess;

// Gives the dialog's native window once it exists: the owner of pickers and messages a page opens.
using OwnerWindow = std::function<Quarlo::Widget::NativeHandle()>;

std::unique_ptr<Quarlo::Widget::Widget> PageGeneral(SettingsEditor& editor);
std::unique_ptr<Quarlo::Widget::Widget> PageView(SettingsEditor& editor);
std::unique_ptr<Quarlo::Widget::Widget> PagePages(SettingsEditor& editor);
std::unique_ptr<Quarlo::Widget::Widget> PageMouse(SettingsEditor& editor);
std::unique_ptr<Quarlo::Widget::Widget> PageSlideshow(SettingsEditor& editor);
// "Browse…" and "Clear" write the album paths into the editor's settings at once; only AlbumMove is read
// back on OK.
std::unique_ptr<Quarlo::Widget::Widget> PageAlbums(SettingsEditor& editor, OwnerWindow owner);
// Without access (no registration available) the page shows its explanation only.
std::unique_ptr<Quarlo::Widget::Widget> PageFileTypes(SettingsEditor& editor, FileTypeAccess* access);

// The Background choice's items: the four fixed ones, and the custom colour ("#202020") when the setting
// is Custom.
std::vector<std::string> BackgroundItems(const Quarlo::View::Settings& settings);

// The part of OK that belongs to the File types page: registers the ticked types when they were touched,
// sets the menu entries when a box differs from what was read, writes the trace lines, shows failures over
// owner and, outside test mode, tells the desktop.
void ApplyFileTypes(const FileTypeChoices& choices, FileTypeAccess& access,
                    Quarlo::Widget::NativeHandle owner);

}  // namespace App
