#pragma once
// What registering the viewer's file types asks of the desktop beyond its own files: the MIME type the
// shared MIME database gives an extension, the program's own path, the desktop-entry cache, and the
// desktop's settings page for default applications.

#include <string>

namespace Quarlo::Platform {

// How long the desktop-entry cache tool may run before it is stopped; the registration does not
// depend on it, so a hung tool must not hang the installer or the settings dialog.
inline constexpr int kDesktopToolWaitMs = 10000;

// The MIME type the shared MIME database gives a file named "x.<extension>" by its name alone, or
// empty when the database has no type for it (it would only say "application/octet-stream").
// Callers: the desktop entries of a registration and the file manager's action files.
std::string MimeTypeOfExtension(const std::string& extension);

// The absolute path of the running program, as the desktop entries start it; empty when the system
// does not say.
std::string RunningProgramPath();

// $XDG_DATA_HOME, or ~/.local/share when that is unset or not absolute; read at each call (tests
// change it) and empty when neither is known.
std::string UserDataHome();

// Runs update-desktop-database on folder when the tool is installed, waiting at most
// kDesktopToolWaitMs. Callers: registrations outside test mode, after writing or removing an entry.
void RefreshDesktopDatabase(const std::string& folder);

// Starts the desktop's settings page for default applications (GNOME, KDE Plasma, Xfce, Cinnamon,
// MATE), the desktop named by XDG_CURRENT_DESKTOP first, without waiting. False when none is installed
// or none could be started.
bool OpenDefaultApplicationsSettings();

}  // namespace Quarlo::Platform
