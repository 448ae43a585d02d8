#pragma once
// The narrow interfaces through which later features reach the viewer window: the file operations and the
// converter (fileops/viewer_link.h), the bookmark commands (app/bookmark_host.h), and the settings
// dialog's File types page (views/settings/file_type_access.h), which reaches the registration in fileops/.
// Each adapter answers from the controller's state and carries out through its operations, so that the
// features' own logic stays in their folders and never lands in MainWindow. Made for one command at a time,
// on the stack.

#include <cstddef>
#include <memory>
#include <string>

#include "app/bookmark_host.h"
#include "fileops/viewer_link.h"
#include "views/settings/file_type_access.h"

namespace App {

class MainWindow;

class FileOpsSeam final : public Quarlo::View::ViewerLink {
 public:
  explicit FileOpsSeam(MainWindow& window) : window_(window) {}

  const Quarlo::View::PictureList* OpenList() const override;
  size_t CurrentIndex() const override;
  bool SlideShowRunning() const override;
  void StopSlideShow() override;
  Quarlo::Widget::NativeHandle OwnerWindow() const override;
  Quarlo::View::Settings& SettingsRecord() override;
  Quarlo::View::SaveStatus SaveSettings() override;
  void ReloadFolder() override;
  std::shared_ptr<const Quarlo::View::LoadedPicture> CurrentPicture() const override;
  void RemoveItem(size_t index) override;
  void RenameItem(size_t index, const std::string& newPath) override;
  void Notice(const std::string& text) override;

 private:
  MainWindow& window_;
};

class BookmarkSeam final : public BookmarkHost {
 public:
  explicit BookmarkSeam(MainWindow& window) : window_(window) {}

  const Quarlo::View::PictureList& OpenList() const override;
  size_t CurrentIndex() const override;
  Quarlo::View::Settings& SettingsRecord() override;
  Quarlo::View::SaveStatus SaveSettings() override;
  void ShowNotice(const std::string& text) override;
  Quarlo::Widget::NativeHandle DialogOwner() const override;
  std::string AddBookmarkChordText() const override;
  bool OpenPath(const std::string& path, const std::string& startEntry) override;

 private:
  MainWindow& window_;
};

// The registration as the settings dialog's File types page sees it: this user's registrations of the
// running program.
class FileTypesSeam final : public FileTypeAccess {
 public:
  std::vector<std::string> Extensions() const override;
  bool IsRecommended(const std::string& extension) const override;
  std::vector<std::string> Registered() const override;
  ExplorerMenuFlags ExplorerMenu() const override;
  bool RegisterTypes(const std::vector<std::string>& extensions, const std::string& imageTypeName,
                     const std::string& archiveTypeName) override;
  bool UnregisterAll() override;
  bool SetExplorerMenu(const ExplorerMenuFlags& flags, const std::string& verbText) override;
  bool OpenDefaultApps() override;
  void NotifyAssociationsChanged() override;
};

}  // namespace App
