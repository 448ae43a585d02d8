#pragma once
// The headless recent files: they record the paths the program adds instead of telling a desktop.

#include <string>
#include <vector>

#include "widget/recent_files.h"

namespace Quarlo::Widget::Testing {

// The paths added since the last reset, oldest first.
const std::vector<std::string>& AddedRecentFiles();
void ResetRecentFiles();

}  // namespace Quarlo::Widget::Testing
