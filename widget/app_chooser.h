#pragma once
// The desktop's application chooser ("Open with"), as the portable toolkit sees it. The build compiles one
// backend file that defines RunAppChooser: the GTK one (GtkAppChooserDialog for the file's content type) for
// the program, a headless one for tests that records the request and answers as the test said.

#include <string>

#include "widget/links.h"

namespace Quarlo::Widget {

// Runs the chooser modally over owner for the file at path and starts the chosen program with the file.
// False when the user cancelled or the program could not be started.
bool RunAppChooser(NativeHandle owner, const std::string& path);

}  // namespace Quarlo::Widget
