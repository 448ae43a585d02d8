#pragma once
// What the File types page of the settings dialog needs from the file-type registration: the extensions it
// can offer, what is registered now, and the operations OK runs. The registration code implements it; the
// page decides when to call what, writes the trace lines and shows the messages.

#include <string>
#include <vector>

namespace App {

// Which entries the file manager's menu offers; shiftOnly marks every entry as shown only with Shift held.
struct ExplorerMenuFlags {
  bool images = false;
  bool archives = false;
  bool folders = false;
  bool shiftOnly = false;
  bool operator==(const ExplorerMenuFlags&) const = default;
};

class FileTypeAccess {
 public:
  virtual ~FileTypeAccess() = default;

  // The page asks when it is built for every extension that can be registered, without dots, in the order
  // the boxes are laid out (the openable extensions, sorted, no duplicates).
  virtual std::vector<std::string> Extensions() const = 0;
  // The page asks when it is built, and for "Recommended", whether an extension is one of the recommended
  // ones (exact comparison).
  virtual bool IsRecommended(const std::string& extension) const = 0;
  // The page asks when it is built for the extensions registered now for this user.
  virtual std::vector<std::string> Registered() const = 0;
  // The page asks when it is built for the menu entries that exist now.
  virtual ExplorerMenuFlags ExplorerMenu() const = 0;

  // OK calls this when the type boxes were touched and at least one is ticked: registers exactly these
  // extensions (in this order) under the two type names, removing the registration of any other. True when
  // every write that counts succeeded.
  virtual bool RegisterTypes(const std::vector<std::string>& extensions, const std::string& imageTypeName,
                             const std::string& archiveTypeName) = 0;
  // OK calls this when the type boxes were touched and none is ticked: removes every registration of the
  // program for this user. True when no extension is registered afterwards.
  virtual bool UnregisterAll() = 0;
  // OK calls this when a menu box differs from what ExplorerMenu gave: creates or removes the entries, with
  // verbText as their text. True when every entry asked for was written.
  virtual bool SetExplorerMenu(const ExplorerMenuFlags& flags, const std::string& verbText) = 0;
  // The "default applications" button calls this: opens the desktop's page for choosing default
  // applications (in test mode, only traced). True when it could be opened.
  virtual bool OpenDefaultApps() = 0;
  // OK calls this after it changed registrations or the menu, outside test mode: tells the desktop that
  // the associations changed.
  virtual void NotifyAssociationsChanged() = 0;
};

}  // namespace App
