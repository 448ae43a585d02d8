#pragma once
// The string ids the settings dialog and the shortcut editor show, gathered in one place so that the
// numbers are named once, and the two texts of the "find by key" box, which the string table does not
// hold yet.

#include <string>

namespace App::SettingsText {

inline constexpr int kCancel = 96;
inline constexpr int kOk = 97;
inline constexpr int kAlbumFolder = 107;        // "Album folder {0}"
inline constexpr int kChooseAlbumFolder = 110;  // "Choose the folder for album folder {0}"
inline constexpr int kNone = 127;
inline constexpr int kMouseWheelZoomNote = 130;
inline constexpr int kMouseButtonsNote = 132;
inline constexpr int kBrowse = 162;
inline constexpr int kTitle = 178;
inline constexpr int kFirstPageTitle = 179;  // the eight page titles follow in page order

inline constexpr int kLanguage = 187;
inline constexpr int kSameAsSystem = 188;
inline constexpr int kKorean = 189;
inline constexpr int kEnglish = 190;
inline constexpr int kTheme = 191;
inline constexpr int kLight = 192;
inline constexpr int kDark = 193;
inline constexpr int kSingleWindow = 194;
inline constexpr int kConfirmDelete = 195;
inline constexpr int kEscCloses = 196;
inline constexpr int kEscClosesNote = 197;
inline constexpr int kEndAction = 198;
inline constexpr int kEndStop = 199;  // the four end actions follow

inline constexpr int kFitMode = 203;
inline constexpr int kFirstFitMode = 204;  // the five fit modes follow
inline constexpr int kZoomLock = 209;
inline constexpr int kSmoothScaling = 210;
inline constexpr int kSmoothScalingNote = 211;
inline constexpr int kApplyOrientation = 212;
inline constexpr int kColorManage = 213;
inline constexpr int kCheckerboard = 214;
inline constexpr int kBackground = 215;
inline constexpr int kFirstBackground = 216;   // theme colour, black, grey, white
inline constexpr int kCustomBackground = 220;  // "Custom color (#{0})"
inline constexpr int kPinBars = 221;
inline constexpr int kPinBarsNote = 222;
inline constexpr int kSideArrows = 223;
inline constexpr int kNotices = 224;

inline constexpr int kLayout = 225;
inline constexpr int kFirstLayout = 226;  // the three layouts follow
inline constexpr int kRightToLeft = 229;
inline constexpr int kCoverAlone = 230;
inline constexpr int kWideAlone = 231;
inline constexpr int kPageGap = 232;
inline constexpr int kTwoPagesNote = 233;

inline constexpr int kWheel = 234;
inline constexpr int kFirstWheel = 235;  // the three wheel actions follow
inline constexpr int kDoubleClick = 238;
inline constexpr int kFirstDoubleClick = 239;  // the three double-click actions follow
inline constexpr int kClickSides = 242;

inline constexpr int kSlideSeconds = 243;
inline constexpr int kSlideLoop = 244;
inline constexpr int kSlideRandom = 245;
inline constexpr int kSlideFullscreen = 246;

inline constexpr int kAlbumsHelp = 247;
inline constexpr int kClear = 248;
inline constexpr int kNotChosen = 249;
inline constexpr int kAlbumMove = 250;

inline constexpr int kShortcutsHelp = 251;
inline constexpr int kFindCommand = 252;
inline constexpr int kDefault = 253;
inline constexpr int kResetAll = 254;
inline constexpr int kChordTaken = 255;  // "{0} was taken from ‘{1}’ and given to this command."

inline constexpr int kFileTypesHelp = 257;
inline constexpr int kFileTypesHeading = 258;
inline constexpr int kSelectAll = 259;
inline constexpr int kClearAll = 260;
inline constexpr int kRecommended = 261;
inline constexpr int kOpenDefaultApps = 262;
inline constexpr int kMenuHeading = 263;
inline constexpr int kMenuNote = 264;
inline constexpr int kMenuImages = 265;
inline constexpr int kMenuArchives = 266;
inline constexpr int kMenuFolders = 267;
inline constexpr int kMenuShiftOnly = 268;
inline constexpr int kMenuVerb = 269;
inline constexpr int kImageTypeName = 270;
inline constexpr int kArchiveTypeName = 271;
inline constexpr int kFileTypesFailed = 272;
inline constexpr int kMenuFailed = 273;

// The "find by key" box of the shortcut editor: its placeholder and accessible name, and the status when no
// command holds the chord ({0} is the chord's text). Both languages live here until the string table
// takes them.
std::string FindByKey();
std::string NoCommandUses(const std::string& chordText);

}  // namespace App::SettingsText
