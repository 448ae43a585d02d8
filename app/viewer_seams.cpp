/*
 * Implements three adapters over the viewer window. FileOpsSeam and BookmarkSeam keep a reference
 * to MainWindow and answer each call by reading its members (list, index, slide show, settings,
 * cache, key map) or by calling its operations, such as Reload, Open, RemoveItem and Notice.
 * FileTypesSeam holds no window: its calls go to the file-kind and registration functions, and
 * those that read or write registrations pass RegistrationRoots(). Both window-bound adapters take
 * their dialog owner from one shared helper.
 */
#include "app/viewer_seams.h"

#include "app/chrome_items.h"
#include "app/main_window.h"
#include "app/viewer_window.h"
#include "core/settings/settings.h"
#include "core/sources/file_kinds.h"
#include "core/trace.h"
#include "fileops/desktop_effects.h"
#include "fileops/desktop_refresh.h"
#include "fileops/explorer_menu.h"
#include "fileops/file_type_registration.h"
#include "fileops/registry_roots.h"
#include "platform/shell/desktop_registration.h"

namespace App {

namespace {

// Null while the window has no native window, so dialogs and file operations then get no owner.
Quarlo::Widget::NativeHandle HandleOf(const MainWindow& window) {
  return window.Window() ? window.Window()->Handle() : nullptr;
}

}  // namespace

// Points at the window's list itself, open or not, so this adapter never answers null.
const Quarlo::View::PictureList* FileOpsSeam::OpenList() const { return &window_.list_; }
size_t FileOpsSeam::CurrentIndex() const { return window_.current_; }
bool FileOpsSeam::SlideShowRunning() const { return window_.slides_.Running(); }
void FileOpsSeam::StopSlideShow() { window_.StopSlideshow(); }
Quarlo::Widget::NativeHandle FileOpsSeam::OwnerWindow() const { return HandleOf(window_); }
Quarlo::View::Settings& FileOpsSeam::SettingsRecord() { return window_.settings_; }
// Hands the save's status back to the caller instead of dropping it.
Quarlo::View::SaveStatus FileOpsSeam::SaveSettings() { return window_.settings_.Save(); }
void FileOpsSeam::ReloadFolder() { window_.Reload(); }
std::shared_ptr<const Quarlo::View::LoadedPicture> FileOpsSeam::CurrentPicture() const {
  // Without a list it answers null before asking the cache; with one, the cache may still answer
  // null while the current picture is being decoded.
  return window_.HasList() ? window_.cache_->Get(window_.current_) : nullptr;
}
void FileOpsSeam::RemoveItem(size_t index) { window_.RemoveItem(index); }
void FileOpsSeam::RenameItem(size_t index, const std::string& newPath) { window_.RenameItem(index, newPath); }
void FileOpsSeam::Notice(const std::string& text) { window_.Notice(text); }

const Quarlo::View::PictureList& BookmarkSeam::OpenList() const { return window_.list_; }
size_t BookmarkSeam::CurrentIndex() const { return window_.current_; }
Quarlo::View::Settings& BookmarkSeam::SettingsRecord() { return window_.settings_; }
Quarlo::View::SaveStatus BookmarkSeam::SaveSettings() { return window_.settings_.Save(); }
void BookmarkSeam::ShowNotice(const std::string& text) { window_.Notice(text); }
Quarlo::Widget::NativeHandle BookmarkSeam::DialogOwner() const { return HandleOf(window_); }
// The first chord bound to BookmarkAdd in the window's key map, as text.
std::string BookmarkSeam::AddBookmarkChordText() const {
  return FirstChordText(window_.keyMap_, CommandId::BookmarkAdd);
}
bool BookmarkSeam::OpenPath(const std::string& path, const std::string& startEntry) {
  return window_.Open(path, startEntry);
}

std::vector<std::string> FileTypesSeam::Extensions() const { return Quarlo::View::OpenableExtensions(); }
bool FileTypesSeam::IsRecommended(const std::string& extension) const {
  return Quarlo::View::IsRecommended(extension);
}
std::vector<std::string> FileTypesSeam::Registered() const {
  return Quarlo::View::ReadRegisteredTypes(Quarlo::View::RegistrationRoots());
}
ExplorerMenuFlags FileTypesSeam::ExplorerMenu() const {
  const Quarlo::View::ExplorerMenuFlags menu =
      Quarlo::View::ReadExplorerMenu(Quarlo::View::RegistrationRoots());
  // Copies the registry's flags field by field into the page's own type; SetExplorerMenu below
  // copies them back in the same field order.
  return {menu.images, menu.archives, menu.folders, menu.shiftOnly};
}
bool FileTypesSeam::RegisterTypes(const std::vector<std::string>& extensions,
                                  const std::string& imageTypeName, const std::string& archiveTypeName) {
  // Registrations name the program now running, by its own path.
  return Quarlo::View::RegisterFileTypes(Quarlo::Platform::RunningProgramPath(), extensions, imageTypeName,
                                         archiveTypeName, Quarlo::View::RegistrationRoots());
}
bool FileTypesSeam::UnregisterAll() { return Quarlo::View::UnregisterAll(Quarlo::View::RegistrationRoots()); }
bool FileTypesSeam::SetExplorerMenu(const ExplorerMenuFlags& flags, const std::string& verbText) {
  const Quarlo::View::ExplorerMenuFlags menu{flags.images, flags.archives, flags.folders, flags.shiftOnly};
  return Quarlo::View::SetExplorerMenu(Quarlo::Platform::RunningProgramPath(), menu, verbText,
                                       Quarlo::View::RegistrationRoots());
}
bool FileTypesSeam::OpenDefaultApps() { return Quarlo::View::OpenDefaultApps(); }
void FileTypesSeam::NotifyAssociationsChanged() {
  // The callback passed to Start only writes a trace line.
  Quarlo::View::ProgramDesktopRefresh().Start(Quarlo::View::RegistrationRoots(),
                                              [] { Quarlo::View::Trace("desktop entries refreshed"); });
}

}  // namespace App
