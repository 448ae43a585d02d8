#pragma once
// What the open book asks of the viewer through its ComicInfo.xml: its own reading direction, which stands
// in for the RightToLeft setting while FollowBookDirection is on, and the pages it marks to stand alone in
// a spread (its front cover, its double pages). A folder, or an archive without ComicInfo.xml, is a book
// that asks nothing. Nothing is ever written back to the book or to the RightToLeft setting on its behalf.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/sources/comic_info.h"
#include "views/page_layout.h"

namespace Quarlo::View {
struct PictureList;
struct Settings;
}  // namespace Quarlo::View

namespace App {

// The direction that applies: the book's own when it says one and followBooks lets it, else the setting.
bool EffectiveRightToLeft(bool settingRightToLeft, bool followBooks, std::optional<bool> bookRightToLeft);

class OpenBook {
 public:
  // Called by the window each time a list becomes the open one, and with the empty list when it closes.
  // sameBook: the same source read again (Reload), which keeps the direction the user chose for it.
  void Opened(const Quarlo::View::PictureList& list, bool sameBook);

  // Read by everything that follows the reading direction (spread order, arrow keys, side arrows and
  // clicks, the chrome's check mark) each time it needs it.
  bool RightToLeft(const Quarlo::View::Settings& settings) const;

  // The RightToLeft command. The user who presses it expects what is on screen to flip: it flips the
  // setting, which every book without a direction of its own follows, and, while this book's own
  // direction applies, that one too for as long as the book stays open.
  void ToggleRightToLeft(Quarlo::View::Settings& settings);

  // Read by the pages' spread computation: the book's mark of the picture at index of list. Its marks count
  // pages in name order, so they apply only while the list is in that order (a list sorted otherwise has
  // its pages elsewhere); Plain without a mark.
  PageShape MarkedShape(const Quarlo::View::PictureList& list, size_t index) const;

 private:
  std::optional<bool> rightToLeft_;             // the book's own direction, as the user may have flipped it
  std::vector<Quarlo::View::ComicPage> marks_;  // the marked pages, sorted by picture index
};

}  // namespace App
