/*
 * Keeps a bookmark per folder or archive in the settings so that reopening it can resume.
 * RememberPlace updates memory, LeavePlace also stores, and ResumeIndex finds the index again by
 * the bookmarked item's key.
 */
#include "app/reading_places.h"

#include <optional>
#include <utility>

#include "app/bookmarks.h"
#include "core/settings/settings.h"
#include "core/sources/picture_list.h"

namespace App {

using Quarlo::View::PictureList;
using Quarlo::View::Settings;

void RememberPlace(Settings& settings, const PictureList& list, size_t current) {
  if (!settings.resumeReading || current >= list.items.size()) return;
  // The newest place again is left as it is: the position is remembered on every refresh.
  const Quarlo::View::Bookmark* kept = settings.PlaceOf(list.location);
  // Skips rewriting when this list is already the newest place and still at the same item.
  if (kept && kept == &settings.places.front() && kept->item == Quarlo::View::KeyOf(list.items[current]))
    return;
  // When BookmarkOf yields nothing, no place is recorded.
  if (std::optional<Quarlo::View::Bookmark> place = BookmarkOf(list, current, FileTimeNow()))
    settings.RememberPlace(std::move(*place));
}

void LeavePlace(Settings& settings, const PictureList& list, size_t current) {
  if (!settings.resumeReading || list.items.empty()) return;
  RememberPlace(settings, list, current);
  // The store's result is dropped, so a failed save only loses this place.
  static_cast<void>(settings.SavePlaces());
}

std::optional<size_t> ResumeIndex(const Settings& settings, const PictureList& list,
                                  std::string_view openedPath) {
  // The opened path must equal the list's location exactly; a picture path inside the folder never
  // matches.
  if (!settings.resumeReading || openedPath != list.location) return std::nullopt;
  const Quarlo::View::Bookmark* place = settings.PlaceOf(list.location);
  if (!place) return std::nullopt;
  // Nothing when the remembered item is no longer in the list.
  return Quarlo::View::IndexOf(list, place->item);
}

}  // namespace App
