#pragma once
// The texts of the desktop files a registration writes: the desktop entry that lists the viewer for
// its MIME types, and the action files through which file managers show "View with QuarloView".
// Pure text; desktop_effects.h decides where they go and when.

#include <string>
#include <string_view>
#include <vector>

namespace Quarlo::View {

// A program path as one argument of an Exec key: double-quoted, with the characters the desktop-entry
// format reserves inside quotes escaped, and "%" doubled (field codes begin with it).
std::string ExecArgument(std::string_view program);

// The MIME types of an archive extension under every name desktops use for it, the old aliases
// included (a machine's MIME database may lack an alias that another desktop's files still name); empty
// for other extensions.
std::vector<std::string> ArchiveMimeTypes(std::string_view extension);

// The MIME types of the extensions by the shared MIME database plus ArchiveMimeTypes, in extension
// order, each once; extensions nobody knows are left out.
std::vector<std::string> MimeTypesOf(const std::vector<std::string>& extensions);

struct DesktopEntryContent {
  std::string exec;  // the program as the Exec key starts it: an ExecArgument or a plain name
  std::vector<std::string> mimeTypes;
  std::string actionName;  // the "View with QuarloView" action's name
  bool packaged = false;   // the entry an install puts beside the program, which no registration touches
};

// The key that marks the packaged entry. An install to /usr/local puts it where the machine-wide
// registration keeps its own entry; a registration leaves a file carrying it as it is.
inline constexpr std::string_view kPackagedEntryKey = "X-QuarloView-Packaged=true";

// "quarloview.desktop": an application taking files (%F), in the Graphics and Viewer categories, with
// the viewer's themed icon, the given MIME types and the one desktop action.
std::string DesktopEntryText(const DesktopEntryContent& content);

// Which file-manager menus one action file serves.
enum class ActionTarget { Images, Archives, Folders, FolderBackground };

struct ActionContent {
  std::string exec;  // the program, as for the desktop entry
  std::string name;  // the menu text
  std::vector<ActionTarget> targets;
  std::vector<std::string> archiveMimeTypes;  // the MIME types of the archive extensions
};

// Dolphin's service menu for every target in content (an action for the selected items' types).
std::string DolphinServiceMenuText(const ActionContent& content);

// Nemo's action for one target: selected pictures, archives or folders, or the open folder itself
// when the menu is opened on its background.
std::string NemoActionText(const ActionContent& content, ActionTarget target);

}  // namespace Quarlo::View
