#pragma once
// Showing a folder in the desktop's file manager.

#include <string>

namespace Quarlo::Platform {

// Opens folder with the desktop's handler for folders (xdg-open), without waiting for it. False when
// the handler could not be started.
bool OpenFolderInFileManager(const std::string& folder);

}  // namespace Quarlo::Platform
