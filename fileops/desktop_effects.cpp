/*
 * Applies a registration to the file system. It writes or removes the desktop entry in the roots'
 * applications folder according to the types registered now. For the menu flags it writes or
 * removes one Nemo action file per target and one Dolphin service menu below the roots' data
 * folder. The texts come from the desktop_files builders; this code picks the paths and does the
 * file work, creating parent folders before each write. An empty roots folder makes each operation
 * a success that changes nothing. A desktop entry carrying the packaged key is neither rewritten
 * nor removed.
 */
#include "fileops/desktop_effects.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/sources/file_kinds.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "fileops/explorer_menu.h"
#include "fileops/file_type_registration.h"
#include "fileops/file_writing.h"
#include "platform/shell/desktop_registration.h"

namespace Quarlo::View {

namespace fs = std::filesystem;

namespace {

// Folders and FolderBackground both follow flags.folders. This order is also the order in which
// targets accumulate for the Dolphin menu.
constexpr std::array<ActionTarget, 4> kActionTargets = {
    ActionTarget::Images, ActionTarget::Archives, ActionTarget::Folders, ActionTarget::FolderBackground};

std::string_view NemoFileName(ActionTarget target) {
  switch (target) {
    case ActionTarget::Images:
      return "quarloview-images.nemo_action";
    case ActionTarget::Archives:
      return "quarloview-archives.nemo_action";
    case ActionTarget::Folders:
      return "quarloview-folders.nemo_action";
    case ActionTarget::FolderBackground:
      return "quarloview-folder-background.nemo_action";
  }
  // Reached only for a value outside the enum; the empty name would make the path the actions
  // folder itself.
  return {};
}

bool IsSet(const ExplorerMenuFlags& flags, ActionTarget target) {
  switch (target) {
    case ActionTarget::Images:
      return flags.images;
    case ActionTarget::Archives:
      return flags.archives;
    case ActionTarget::Folders:
    case ActionTarget::FolderBackground:
      return flags.folders;
  }
  return false;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::error_code error;
  // The action and service-menu folders may not exist yet; if they cannot be created, nothing is
  // written.
  fs::create_directories(fs::path(path).parent_path(), error);
  if (error) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  return WriteReplacing(path, {bytes, text.size()}, true).Ok();
}

bool RemoveFile(const std::string& path) {
  std::error_code error;
  // With an error_code, fs::remove reports no error for a missing file, so a file that is already
  // gone counts as removed.
  fs::remove(path, error);
  return !error;
}

std::string EntryPath(const RegistryRoots& roots) {
  return roots.applicationsFolder + "/" + std::string(kDesktopEntryName);
}

// The entry an install put where this registration keeps its own (an install to /usr/local and the
// machine-wide registration share /usr/local/share/applications). It already offers the viewer for every
// type it opens, and the install owns it: a registration neither rewrites nor removes it.
bool IsPackagedEntry(const std::string& path) {
  // A missing or unreadable file yields no lines and counts as not packaged. The key must fill a
  // whole line exactly, so a trailing space or carriage return hides it.
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line == kPackagedEntryKey) return true;
  }
  return false;
}

bool WriteDolphinMenu(const ActionContent& content, const std::string& dataHome) {
  const std::string path = DolphinServiceMenuPath(dataHome);
  // With no targets, the service menu is removed rather than written with an empty MimeType list.
  if (content.targets.empty()) return RemoveFile(path);
  if (!WriteText(path, DolphinServiceMenuText(content))) return false;
  // Dolphin runs a service menu from the user's folder only when it is marked executable.
  std::error_code error;
  // perm_options::add keeps the existing bits and only adds the execute bits.
  fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, error);
  return !error;
}

}  // namespace

void NotifyAssociationsChanged(const RegistryRoots& roots) {
  if (roots.refreshDesktop && !roots.applicationsFolder.empty()) {
    Platform::RefreshDesktopDatabase(roots.applicationsFolder);
  }
}

bool OpenDefaultApps(const EnvSwitches& env) {
  if (!env.settingsKey.empty()) {
    Trace("default apps");
    return true;
  }
  return Platform::OpenDefaultApplicationsSettings();
}

std::string DolphinServiceMenuPath(const std::string& dataHome) {
  return dataHome + "/kio/servicemenus/quarloview.desktop";
}

std::string NemoActionPath(const std::string& dataHome, ActionTarget target) {
  return dataHome + "/nemo/actions/" + std::string(NemoFileName(target));
}

bool SyncDesktopEntry(const std::string& program, const RegistryRoots& roots) {
  // Nothing to do counts as success, so callers treat a missing folder and a packaged entry like a
  // completed write.
  if (roots.applicationsFolder.empty() || IsPackagedEntry(EntryPath(roots))) return true;
  const std::vector<std::string> types = ReadRegisteredTypes(roots);
  // When no extension is registered any more, the entry is removed rather than left listing no
  // types.
  if (types.empty()) return RemoveDesktopEntry(roots);
  DesktopEntryContent content;
  content.exec = ExecArgument(program);
  content.mimeTypes = MimeTypesOf(types);
  content.actionName = Text(TextId::MenuVerb);
  return WriteText(EntryPath(roots), DesktopEntryText(content));
}

bool RemoveDesktopEntry(const RegistryRoots& roots) {
  if (roots.applicationsFolder.empty() || IsPackagedEntry(EntryPath(roots))) return true;
  return RemoveFile(EntryPath(roots));
}

bool SyncFileManagerActions(const std::string& program, const ExplorerMenuFlags& flags,
                            const std::string& verbText, const RegistryRoots& roots) {
  if (roots.actionsDataHome.empty()) return true;
  ActionContent content;
  content.exec = ExecArgument(program);
  content.name = verbText;
  content.archiveMimeTypes = MimeTypesOf(ArchiveExtensions());
  // Results are combined with &= so that one failed file does not stop the remaining targets from
  // being written or removed.
  bool ok = true;
  for (const ActionTarget target : kActionTargets) {
    const std::string path = NemoActionPath(roots.actionsDataHome, target);
    if (IsSet(flags, target)) {
      // targets grows as the loop goes. The Nemo text reads only the target argument, so the full
      // list matters only to the Dolphin menu. For example, images and folders set give {Images,
      // Folders, FolderBackground}, and the archives file is removed.
      content.targets.push_back(target);
      ok &= WriteText(path, NemoActionText(content, target));
    } else {
      ok &= RemoveFile(path);
    }
  }
  // WriteDolphinMenu is evaluated before ok, so it runs even when a Nemo file failed.
  return WriteDolphinMenu(content, roots.actionsDataHome) && ok;
}

}  // namespace Quarlo::View
