#pragma once
// The bookmark dialog: every bookmark as a row with its picture's name, its folder or archive and when it
// was added, a button that opens it and one that deletes it; and "Delete all".

#include <optional>
#include <string>
#include <vector>

#include "core/settings/settings.h"
#include "widget/links.h"

namespace App {

// Shows the dialog modally over owner. Its deletions are made in bookmarks at once; the result is the
// bookmark chosen with "Open" (its folder or archive exists), or nothing when the dialog was closed any
// other way. addChord: the display text of BookmarkAdd's first chord, which the hint of the empty list
// names; empty when the command has none (the hint then points to the right-click menu).
std::optional<Quarlo::View::Bookmark> ShowBookmarksDialog(Quarlo::Widget::NativeHandle owner,
                                                          std::vector<Quarlo::View::Bookmark>& bookmarks,
                                                          const std::string& addChord);

}  // namespace App
