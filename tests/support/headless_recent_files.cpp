/*
 * Records each path the program adds to the recent files in one process-wide list, oldest first,
 * which tests read and clear.
 */
#include "support/headless_recent_files.h"

namespace Quarlo::Widget {
namespace {

std::vector<std::string>& Added() {
  static std::vector<std::string> added;
  return added;
}

}  // namespace

void AddToRecentFiles(const std::string& path) { Added().push_back(path); }

namespace Testing {

const std::vector<std::string>& AddedRecentFiles() { return Added(); }
void ResetRecentFiles() { Added().clear(); }

}  // namespace Testing
}  // namespace Quarlo::Widget
