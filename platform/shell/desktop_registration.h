#pragma once
// What registering the viewer's file types asks of the desktop beyond its own files: the MIME type the
// shared MIME database gives an extension, the program's own path, the desktop-entry cache, and the
// desktop's settings page for default applications.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quarlo::Platform {

// How long the desktop-entry cache tool may run before it is stopped; the registration does not
// depend on it, so a hung tool must not hang the installer or the settings dialog.
inline constexpr int kDesktopToolWaitMs = 10000;

// The MIME types the shared MIME database gives files named "*.<extension>" by their name, most weighty
// first: every type whose glob is that pattern in the user's and the system's globs2 files, since
// another program's MIME package may claim an extension under a name of its own (MComix calls CBZ files
// application/x-cbz) and a file manager then asks for that one; else GIO's sure guess; else none.
// Callers: the desktop entries of a registration and the file manager's action files.
std::vector<std::string> MimeTypesOfExtension(const std::string& extension);

// The types the globs2 text (lines "weight:type:pattern[:flags]") gives the pattern "*.<extension>",
// with their weights, in the text's order.
std::vector<std::pair<int, std::string>> GlobTypesOf(std::string_view globs2, std::string_view extension);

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
