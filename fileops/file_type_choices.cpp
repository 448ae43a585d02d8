/*
 * Connects the settings page to the registration code. Each call builds the user's registration
 * roots afresh and passes in the running program's path and the current language's texts, so
 * nothing is cached between reading the state and applying it.
 */
#include "fileops/file_type_choices.h"

#include "core/sources/file_kinds.h"
#include "core/text/strings.h"
#include "fileops/file_type_registration.h"
#include "fileops/registry_roots.h"
#include "platform/shell/desktop_registration.h"

namespace Quarlo::View {

FileTypesState ReadFileTypesState() {
  const RegistryRoots roots = RegistrationRoots();
  return {OpenableExtensions(), ReadRegisteredTypes(roots), ReadExplorerMenu(roots)};
}

bool ApplyFileTypes(const std::vector<std::string>& ticked) {
  const RegistryRoots roots = RegistrationRoots();
  // An empty tick list removes the whole registration, desktop entry included, rather than
  // registering nothing.
  if (ticked.empty()) return UnregisterAll(roots);
  return RegisterFileTypes(Platform::RunningProgramPath(), ticked, Text(TextId::ImageTypeName),
                           Text(TextId::ArchiveTypeName), roots);
}

bool ApplyExplorerMenu(const ExplorerMenuFlags& flags) {
  return SetExplorerMenu(Platform::RunningProgramPath(), flags, Text(TextId::MenuVerb), RegistrationRoots());
}

}  // namespace Quarlo::View
