/*
 * Maps an installer action name to one of three registration jobs and runs it. Associate and
 * Dissociate act on the machine-wide roots, and Uninstall acts on both the machine and the
 * per-user roots. RunInstallerAction rejects an unknown name before anything is touched, then sets
 * the strings' language and finds the running program's path for Associate and Uninstall. Each job
 * calls NotifyAssociationsChanged for the roots it changed, whether or not it succeeded, and
 * writes one trace line with its outcome.
 */
#include "fileops/installer_actions.h"

#include <cstdio>
#include <vector>

#include "core/sources/file_kinds.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "fileops/desktop_effects.h"
#include "fileops/explorer_menu.h"
#include "fileops/file_type_registration.h"
#include "fileops/registry_roots.h"
#include "platform/shell/desktop_registration.h"

namespace Quarlo::View {

namespace {

enum class InstallerAction { Associate, Dissociate, Uninstall, Unknown };

// The match is exact and case-sensitive, so any other text, an empty name included, gives Unknown.
InstallerAction ActionNamed(const std::string& name) {
  if (name == "associate") return InstallerAction::Associate;
  if (name == "dissociate") return InstallerAction::Dissociate;
  if (name == "uninstall") return InstallerAction::Uninstall;
  return InstallerAction::Unknown;
}

// The leading space separates the word from the trace text it is appended to.
std::string_view Outcome(bool ok) { return ok ? " ok" : " failed"; }

bool Associate(const std::string& program) {
  // Only the recommended extensions among the openable ones are registered, and their count goes
  // into the trace line.
  const std::vector<std::string> chosen = RecommendedAmong(OpenableExtensions());
  const bool ok = RegisterFileTypes(program, chosen, Text(TextId::ImageTypeName),
                                    Text(TextId::ArchiveTypeName), MachineRoots());
  // This runs even when RegisterFileTypes reported failure.
  NotifyAssociationsChanged(MachineRoots());
  Trace("installer associate " + std::to_string(chosen.size()) + std::string(Outcome(ok)));
  return ok;
}

bool Dissociate() {
  const bool ok = UnregisterAll(MachineRoots());
  NotifyAssociationsChanged(MachineRoots());
  Trace("installer dissociate" + std::string(Outcome(ok)));
  return ok;
}

// Every registration goes, the user's as well as the machine's, and so does the file manager's menu;
// each step runs even when an earlier one failed.
bool Uninstall(const std::string& program) {
  const bool machine = UnregisterAll(MachineRoots());
  const bool user = UnregisterAll(RegistrationRoots());
  const bool menu = SetExplorerMenu(program, ExplorerMenuFlags{}, std::string(), RegistrationRoots());
  NotifyAssociationsChanged(MachineRoots());
  NotifyAssociationsChanged(RegistrationRoots());
  const bool ok = machine && user && menu;
  Trace("installer uninstall" + std::string(Outcome(ok)));
  return ok;
}

}  // namespace

bool RunInstallerAction(const std::string& action) {
  const InstallerAction chosen = ActionNamed(action);
  if (chosen == InstallerAction::Unknown) {
    std::fprintf(stderr, "quarloview: unknown installer action '%s'\n", action.c_str());
    return false;
  }
  // The language is set only once the name is known to be valid, and before Associate reads the
  // two type names through Text.
  SetKoreanStrings(SystemLanguageIsKorean());
  const std::string program = Platform::RunningProgramPath();
  switch (chosen) {
    case InstallerAction::Associate:
      return Associate(program);
    case InstallerAction::Dissociate:
      return Dissociate();
    case InstallerAction::Uninstall:
      return Uninstall(program);
    // Unknown has already returned above, so this case only completes the switch.
    case InstallerAction::Unknown:
      break;
  }
  return false;
}

}  // namespace Quarlo::View
