#pragma once
// Which names may be reported as features, and the feature each command of the catalogue reports.
// Only names of this narrow shape are ever sent, so nothing a user typed or opened (a path, a file
// name) can reach a request through a feature.

#include <optional>
#include <string>
#include <string_view>

namespace Quarlo::Usage {

inline constexpr size_t kMaxFeatureNameBytes = 40;

// Whether name can be reported: 1 to kMaxFeatureNameBytes bytes of a to z, 0 to 9 and "_".
bool IsFeatureName(std::string_view name);

// A command name in lower case with an underscore before every upper-case letter but the first:
// "ZoomFit" gives "zoom_fit", "AlbumCopy1" gives "album_copy1".
std::string SnakeCaseOf(std::string_view commandName);

// The feature a command reports when it runs: its snake-case name, or nothing for the steps through
// the list (Next, Previous, First, Last, Forward10, Back10, NextFolder, PreviousFolder) and the zoom
// steps (ZoomIn, ZoomOut), which would drown every other use.
std::optional<std::string> ReportedFeatureOf(std::string_view commandName);

}  // namespace Quarlo::Usage
