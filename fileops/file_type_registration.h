#pragma once
// Registering the viewer as a program that opens picture and archive files: the registration's keys
// in the hive (capabilities, ProgIds, OpenWith lists, the application's key) and, made real on this
// system, the desktop entry that lists the viewer for the registered extensions' MIME types. The viewer
// never makes itself the default handler; that choice stays with the user.

#include <string>
#include <string_view>
#include <vector>

#include "fileops/registry_roots.h"

namespace Quarlo::View {

// The extensions recommended for registration, in the order the installer registers them.
const std::vector<std::string>& RecommendedExtensions();
// Whether x is one of them exactly (letter case counts; "zip" is not).
bool IsRecommended(std::string_view extension);
// The members of openable that are recommended, in openable's order: what "associate" registers.
std::vector<std::string> RecommendedAmong(const std::vector<std::string>& openable);
// One of the archive extensions (zip, cbz, cbr, rar, cb7, 7z, cbt, tar) in any letter case: its ProgId
// is named with the archive type name.
bool IsArchiveExtension(std::string_view extension);

// The icon location of an extension's ProgId: the program's per-type icon resource for the well-known
// extensions (jpg 201 ... x3f 267), else its first icon: "\"E\",-201" or "\"E\",0".
std::string TypeIconLocation(const std::string& program, std::string_view extension);

// Registers exactly the chosen extensions below roots, removing the ones registered before and not
// chosen now, and writes the roots' desktop entry for them. False when a write that counts failed;
// what was written stays. Callers: the installer's "associate" and the settings dialog's OK.
bool RegisterFileTypes(const std::string& program, const std::vector<std::string>& chosen,
                       const std::string& imageTypeName, const std::string& archiveTypeName,
                       const RegistryRoots& roots);

// Removes one extension's ProgId and its OpenWith entry. RegisterFileTypes and UnregisterAll call it
// and then bring the desktop entry in line.
void UnregisterFileType(const RegistryRoots& roots, std::string_view extension);

// Removes the viewer's OpenWith entry for x (unless keepCurrent) and the legacy ProgIds' entries, then
// the OpenWith key and the extension's key when nothing else is left in them.
void RemoveOpenWith(const RegistryRoots& roots, std::string_view extension, bool keepCurrent);

// Deletes parent\name when it holds neither values nor subkeys.
void DeleteKeyIfEmpty(const RegistryRoots& roots, const std::string& parent, std::string_view name);

// Removes every registration of the viewer below roots and its desktop entry; true when no extension
// is listed afterwards. Callers: "dissociate", "uninstall", the settings dialog with nothing ticked.
bool UnregisterAll(const RegistryRoots& roots);

// The registered extensions (lower case, sorted), as the capabilities' FileAssociations list them.
std::vector<std::string> ReadRegisteredTypes(const RegistryRoots& roots);

}  // namespace Quarlo::View
