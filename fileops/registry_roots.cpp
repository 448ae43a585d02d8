/*
 * Builds the three RegistryRoots a registration can use. Test mode is on whenever the
 * environment's settings key is non-empty. In test mode the machine and settings-dialog
 * registrations move below that key in the user's hive and no desktop refresh happens. Outside
 * test mode the machine roots share one hive kept at a fixed system path.
 */
#include "fileops/registry_roots.h"

#include "platform/registry/hive.h"
#include "platform/shell/desktop_registration.h"

namespace Quarlo::View {

namespace {

constexpr const char* kMachineHive = "/var/lib/quarloview/registry.txt";
constexpr const char* kMachineApplications = "/usr/local/share/applications";

bool TestMode(const EnvSwitches& env) { return !env.settingsKey.empty(); }

std::string UserApplications() {
  const std::string data = Platform::UserDataHome();
  // With no user data folder the applications folder is empty, and that registration writes no
  // desktop entry.
  return data.empty() ? std::string() : data + "/applications";
}

RegistryRoots BelowSettingsKey(const EnvSwitches& env, const std::string& part) {
  RegistryRoots roots = UserRoots(env);
  roots.classes = env.settingsKey + "\\" + part + "\\Classes";
  roots.software = env.settingsKey + "\\" + part + "\\Software";
  return roots;
}

}  // namespace

std::string MachineHivePath() { return kMachineHive; }

RegistryRoots UserRoots(const EnvSwitches& env) {
  RegistryRoots roots;
  roots.hive = &Platform::UserHive();
  roots.classes = "Software\\Classes";
  roots.software = "Software";
  roots.applicationsFolder = UserApplications();
  roots.actionsDataHome = Platform::UserDataHome();
  roots.refreshDesktop = !TestMode(env);
  return roots;
}

RegistryRoots MachineRoots(const EnvSwitches& env) {
  if (TestMode(env)) {
    RegistryRoots roots = BelowSettingsKey(env, "Machine");
    const std::string data = Platform::UserDataHome();
    roots.applicationsFolder = data.empty() ? std::string() : data + "/quarloview/machine/applications";
    // In test mode the machine registration writes no per-user action files; its menu flags stay
    // in the hive.
    roots.actionsDataHome.clear();
    return roots;
  }
  // This is made once on the first call outside test mode, so every such MachineRoots result
  // points at the same hive.
  static Platform::Hive machineHive(kMachineHive);
  RegistryRoots roots;
  roots.hive = &machineHive;
  roots.classes = "Software\\Classes";
  roots.software = "Software";
  roots.applicationsFolder = kMachineApplications;
  roots.refreshDesktop = true;
  return roots;
}

RegistryRoots RegistrationRoots(const EnvSwitches& env) {
  return TestMode(env) ? BelowSettingsKey(env, "Registration") : UserRoots(env);
}

}  // namespace Quarlo::View
