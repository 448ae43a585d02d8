/*
 * Holds what the open book's ComicInfo asks for: its own reading direction and its marked pages.
 * Opened replaces both each time a list opens. RightToLeft weighs that direction against the
 * settings, and MarkedShape looks an index up in the sorted marks.
 */
#include "app/open_book.h"

#include <algorithm>

#include "core/settings/settings.h"
#include "core/sources/picture_list.h"

namespace App {

using Quarlo::View::ComicPage;
using Quarlo::View::PictureList;
using Quarlo::View::Settings;

// For example, with the setting on, following on and the book saying false, the result is false.
// With the book silent or following off, the result is the setting.
bool EffectiveRightToLeft(bool settingRightToLeft, bool followBooks, std::optional<bool> bookRightToLeft) {
  return followBooks && bookRightToLeft ? *bookRightToLeft : settingRightToLeft;
}

void OpenBook::Opened(const PictureList& list, bool sameBook) {
  const std::optional<bool> said =
      list.comicInfo ? Quarlo::View::BookRightToLeft(*list.comicInfo) : std::optional<bool>();
  // On a reload a direction the user flipped stays, as long as the book still states one.
  if (!sameBook || !said || !rightToLeft_) rightToLeft_ = said;
  marks_ = list.comicInfo ? list.comicInfo->pages : std::vector<ComicPage>();
  // The spreads ask for every page each time they are computed: a sorted table answers in log time even
  // for a book that marks every one of its pages.
  std::stable_sort(marks_.begin(), marks_.end(),
                   [](const ComicPage& a, const ComicPage& b) { return a.image < b.image; });
}

bool OpenBook::RightToLeft(const Settings& settings) const {
  return EffectiveRightToLeft(settings.rightToLeft, settings.followBookDirection, rightToLeft_);
}

void OpenBook::ToggleRightToLeft(Settings& settings) {
  if (settings.followBookDirection && rightToLeft_) rightToLeft_ = !*rightToLeft_;
  settings.rightToLeft = !settings.rightToLeft;
}

PageShape OpenBook::MarkedShape(const PictureList& list, size_t index) const {
  if (marks_.empty() || list.sortKey != Quarlo::View::SortKey::Name || list.descending)
    return PageShape::Plain;
  const auto found = std::lower_bound(marks_.begin(), marks_.end(), index,
                                      [](const ComicPage& page, size_t at) { return page.image < at; });
  // A mark found for a later picture means this index has no mark.
  if (found == marks_.end() || found->image != index) return PageShape::Plain;
  // A front cover outranks a double-page mark on the same picture.
  if (found->frontCover) return PageShape::Alone;
  return found->doublePage ? PageShape::Wide : PageShape::Plain;
}

}  // namespace App
