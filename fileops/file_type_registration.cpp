/*
 * Writes and removes the viewer's file-type registration in a registry hive below the given roots,
 * and keeps a desktop entry in step with it. RegisterFileTypes runs inside one HiveBatch. It
 * rebuilds the capabilities and application keys, writes a ProgId, a FileAssociations value and an
 * OpenWithProgids value for each chosen extension, unregisters every other candidate, and deletes
 * legacy ProgIds. Only after the commit does it sync the desktop entry. UnregisterAll deletes the
 * same pieces in a batch, then judges success by rereading FileAssociations through
 * ReadRegisteredTypes. That same list also feeds the candidates for cleanup.
 */
#include "fileops/file_type_registration.h"

#include <algorithm>
#include <array>

#include "core/sources/file_kinds.h"
#include "fileops/desktop_effects.h"
#include "fileops/registry_keys.h"
#include "platform/registry/hive.h"

namespace Quarlo::View {

using Platform::HiveBatch;
using Platform::HiveKey;
using Platform::HiveStatus;

namespace {

// The extensions with an icon of their own, in the order of their resource ids from kFirstTypeIcon.
constexpr std::array<std::string_view, 67> kTypeIcons = {
    "jpg",  "jpeg", "jpe",  "jfif", "exif",  "png",   "webp", "gif",   "bmp",  "dib",  "rle", "tif",
    "tiff", "heic", "heif", "hif",  "heics", "heifs", "avif", "avifs", "avci", "avcs", "jxl", "jxr",
    "wdp",  "ico",  "icon", "cur",  "dds",   "zip",   "cbz",  "dng",   "raw",  "cr2",  "cr3", "crw",
    "nef",  "nrw",  "arw",  "sr2",  "srf",   "raf",   "orf",  "ori",   "rw2",  "rwl",  "pef", "ptx",
    "3fr",  "ari",  "bay",  "cap",  "dcs",   "dcr",   "drf",  "eip",   "erf",  "fff",  "iiq", "k25",
    "kdc",  "mef",  "mos",  "mrw",  "pxn",   "srw",   "x3f"};
// Resource id of kTypeIcons[0]; the last of the 67 entries, x3f, gets 201 + 66 = 267.
constexpr int kFirstTypeIcon = 201;

// Any status other than Ok counts as a failed write.
bool Written(HiveStatus status) { return status == HiveStatus::Ok; }

// The quoted program followed by a quoted "%1" argument, e.g. Quoted(program) + " \"%1\"".
std::string OpenCommand(const std::string& program) { return Quoted(program) + " \"%1\""; }

// The extensions a registration may have left keys for: what it lists, then every openable one.
std::vector<std::string> Candidates(const RegistryRoots& roots) {
  // Sorting and unique merge the two lists so each extension is handled once. Adding every
  // openable extension also reaches ProgIds that FileAssociations no longer lists.
  std::vector<std::string> all = ReadRegisteredTypes(roots);
  const std::vector<std::string> openable = OpenableExtensions();
  all.insert(all.end(), openable.begin(), openable.end());
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

void DeleteLegacyProgIds(const RegistryRoots& roots) {
  for (const std::string_view legacy : kLegacyProgIds) DeleteTreeAt(roots, roots.classes, legacy);
}

// Rebuilds the capabilities key without its FileAssociations list; false when a value failed.
bool WriteCapabilities(const RegistryRoots& roots, const std::string& program, const std::string& imageName) {
  // FileAssociations is dropped first, so the list is rebuilt from the chosen extensions alone.
  // All three values are attempted even when one fails.
  const std::string path = CapabilitiesPath(roots.software);
  DeleteTreeAt(roots, path, "FileAssociations");
  const auto created = CreateAt(roots, path);
  if (!created.Ok()) return false;
  const HiveKey& key = created.value;
  const bool name = Written(key.Set("ApplicationName", std::string(kApplicationName)));
  const bool description = Written(key.Set("ApplicationDescription", imageName));
  const bool icon = Written(key.Set("ApplicationIcon", Quoted(program) + ",0"));
  return name && description && icon;
}

// The application's own key, rebuilt without its SupportedTypes list; the list's key, or a closed one.
HiveKey WriteApplicationKey(const HiveKey& classes, const std::string& program) {
  const std::string path = "Applications\\" + std::string(kExecutableName);
  // The old SupportedTypes list is dropped so that unchosen extensions leave it. The open
  // command's write result does not affect the caller.
  if (const auto old = classes.Open(path); old.Ok()) old.value.DeleteTree("SupportedTypes");
  if (const auto command = classes.Create(path + "\\shell\\open\\command"); command.Ok()) {
    command.value.Set("", OpenCommand(program));
  }
  const auto application = classes.Create(path);
  // On failure a default HiveKey is returned; WriteRegistration checks IsOpen and then skips the
  // SupportedTypes values.
  if (!application.Ok()) return {};
  application.value.Set("FriendlyAppName", std::string(kApplicationName));
  const auto types = application.value.Create("SupportedTypes");
  return types.Ok() ? types.value : HiveKey();
}

bool WriteProgId(const HiveKey& classes, const std::string& program, const std::string& extension,
                 const std::string& typeName) {
  // The type name, icon and open command each count toward the result. FriendlyAppName on
  // shell\open is written only when that key opens, and does not count.
  const std::string progId = ProgIdOf(extension);
  const auto key = classes.Create(progId);
  const bool name = key.Ok() && Written(key.value.Set("", typeName));
  const auto icon = classes.Create(progId + "\\DefaultIcon");
  const bool iconWritten = icon.Ok() && Written(icon.value.Set("", TypeIconLocation(program, extension)));
  const auto command = classes.Create(progId + "\\shell\\open\\command");
  const bool commandWritten = command.Ok() && Written(command.value.Set("", OpenCommand(program)));
  if (const auto open = classes.Open(progId + "\\shell\\open"); open.Ok()) {
    open.value.Set("FriendlyAppName", std::string(kApplicationName));
  }
  return name && iconWritten && commandWritten;
}

bool WriteOpenWith(const HiveKey& classes, const std::string& extension) {
  const auto key = classes.Create("." + extension + "\\OpenWithProgids");
  // The ProgId becomes an empty-string value under .ext\OpenWithProgids. This lists the viewer
  // among the extension's programs without touching the extension's default.
  return key.Ok() && Written(key.value.Set(ProgIdOf(extension), std::string()));
}

// The hive's part of RegisterFileTypes.
bool WriteRegistration(const std::string& program, const std::vector<std::string>& chosen,
                       const std::string& imageName, const std::string& archiveName,
                       const RegistryRoots& roots) {
  // Candidates are read before any write, while FileAssociations still lists the previous
  // registration; the deletion in WriteCapabilities would otherwise hide those extensions.
  const std::vector<std::string> candidates = Candidates(roots);
  bool ok = WriteCapabilities(roots, program, imageName);
  const auto associations = CreateAt(roots, CapabilitiesPath(roots.software) + "\\FileAssociations");
  const auto classesKey = CreateAt(roots, roots.classes);
  // Without the classes key no extension can be written, so the call fails at once. The
  // capabilities already set stay in the batch and are committed by RegisterFileTypes.
  if (!classesKey.Ok()) return false;
  const HiveKey& classes = classesKey.value;
  const HiveKey supported = WriteApplicationKey(classes, program);
  for (const std::string& x : chosen) {
    ok &= WriteProgId(classes, program, x, IsArchiveExtension(x) ? archiveName : imageName);
    if (associations.Ok()) ok &= Written(associations.value.Set("." + x, ProgIdOf(x)));
    if (supported.IsOpen()) supported.Set("." + x, std::string());
    ok &= WriteOpenWith(classes, x);
    // keepCurrent true removes only the legacy ProgIds' entries for this extension, keeping the
    // value WriteOpenWith just set.
    RemoveOpenWith(roots, x, true);
  }
  for (const std::string& x : candidates) {
    // Chosen extensions are matched exactly, so letter case must agree with the candidates, which
    // ReadRegisteredTypes gives in lower case.
    if (std::find(chosen.begin(), chosen.end(), x) == chosen.end()) UnregisterFileType(roots, x);
  }
  DeleteLegacyProgIds(roots);
  if (const auto registered = CreateAt(roots, roots.software + "\\RegisteredApplications"); registered.Ok()) {
    // The value holds a capabilities path built from "Software", not from roots.software.
    registered.value.Set(std::string(kApplicationName), CapabilitiesPath("Software"));
  }
  return ok;
}

// The hive's part of UnregisterAll.
void DeleteRegistration(const RegistryRoots& roots) {
  // Candidates are read before the capabilities tree below is deleted, so the extensions listed in
  // FileAssociations are still covered.
  for (const std::string& x : Candidates(roots)) UnregisterFileType(roots, x);
  DeleteLegacyProgIds(roots);
  DeleteTreeAt(roots, roots.classes + "\\Applications", kExecutableName);
  DeleteTreeAt(roots, roots.software + "\\" + std::string(kApplicationName), "Capabilities");
  if (const auto registered = OpenAt(roots, roots.software + "\\RegisteredApplications"); registered.Ok()) {
    registered.value.DeleteValue(kApplicationName);
  }
}

}  // namespace

const std::vector<std::string>& RecommendedExtensions() {
  // Built once, on the first call, and shared by IsRecommended and RecommendedAmong.
  static const std::vector<std::string> recommended = {"jpg",  "jpeg", "jpe", "jfif", "png",  "gif",
                                                       "bmp",  "webp", "tif", "tiff", "heic", "heif",
                                                       "avif", "jxr",  "wdp", "ico",  "cbz"};
  return recommended;
}

bool IsRecommended(std::string_view extension) {
  const std::vector<std::string>& recommended = RecommendedExtensions();
  // Case-sensitive comparison: "JPG" is not recommended.
  return std::find(recommended.begin(), recommended.end(), extension) != recommended.end();
}

std::vector<std::string> RecommendedAmong(const std::vector<std::string>& openable) {
  std::vector<std::string> chosen;
  for (const std::string& x : openable) {
    if (IsRecommended(x)) chosen.push_back(x);
  }
  return chosen;
}

bool IsArchiveExtension(std::string_view extension) {
  // The extension is lower-cased first, so "CBZ" matches "cbz".
  const std::string lower = AsciiLower(extension);
  const std::vector<std::string>& archives = ArchiveExtensions();
  return std::find(archives.begin(), archives.end(), lower) != archives.end();
}

std::string TypeIconLocation(const std::string& program, std::string_view extension) {
  // The lookup is exact. "png" at index 5 gives Quoted(program) + ",-206"; an extension not in the
  // table, or a different letter case, gives ",0".
  const auto found = std::find(kTypeIcons.begin(), kTypeIcons.end(), extension);
  if (found == kTypeIcons.end()) return Quoted(program) + ",0";
  return Quoted(program) + ",-" + std::to_string(kFirstTypeIcon + (found - kTypeIcons.begin()));
}

bool RegisterFileTypes(const std::string& program, const std::vector<std::string>& chosen,
                       const std::string& imageTypeName, const std::string& archiveTypeName,
                       const RegistryRoots& roots) {
  // One rewrite of the hive for the whole registration, so another process never sees half of it.
  HiveBatch batch(*roots.hive);
  bool ok = WriteRegistration(program, chosen, imageTypeName, archiveTypeName, roots);
  // The commit's status counts. SyncDesktopEntry still runs after a failed write or commit, and
  // every failure lowers the single result.
  ok &= Written(batch.Commit());
  ok &= SyncDesktopEntry(program, roots);
  return ok;
}

void UnregisterFileType(const RegistryRoots& roots, std::string_view extension) {
  // The OpenWith entry goes first; then the ProgId's whole tree under the classes root is deleted.
  RemoveOpenWith(roots, extension, false);
  DeleteTreeAt(roots, roots.classes, ProgIdOf(extension));
}

void RemoveOpenWith(const RegistryRoots& roots, std::string_view extension, bool keepCurrent) {
  const std::string dotted = "." + std::string(extension);
  const auto key = OpenAt(roots, roots.classes + "\\" + dotted + "\\OpenWithProgids");
  if (!key.Ok()) return;
  const auto removeValue = [&key](const std::string& name) {
    // existed records whether the value was there before deletion; the result of DeleteValue
    // itself is not used.
    const bool existed = key.value.Get(name).Ok();
    key.value.DeleteValue(name);
    return existed;
  };
  bool removed = false;
  if (!keepCurrent) removed = removeValue(ProgIdOf(extension));
  for (const std::string_view legacy : kLegacyProgIds) removed |= removeValue(std::string(legacy));
  // When none of the viewer's values was present, the keys are left alone, so keys the viewer
  // never touched are not deleted even when empty.
  if (!removed) return;
  // OpenWithProgids goes first so that the extension's key can become empty; that key is deleted
  // only if it then holds neither values nor subkeys.
  DeleteKeyIfEmpty(roots, roots.classes + "\\" + dotted, "OpenWithProgids");
  DeleteKeyIfEmpty(roots, roots.classes, dotted);
}

void DeleteKeyIfEmpty(const RegistryRoots& roots, const std::string& parent, std::string_view name) {
  const auto key = OpenAt(roots, parent + "\\" + std::string(name));
  if (!key.Ok()) return;
  const auto values = key.value.ValueNames();
  const auto subkeys = key.value.SubkeyNames();
  // A failed read of names counts as not empty, so the key stays.
  if (!values.Ok() || !subkeys.Ok() || !values.value.empty() || !subkeys.value.empty()) return;
  DeleteTreeAt(roots, parent, name);
}

bool UnregisterAll(const RegistryRoots& roots) {
  {
    HiveBatch batch(*roots.hive);
    DeleteRegistration(roots);
    // The commit's result is ignored here. The batch ends before the reread below, which decides
    // success.
    batch.Commit();
  }
  // Success is judged by what is left, so a deletion that did not reach the disk shows up here. The
  // desktop entry goes only with the last registered type: it must keep describing what is registered.
  if (!ReadRegisteredTypes(roots).empty()) return false;
  return RemoveDesktopEntry(roots);
}

std::vector<std::string> ReadRegisteredTypes(const RegistryRoots& roots) {
  std::vector<std::string> types;
  const auto key = OpenAt(roots, CapabilitiesPath(roots.software) + "\\FileAssociations");
  if (!key.Ok()) return types;
  const auto names = key.value.ValueNames();
  if (!names.Ok()) return types;
  for (std::string name : names.value) {
    // A leading dot is dropped and the rest lower-cased, e.g. ".JPG" becomes "jpg"; a value named
    // "." becomes empty and is skipped.
    if (!name.empty() && name.front() == '.') name.erase(0, 1);
    if (!name.empty()) types.push_back(AsciiLower(name));
  }
  std::sort(types.begin(), types.end());
  return types;
}

}  // namespace Quarlo::View
