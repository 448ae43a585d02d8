#pragma once
// The fixed names of the viewer's registration keys and the small helpers that reach them, shared by the
// file-type registration and the Explorer menu.

#include <array>
#include <string>
#include <string_view>

#include "fileops/registry_roots.h"
#include "platform/registry/hive.h"

namespace Quarlo::View {

inline constexpr std::string_view kApplicationName = "QuarloView";
inline constexpr std::string_view kExecutableName = "QuarloView.exe";
inline constexpr std::string_view kVerbKey = "QuarloView.View";
// ProgIds of earlier versions, removed whenever the viewer registers or unregisters.
inline constexpr std::array<std::string_view, 2> kLegacyProgIds = {"QuarloView.Picture",
                                                                   "QuarloView.Archive"};

// "QuarloView." + the extension.
std::string ProgIdOf(std::string_view extension);
// software + "\QuarloView\Capabilities".
std::string CapabilitiesPath(const std::string& software);
// The program path in double quotes, as commands and icon locations name it.
std::string Quoted(const std::string& program);

// The key at a path below the roots' hive, opened or created.
Platform::HiveResult<Platform::HiveKey> OpenAt(const RegistryRoots& roots, const std::string& path);
Platform::HiveResult<Platform::HiveKey> CreateAt(const RegistryRoots& roots, const std::string& path);
// Deletes parent\name with everything below it when parent exists.
void DeleteTreeAt(const RegistryRoots& roots, const std::string& parent, std::string_view name);

// A copy with ASCII letters in lower case.
std::string AsciiLower(std::string_view text);

}  // namespace Quarlo::View
