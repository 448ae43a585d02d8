#pragma once
// What the bookmark commands need of the viewer window's controller. The controller implements it; the
// commands (app/bookmark_commands.h) decide, the controller only answers and carries out.

#include <cstddef>
#include <string>

#include "widget/links.h"

namespace Quarlo::View {
struct PictureList;
struct SaveStatus;
struct Settings;
}  // namespace Quarlo::View

namespace App {

class BookmarkHost {
 public:
  virtual ~BookmarkHost() = default;

  // BookmarkAdd reads these: the open list (empty while nothing is open) and the index of the current
  // picture in it.
  virtual const Quarlo::View::PictureList& OpenList() const = 0;
  virtual size_t CurrentIndex() const = 0;

  // Both commands edit the one settings record's bookmark list, and save the record right after.
  virtual Quarlo::View::Settings& SettingsRecord() = 0;
  // Writes the settings record to the hive and hands back the store's status.
  [[nodiscard]] virtual Quarlo::View::SaveStatus SaveSettings() = 0;

  // BookmarkAdd shows its confirmation here, whatever the Notices setting says.
  virtual void ShowNotice(const std::string& text) = 0;

  // The bookmark dialog runs modally over this window.
  virtual Quarlo::Widget::NativeHandle DialogOwner() const = 0;
  // The bookmark dialog's hint names this: the display text of BookmarkAdd's first chord in the window's
  // key map, empty when the command has none.
  virtual std::string AddBookmarkChordText() const = 0;

  // The chosen bookmark is opened here: a file, folder or archive, at startEntry inside an archive. A
  // failure is reported by the controller as for any other open.
  virtual bool OpenPath(const std::string& path, const std::string& startEntry) = 0;
};

}  // namespace App
