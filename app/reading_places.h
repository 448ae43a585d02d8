#pragma once
// Where folders and archives were left, so that opening one again shows the picture that was shown when it
// was left (the ResumeReading setting). The places live in the settings record beside the recent list,
// bounded like it: the window keeps the open list's place current in memory as the position moves, and
// stores the places when it leaves a list (another source opens, the list closes) and with the rest of the
// settings when it closes, never on every page turn.
//
// A path that names a picture, a bookmark and Reload still open at their own picture: only a folder or an
// archive opened by itself resumes.

#include <cstddef>
#include <optional>
#include <string_view>

namespace Quarlo::View {
struct PictureList;
struct Settings;
}  // namespace Quarlo::View

namespace App {

// Called by the window each time it brings the chrome in line with the position, and when it closes: the
// shown picture becomes the list's place, in memory. Nothing with ResumeReading off or no list open.
void RememberPlace(Quarlo::View::Settings& settings, const Quarlo::View::PictureList& list, size_t current);

// Called by the window when it leaves the open list for another source or for none: the place is remembered
// and the places are stored at once (a failure to store loses only this place, without a word).
void LeavePlace(Quarlo::View::Settings& settings, const Quarlo::View::PictureList& list, size_t current);

// Called by the window when a list opened for openedPath with no start picture of its own: the index of the
// picture the list was left at, when openedPath names the folder or the archive itself. Nothing with
// ResumeReading off, for a path that names a picture, for a list never left, or when the picture it was
// left at is gone (the list then starts at its first picture as usual).
std::optional<size_t> ResumeIndex(const Quarlo::View::Settings& settings,
                                  const Quarlo::View::PictureList& list, std::string_view openedPath);

}  // namespace App
