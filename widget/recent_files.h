#pragma once
// The desktop's list of recently used files, which file choosers and file managers offer. The build
// compiles one backend file that defines AddToRecentFiles: the GTK one (GtkRecentManager, the shared
// recently-used.xbel) for the program, a headless one for tests that records the paths.

#include <string>

namespace Quarlo::Widget {

// The user-interface thread, when the program has opened a file or folder (an absolute path, native bytes):
// adds it to the desktop's recent files, unless the desktop's switch for them is off. Best effort: a path the
// desktop cannot take is left out silently.
void AddToRecentFiles(const std::string& path);

}  // namespace Quarlo::Widget
