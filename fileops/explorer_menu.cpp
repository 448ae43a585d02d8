/*
 * Writes the viewer's context-menu verbs into the hive. Each of six shell keys below the classes
 * path either gets a verb key, with text, icon, an optional Extended value and a command subkey,
 * or loses the verb's subtree when its kind's flag is clear. SetExplorerMenu makes the hive
 * changes inside one HiveBatch and commits them before syncing the file-manager action files, then
 * folds both results into one. ReadExplorerMenu rebuilds the flags from one probe key per kind.
 */
#include "fileops/explorer_menu.h"

#include <array>

#include "fileops/desktop_effects.h"
#include "fileops/registry_keys.h"
#include "platform/registry/hive.h"

namespace Quarlo::View {

using Platform::HiveStatus;

namespace {

enum class MenuKind { Images, Archives, Folders };

struct ShellKeyRow {
  MenuKind kind;
  std::string_view key;       // below the classes path
  std::string_view argument;  // how the verb's command passes the item
};

// Two rows per kind. The folder-background row passes %V where the others pass %1.
constexpr std::array<ShellKeyRow, 6> kShellKeys = {{
    {MenuKind::Images, "SystemFileAssociations\\image\\shell", "\"%1\""},
    {MenuKind::Images, "SystemFileAssociations\\.webp\\shell", "\"%1\""},
    {MenuKind::Archives, "SystemFileAssociations\\.zip\\shell", "\"%1\""},
    {MenuKind::Archives, "SystemFileAssociations\\.cbz\\shell", "\"%1\""},
    {MenuKind::Folders, "Directory\\shell", "\"%1\""},
    {MenuKind::Folders, "Directory\\Background\\shell", "\"%V\""},
}};

bool IsSet(const ExplorerMenuFlags& flags, MenuKind kind) {
  switch (kind) {
    case MenuKind::Images:
      return flags.images;
    case MenuKind::Archives:
      return flags.archives;
    case MenuKind::Folders:
      return flags.folders;
  }
  return false;
}

bool Written(HiveStatus status) { return status == HiveStatus::Ok; }

std::string VerbPath(const RegistryRoots& roots, std::string_view shellKey) {
  return roots.classes + "\\" + std::string(shellKey) + "\\" + std::string(kVerbKey);
}

bool VerbExists(const RegistryRoots& roots, std::string_view shellKey) {
  return OpenAt(roots, VerbPath(roots, shellKey)).Ok();
}

bool WriteVerbs(const std::string& program, const ExplorerMenuFlags& flags, const std::string& verbText,
                const RegistryRoots& roots) {
  bool ok = true;
  for (const ShellKeyRow& row : kShellKeys) {
    const std::string key(row.key);
    if (IsSet(flags, row.kind)) {
      // A failed creation makes the result false, but the later rows are still written. The
      // results of deletions are not counted.
      ok &= CreateVerb(roots, key, program, verbText, std::string(row.argument), flags.shiftOnly);
    } else {
      DeleteTreeAt(roots, roots.classes + "\\" + key, kVerbKey);
    }
  }
  return ok;
}

}  // namespace

bool SetExplorerMenu(const std::string& program, const ExplorerMenuFlags& flags, const std::string& verbText,
                     const RegistryRoots& roots) {
  bool ok = true;
  {
    // The inner block ends the batch's lifetime before the file-manager files are touched, and the
    // commit's status counts toward the result.
    Platform::HiveBatch batch(*roots.hive);
    ok = WriteVerbs(program, flags, verbText, roots);
    ok &= Written(batch.Commit());
  }
  // SyncFileManagerActions is evaluated first, so the action files are synced even when the hive
  // write failed.
  return SyncFileManagerActions(program, flags, verbText, roots) && ok;
}

bool CreateVerb(const RegistryRoots& roots, const std::string& shellKey, const std::string& program,
                const std::string& verbText, const std::string& argument, bool shiftOnly) {
  const auto verb = CreateAt(roots, VerbPath(roots, shellKey));
  if (!verb.Ok()) return false;
  const bool text = Written(verb.value.Set("", verbText));
  // The icon is the program's own icon at index 0, with the path quoted.
  const bool icon = Written(verb.value.Set("Icon", Quoted(program) + ",0"));
  // An empty Extended value is enough to mark the verb, and it is deleted otherwise. Neither
  // result counts toward the return value.
  if (shiftOnly) {
    verb.value.Set("Extended", std::string());
  } else {
    verb.value.DeleteValue("Extended");
  }
  const auto command = verb.value.Create("command");
  // The command counts as written only if the command subkey could be created and its default
  // value set.
  const bool commandWritten =
      command.Ok() && Written(command.value.Set("", Quoted(program) + " " + argument));
  return text && icon && commandWritten;
}

ExplorerMenuFlags ReadExplorerMenu(const RegistryRoots& roots) {
  ExplorerMenuFlags flags;
  // Only the first row of each kind is probed, so a verb present only on .webp, .cbz or the folder
  // background does not set a flag.
  const std::array<std::string_view, 3> probes = {"SystemFileAssociations\\image\\shell",
                                                  "SystemFileAssociations\\.zip\\shell", "Directory\\shell"};
  flags.images = VerbExists(roots, probes[0]);
  flags.archives = VerbExists(roots, probes[1]);
  flags.folders = VerbExists(roots, probes[2]);
  // shiftOnly comes from the first verb found, in the order images, archives, folders, and stays
  // false when none exists.
  for (const std::string_view probe : probes) {
    const auto verb = OpenAt(roots, VerbPath(roots, probe));
    if (!verb.Ok()) continue;
    flags.shiftOnly = verb.value.GetString("Extended").Ok();
    break;
  }
  return flags;
}

}  // namespace Quarlo::View
