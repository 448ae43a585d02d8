/*
 * Checks how catalogue command names become reported feature names. ReportedFeatureOf maps a
 * CamelCase command to its snake_case form or to nothing, SnakeCaseOf does the conversion, and
 * IsFeatureName is the filter each reported name must pass. The first test walks the whole
 * numbered command list and compares the reported names in order, so the paging and zoom-step
 * commands must yield no feature while every other command yields one.
 */
#include "usage/feature_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Quarlo::Usage;

// The catalogue's command names in their numbered order.
const std::vector<std::string> kCommandNames = {
    "Open",         "OpenFolder",  "Reload",         "Rename",         "Delete",       "DeletePermanently",
    "CopyImage",    "CopyPath",    "ShowInFolder",   "OpenWith",       "Convert",      "SetWallpaper",
    "Properties",   "AlbumCopy1",  "AlbumCopy2",     "AlbumCopy3",     "AlbumCopy4",   "CloseFile",
    "Exit",         "Next",        "Previous",       "First",          "Last",         "Forward10",
    "Back10",       "NextFolder",  "PreviousFolder", "GoTo",           "ShowList",     "Fullscreen",
    "Slideshow",    "ZoomFit",     "ZoomOriginal",   "FitWidth",       "FitHeight",    "FitFill",
    "ZoomIn",       "ZoomOut",     "ZoomLock",       "SinglePage",     "TwoPages",     "Webtoon",
    "RightToLeft",  "RotateRight", "RotateLeft",     "FlipHorizontal", "FlipVertical", "ShowInfo",
    "AlwaysOnTop",  "PinBars",     "PlayPause",      "BookmarkAdd",    "Bookmarks",    "Settings",
    "ShortcutList", "About"};

// Next, Previous, First, Last, Forward10, Back10, NextFolder, PreviousFolder, ZoomIn and ZoomOut
// must give no feature, so 56 commands leave 46 expected names. GoTo is not one of these and still
// reports go_to.
TEST(ReportedFeatureOf, EveryCommandButPagingAndZoomStepsReportsItsSnakeCaseName) {
  std::vector<std::string> reported;
  for (const std::string& command : kCommandNames) {
    if (const std::optional<std::string> feature = ReportedFeatureOf(command)) {
      // Every name ReportedFeatureOf returns must also pass IsFeatureName, so the two functions
      // cannot disagree; the streamed name shows which one failed.
      EXPECT_TRUE(IsFeatureName(*feature)) << *feature;
      reported.push_back(*feature);
    }
  }
  const std::vector<std::string> expected = {
      "open",          "open_folder", "reload",         "rename",       "delete",      "delete_permanently",
      "copy_image",    "copy_path",   "show_in_folder", "open_with",    "convert",     "set_wallpaper",
      "properties",    "album_copy1", "album_copy2",    "album_copy3",  "album_copy4", "close_file",
      "exit",          "go_to",       "show_list",      "fullscreen",   "slideshow",   "zoom_fit",
      "zoom_original", "fit_width",   "fit_height",     "fit_fill",     "zoom_lock",   "single_page",
      "two_pages",     "webtoon",     "right_to_left",  "rotate_right", "rotate_left", "flip_horizontal",
      "flip_vertical", "show_info",   "always_on_top",  "pin_bars",     "play_pause",  "bookmark_add",
      "bookmarks",     "settings",    "shortcut_list",  "about"};
  // Comparing whole vectors checks order as well as content, so feature names must come out in the
  // same order as the commands they come from.
  EXPECT_EQ(reported, expected);
}

// Digits are not upper case, so they join the word before them: AlbumCopy1 becomes album_copy1 and
// Forward10 becomes forward10. A leading capital gets no underscore, an all-lower name and the
// empty string pass through unchanged, and each capital in ABC gets its own separator, giving
// a_b_c.
TEST(SnakeCaseOf, PutsAnUnderscoreBeforeEveryUpperCaseLetterButTheFirst) {
  const struct {
    const char* command;
    const char* feature;
  } cases[] = {{"ZoomFit", "zoom_fit"},
               {"DeletePermanently", "delete_permanently"},
               {"AlbumCopy1", "album_copy1"},
               {"Forward10", "forward10"},
               {"GoTo", "go_to"},
               {"open", "open"},
               {"", ""},
               {"ABC", "a_b_c"}};
  for (const auto& c : cases) EXPECT_EQ(SnakeCaseOf(c.command), c.feature) << c.command;
}

// The cases bound the rule. 40 characters pass and 41 do not, and the empty name fails. An
// upper-case letter, hyphen, space, dot, slash, tab or non-ASCII letter each make a name fail,
// while underscores and digits are allowed.
TEST(IsFeatureName, AcceptsOnlyShortLowerCaseNames) {
  const struct {
    std::string name;
    bool accepted;
  } cases[] = {
      {"right_to_left", true},
      {"album_copy1", true},
      {std::string(40, 'a'), true},
      {std::string(41, 'a'), false},
      {"", false},
      {"Zoom_fit", false},
      {"zoom-fit", false},
      {"zoom fit", false},
      {"photo.jpg", false},
      {"/home/user/pictures", false},
      {"a\tb", false},
      {"한국어", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsFeatureName(c.name), c.accepted) << c.name;
}

}  // namespace
