/*
 * Builds the texts of the desktop entry, the Dolphin service menu and the Nemo action files from
 * plain structs; nothing here writes files. String values go through EscapeValue, and lists go
 * through ListValue, which puts a semicolon after each item. kActionId ties each file's Actions
 * key to its Desktop Action group. MimeTypesOf merges the platform's MIME types with the fixed
 * archive table, keeping each type's first position.
 */
#include "fileops/desktop_files.h"

#include <algorithm>

#include "platform/shell/desktop_registration.h"

namespace Quarlo::View {

namespace {

constexpr std::string_view kActionId = "ViewWithQuarloView";

// A value of a string key: backslashes and line breaks escaped as the desktop-entry format asks.
std::string EscapeValue(std::string_view text) {
  // For example, a tab becomes the two characters backslash and t, and one backslash becomes two;
  // every other byte is copied as it is.
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ListValue(const std::vector<std::string>& items) {
  std::string out;
  // {"a", "b"} gives "a;b;", and an empty list gives an empty string.
  for (const std::string& item : items) out += item + ";";
  return out;
}

bool Has(const std::vector<ActionTarget>& targets, ActionTarget target) {
  return std::find(targets.begin(), targets.end(), target) != targets.end();
}

// The MIME types Dolphin shows the action for: every picture, the archive types, folders.
std::vector<std::string> DolphinTypes(const ActionContent& content) {
  std::vector<std::string> types;
  if (Has(content.targets, ActionTarget::Images)) types.push_back("image/*");
  if (Has(content.targets, ActionTarget::Archives)) {
    types.insert(types.end(), content.archiveMimeTypes.begin(), content.archiveMimeTypes.end());
  }
  // Either folder target adds inode/directory, and it is added only once.
  if (Has(content.targets, ActionTarget::Folders) || Has(content.targets, ActionTarget::FolderBackground)) {
    types.push_back("inode/directory");
  }
  return types;
}

// The lines that say which items a Nemo action is offered for, and the field code of its path.
struct NemoSelection {
  std::string lines;
  std::string_view field;
};

// Images, Archives and Folders differ only in their type filter and pass %F; the background action
// uses Selection=none and %P.
NemoSelection NemoSelectionOf(const ActionContent& content, ActionTarget target) {
  switch (target) {
    case ActionTarget::Images:
      return {"Selection=s\nMimetypes=image/*;\n", "%F"};
    case ActionTarget::Archives:
      return {"Selection=s\nMimetypes=" + ListValue(content.archiveMimeTypes) + "\n", "%F"};
    case ActionTarget::Folders:
      return {"Selection=s\nExtensions=dir;\n", "%F"};
    case ActionTarget::FolderBackground:
      return {"Selection=none\nExtensions=any;\n", "%P"};
  }
  // Reached only for a value outside the enum; it gives empty lines and an empty field code.
  return {};
}

}  // namespace

std::string ExecArgument(std::string_view program) {
  // For example, /opt/q$v%1 becomes "/opt/q\$v%%1", quotes included: the backslash is added before
  // the reserved character, and the second % after the first.
  std::string out = "\"";
  for (const char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
    if (c == '%') out += '%';
  }
  return out + "\"";
}

std::vector<std::string> ArchiveMimeTypes(std::string_view extension) {
  struct Known {
    std::string_view extension;
    std::initializer_list<std::string_view> types;
  };
  // Matching is exact, with no dot and case-sensitive, so "ZIP" or ".zip" gives an empty list.
  static const Known kKnown[] = {
      {"zip", {"application/zip", "application/x-zip-compressed"}},
      {"cbz", {"application/vnd.comicbook+zip", "application/x-cbz"}},
      {"cbr", {"application/vnd.comicbook-rar", "application/x-cbr"}},
      {"rar", {"application/vnd.rar", "application/x-rar", "application/x-rar-compressed"}},
      {"cb7", {"application/x-cb7"}},
      {"7z", {"application/x-7z-compressed"}},
      {"cbt", {"application/x-cbt"}},
      {"tar", {"application/x-tar", "application/x-gtar"}},
  };
  for (const Known& known : kKnown) {
    if (known.extension == extension) return {known.types.begin(), known.types.end()};
  }
  return {};
}

std::vector<std::string> MimeTypesOf(const std::vector<std::string>& extensions) {
  std::vector<std::string> types;
  // A linear search keeps the first occurrence. For example, if the platform already gives
  // application/zip for zip, the table's copy is dropped and only application/x-zip-compressed is
  // added.
  auto add = [&types](std::string type) {
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(std::move(type));
  };
  for (const std::string& extension : extensions) {
    for (std::string& type : Platform::MimeTypesOfExtension(extension)) add(std::move(type));
    for (std::string& type : ArchiveMimeTypes(extension)) add(std::move(type));
  }
  return types;
}

std::string DesktopEntryText(const DesktopEntryContent& content) {
  // Exec is escaped twice: first by ExecArgument's quoting, then by EscapeValue. A backslash that
  // ExecArgument added is therefore written as two.
  const std::string exec = EscapeValue(content.exec);
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.4\n"
      "Name=QuarloView\n"
      "GenericName=Picture Viewer\n"
      "Comment=View pictures, folders of pictures and comic book archives\n"
      "Exec=" +
      exec +
      " %F\n"
      "Icon=quarloview\n"
      "Terminal=false\n"
      "Categories=Graphics;Viewer;\n"
      "StartupWMClass=QuarloView\n";
  // The MimeType key is left out when there are no types, rather than written empty.
  if (!content.mimeTypes.empty()) text += "MimeType=" + ListValue(content.mimeTypes) + "\n";
  if (content.packaged) text += std::string(kPackagedEntryKey) + "\n";
  // The id named here must match the group header below; the blank line ends the main group.
  text += "Actions=" + std::string(kActionId) + ";\n\n";
  text += "[Desktop Action " + std::string(kActionId) + "]\n";
  text += "Name=" + EscapeValue(content.actionName) + "\n";
  text += "Icon=quarloview\n";
  text += "Exec=" + exec + " %F\n";
  return text;
}

std::string DolphinServiceMenuText(const ActionContent& content) {
  // Dolphin's action passes %f, one file per run, whereas the desktop entry passes %F.
  return "[Desktop Entry]\n"
         "Type=Service\n"
         "MimeType=" +
         ListValue(DolphinTypes(content)) +
         "\n"
         "Actions=" +
         std::string(kActionId) +
         ";\n"
         "X-KDE-Priority=TopLevel\n\n"
         "[Desktop Action " +
         std::string(kActionId) +
         "]\n"
         "Name=" +
         EscapeValue(content.name) +
         "\n"
         "Icon=quarloview\n"
         "Exec=" +
         EscapeValue(content.exec) + " %f\n";
}

std::string NemoActionText(const ActionContent& content, ActionTarget target) {
  const NemoSelection selection = NemoSelectionOf(content, target);
  // The menu text serves as both Name and Comment. The selection lines go last, after the Exec
  // line that ends with the target's field code.
  return "[Nemo Action]\n"
         "Active=true\n"
         "Name=" +
         EscapeValue(content.name) +
         "\n"
         "Comment=" +
         EscapeValue(content.name) +
         "\n"
         "Icon-Name=quarloview\n"
         "Exec=" +
         EscapeValue(content.exec) + " " + std::string(selection.field) + "\n" + selection.lines;
}

}  // namespace Quarlo::View
