#pragma once
// What an accepted settings dialog changed, and the order in which the window applies it: a pure
// comparison of the record before and after, so the window's reaction can be tested without a window.

#include <vector>

#include "core/settings/settings.h"

namespace App {

struct SettingsChanges {
  bool decodeOptions = false;    // ApplyOrientation or ColorManage: pictures must be decoded again
  bool fitMode = false;          // FitMode
  bool pageMode = false;         // PageMode
  bool spreadOptions = false;    // CoverAlone, WideAlone, RightToLeft, FollowBookDirection or PageGap
  bool languageOrTheme = false;  // Language or Theme: the window is rebuilt
  bool operator==(const SettingsChanges&) const = default;
};

SettingsChanges Diff(const Quarlo::View::Settings& before, const Quarlo::View::Settings& after);

// What the window does after an accepted dialog, in the order it does it.
enum class SettingsStep {
  ReloadPicture,    // new decode options to the cache, then the current picture again (with a list open)
  ApplyFitMode,     // as the fit commands do, notice included
  SwitchLayout,     // as the layout commands do, without a notice; leaving webtoon keeps the strip's picture
  ReshowSpread,     // two-page layout with a list open: the spread again, the zoom kept
  RebuildWindow,    // language or theme: the settings-changed hook rebuilds the frame
  ApplyAppearance,  // views, tool bar and bars take the settings; the bars show and the hide timer restarts
};

// The steps for a change from before to after. ReshowSpread is listed only when the layout stays two
// pages; whether a list is open is the window's to check.
std::vector<SettingsStep> StepsFor(const Quarlo::View::Settings& before, const Quarlo::View::Settings& after);

}  // namespace App
