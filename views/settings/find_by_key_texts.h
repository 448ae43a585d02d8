#pragma once
// The two texts of the shortcut editor's "find by key" box, which the string table does not hold yet:
// its placeholder and accessible name, and the status when no command holds the chord ({0} is the chord's
// text). Both languages live here until the string table takes them.

#include <string>

namespace App::SettingsText {

std::string FindByKey();
std::string NoCommandUses(const std::string& chordText);

}  // namespace App::SettingsText
