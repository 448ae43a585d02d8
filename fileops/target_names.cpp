/*
 * Builds the paths converted pictures are written to: TargetPath keeps only the item's base name,
 * swaps its extension for the format's, and either joins it to the destination as is when
 * overwriting or hands it to UniqueName, which probes numbered names with lstat until one is free.
 */
#include "fileops/target_names.h"

#include <sys/stat.h>

#include "core/paths.h"
#include "fileops/convert_options.h"

namespace Quarlo::View {

namespace {

// Anything of that name, a dangling link included, takes the name.
bool NameTaken(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The position of the dot that starts the extension, or npos.
size_t ExtensionDot(std::string_view name) {
  const size_t dot = name.rfind('.');
  // A leading dot is not an extension: ".cover" gives npos, so the whole name is the stem;
  // "a.b.jpg" gives 3, stem "a.b", extension ".jpg".
  return dot == 0 ? std::string_view::npos : dot;
}

}  // namespace

std::string UniqueName(std::string_view folder, std::string_view name) {
  std::string candidate = JoinPath(folder, name);
  if (!NameTaken(candidate)) return candidate;
  const size_t dot = ExtensionDot(name);
  const std::string_view stem = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  for (int n = 2; n <= kMaxUniqueNumber; ++n) {
    candidate = JoinPath(folder, std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension));
    if (!NameTaken(candidate)) return candidate;
  }
  return {};
}

std::string TargetPath(std::string_view itemName, std::string_view destination,
                       const ConvertOptions& options) {
  const size_t slash = itemName.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? itemName : itemName.substr(slash + 1);
  // With no extension, substr(0, npos) keeps the whole base, so "dir/notes" becomes "notes" plus
  // the new extension.
  base = base.substr(0, ExtensionDot(base));
  const std::string name = std::string(base) + "." + std::string(FormatExtension(options.format));
  if (options.overwrite) return JoinPath(destination, name);
  return UniqueName(destination, name);
}

}  // namespace Quarlo::View
