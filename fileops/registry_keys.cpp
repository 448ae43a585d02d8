/*
 * Builds the registration's key paths and ProgIds from kApplicationName, and reaches keys through
 * the hive of a RegistryRoots. That hive pointer is dereferenced, so it must not be null.
 */
#include "fileops/registry_keys.h"

#include <algorithm>

namespace Quarlo::View {

// For example "jpg" gives "QuarloView.jpg"; the extension is used as given, with its dot and
// letter case untouched.
std::string ProgIdOf(std::string_view extension) {
  return std::string(kApplicationName) + "." + std::string(extension);
}

std::string CapabilitiesPath(const std::string& software) {
  return software + "\\" + std::string(kApplicationName) + "\\Capabilities";
}

std::string Quoted(const std::string& program) { return "\"" + program + "\""; }

Platform::HiveResult<Platform::HiveKey> OpenAt(const RegistryRoots& roots, const std::string& path) {
  return roots.hive->Root().Open(path);
}

Platform::HiveResult<Platform::HiveKey> CreateAt(const RegistryRoots& roots, const std::string& path) {
  return roots.hive->Root().Create(path);
}

void DeleteTreeAt(const RegistryRoots& roots, const std::string& parent, std::string_view name) {
  if (const auto key = OpenAt(roots, parent); key.Ok()) key.value.DeleteTree(name);
}

// Only the bytes A to Z change, so bytes of multi-byte UTF-8 characters pass through unchanged.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

}  // namespace Quarlo::View
