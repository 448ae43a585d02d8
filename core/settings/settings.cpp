/*
 * Stores Settings in the hive. kFields pairs each value name with a Settings member and a kind.
 * Load visits every entry with FieldReader; Save visits them with FieldWriter inside one HiveBatch
 * and then replaces the Keys subkey; SavePlaces rewrites only the places value. Bookmarks are
 * stored as TAB-separated text through FormatBookmark and ParseBookmark. On load a missing or
 * unreadable value keeps its default; on save every write is attempted, and a refused value is
 * reported only after the batch commits.
 */
#include "core/settings/settings.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <variant>

#include "core/text/decimal_text.h"
#include "platform/registry/hive.h"

namespace Quarlo::View {

namespace {

using Platform::HiveBatch;
using Platform::HiveKey;
using Platform::HiveStatus;
using Platform::HiveStrings;

constexpr std::string_view kKeysSubkey = "Keys";
constexpr std::string_view kPlacesValue = "ReadingPlaces";
// With low 0 this bound accepts every dword, which is how the window position and size fields take
// negative numbers.
constexpr uint32_t kAnyDword = std::numeric_limits<uint32_t>::max();

// A 32-bit integer field and the stored values it accepts, compared unsigned, so that a stored
// negative number fails every range that does not span all 32 bits.
struct Number {
  int Settings::*field;
  uint32_t low = 0;
  uint32_t high = kAnyDword;
};
// A field holding one of a few choices, stored as the number of its value; the numbers from 0 to
// that of the last value are accepted.
template <typename Choice>
struct OneOf {
  Choice Settings::*field;
  // The highest accepted value; a new enumerator added at the end of its enum needs this raised,
  // or a stored value of it reads back as the default.
  Choice last;
};
// Spelled out for compilers without deduction for aggregates (clang before 17, which the fuzz build uses).
template <typename Choice>
OneOf(Choice Settings::*, Choice) -> OneOf<Choice>;
struct Flag {
  bool Settings::*field;
};
struct Text {
  std::string Settings::*field;
};
struct Album {
  // Index into settings.albums; the table uses 0 to 3.
  size_t index;
};
struct RecentList {};
// A list of bookmarks (the bookmarks, the places) and how many are read.
struct BookmarkList {
  std::vector<Bookmark> Settings::*field;
  // Only entries that parse count towards the cap.
  size_t cap;
};

struct Field {
  const char* name;
  // std::visit on this variant picks the FieldReader or FieldWriter overload for the field's kind.
  std::variant<Number, Flag, Text, Album, RecentList, BookmarkList, OneOf<LanguageChoice>, OneOf<ThemeChoice>,
               OneOf<EndAction>, OneOf<FitMode>, OneOf<PageMode>, OneOf<BackgroundKind>, OneOf<WheelAction>,
               OneOf<DoubleClickAction>, OneOf<ConvertFormat>, OneOf<ConvertResize>>
      target;
};

// Every stored value, in the order they are read and written. The chords live in the "Keys"
// subkey and are handled on their own.
const Field kFields[] = {
    {"Language", OneOf{&Settings::language, LanguageChoice::English}},
    {"Theme", OneOf{&Settings::theme, ThemeChoice::Dark}},
    {"SingleWindow", Flag{&Settings::singleWindow}},
    {"ConfirmDelete", Flag{&Settings::confirmDelete}},
    {"EscCloses", Flag{&Settings::escCloses}},
    {"ResumeReading", Flag{&Settings::resumeReading}},
    {"EndAction", OneOf{&Settings::endAction, EndAction::Ask}},
    {"Recent", RecentList{}},
    {"FitMode", OneOf{&Settings::fitMode, FitMode::ActualSize}},
    {"PageMode", OneOf{&Settings::pageMode, PageMode::Webtoon}},
    {"RightToLeft", Flag{&Settings::rightToLeft}},
    {"FollowBookDirection", Flag{&Settings::followBookDirection}},
    {"CoverAlone", Flag{&Settings::coverAlone}},
    {"WideAlone", Flag{&Settings::wideAlone}},
    {"PageGap", Number{&Settings::pageGap, 0, 200}},
    {"ZoomLock", Flag{&Settings::zoomLock}},
    {"SmoothScaling", Flag{&Settings::smoothScaling}},
    {"ApplyOrientation", Flag{&Settings::applyOrientation}},
    {"ColorManage", Flag{&Settings::colorManage}},
    {"Background", OneOf{&Settings::background, BackgroundKind::Custom}},
    {"CustomBackground", Number{&Settings::customBackground, 0, 0xFFFFFF}},
    {"Checkerboard", Flag{&Settings::checkerboard}},
    {"PinBars", Flag{&Settings::pinBars}},
    {"SideArrows", Flag{&Settings::sideArrows}},
    {"Notices", Flag{&Settings::notices}},
    {"AlwaysOnTop", Flag{&Settings::alwaysOnTop}},
    {"Wheel", OneOf{&Settings::wheel, WheelAction::Scroll}},
    {"DoubleClick", OneOf{&Settings::doubleClick, DoubleClickAction::Nothing}},
    {"ClickSides", Flag{&Settings::clickSides}},
    {"SlideSeconds", Number{&Settings::slideSeconds, 1, 3600}},
    {"SlideLoop", Flag{&Settings::slideLoop}},
    {"SlideRandom", Flag{&Settings::slideRandom}},
    {"SlideFullscreen", Flag{&Settings::slideFullscreen}},
    {"Album1", Album{0}},
    {"Album2", Album{1}},
    {"Album3", Album{2}},
    {"Album4", Album{3}},
    {"AlbumMove", Flag{&Settings::albumMove}},
    {"ConvertFormat", OneOf{&Settings::convertFormat, ConvertFormat::Gif}},
    {"ConvertQuality", Number{&Settings::convertQuality, 1, 100}},
    {"ConvertLossless", Flag{&Settings::convertLossless}},
    {"ConvertResize", OneOf{&Settings::convertResize, ConvertResize::FitInBox}},
    {"ConvertLongEdge", Number{&Settings::convertLongEdge, 1, 65535}},
    {"ConvertPercent", Number{&Settings::convertPercent, 1, 1000}},
    {"ConvertBoxWidth", Number{&Settings::convertBoxWidth, 1, 65535}},
    {"ConvertBoxHeight", Number{&Settings::convertBoxHeight, 1, 65535}},
    {"ConvertEnlarge", Flag{&Settings::convertEnlarge}},
    {"ConvertFolder", Text{&Settings::convertFolder}},
    {"ConvertOverwrite", Flag{&Settings::convertOverwrite}},
    {"ConvertRemoveLocation", Flag{&Settings::convertRemoveLocation}},
    {"Bookmarks", BookmarkList{&Settings::bookmarks, kMaxBookmarks}},
    {kPlacesValue.data(), BookmarkList{&Settings::places, kMaxRecent}},
    {"HasWindow", Flag{&Settings::hasWindow}},
    {"WindowX", Number{&Settings::windowX}},
    {"WindowY", Number{&Settings::windowY}},
    {"WindowWidth", Number{&Settings::windowWidth}},
    {"WindowHeight", Number{&Settings::windowHeight}},
    {"WindowMaximized", Flag{&Settings::windowMaximized}},
};

// Reads one field; a missing value, another type or a value out of range leaves the default.
struct FieldReader {
  const HiveKey& key;
  const char* name;
  Settings& settings;

  void operator()(const Number& number) const {
    // The dword is cast back to int, undoing the writer's cast: a window X of -10 is stored as
    // 4294967286 and reads back as -10.
    if (auto read = ReadNumber(number.low, number.high)) settings.*number.field = static_cast<int>(*read);
  }
  template <typename Choice>
  void operator()(const OneOf<Choice>& choice) const {
    // Theme, for example, accepts 0 to 2; a stored 3 keeps the default.
    if (auto read = ReadNumber(0, static_cast<uint32_t>(choice.last)))
      settings.*choice.field = static_cast<Choice>(*read);
  }
  void operator()(const Flag& flag) const {
    // Any non-zero dword reads as true.
    if (auto read = key.GetDword(name); read.Ok()) settings.*flag.field = read.value != 0;
  }
  void operator()(const Text& text) const {
    if (auto read = key.GetString(name); read.Ok()) settings.*text.field = std::move(read.value);
  }
  void operator()(const Album& album) const {
    if (auto read = key.GetString(name); read.Ok()) settings.albums[album.index] = std::move(read.value);
  }
  void operator()(RecentList) const {
    auto read = key.GetStrings(name);
    if (!read.Ok()) return;
    // A longer stored list keeps its first kMaxRecent paths.
    if (read.value.size() > kMaxRecent) read.value.resize(kMaxRecent);
    settings.recent = std::move(read.value);
  }
  void operator()(const BookmarkList& list) const {
    auto read = key.GetStrings(name);
    if (!read.Ok()) return;
    std::vector<Bookmark>& target = settings.*list.field;
    for (const std::string& entry : read.value) {
      // The cap is checked before parsing, so reading stops once cap bookmarks are kept, and
      // damaged entries are skipped without using a place.
      if (target.size() >= list.cap) break;
      if (std::optional<Bookmark> bookmark = ParseBookmark(entry)) target.push_back(std::move(*bookmark));
    }
  }

  std::optional<uint32_t> ReadNumber(uint32_t low, uint32_t high) const {
    auto read = key.GetDword(name);
    if (!read.Ok() || read.value < low || read.value > high) return std::nullopt;
    return read.value;
  }
};

// Writes one field; true when the write succeeded. Deleting an empty list's value always counts as
// success, since a value that is already gone changes nothing.
struct FieldWriter {
  const HiveKey& key;
  const char* name;
  const Settings& settings;

  bool operator()(const Number& number) const {
    return WriteNumber(static_cast<uint32_t>(settings.*number.field));
  }
  template <typename Choice>
  bool operator()(const OneOf<Choice>& choice) const {
    return WriteNumber(static_cast<uint32_t>(settings.*choice.field));
  }
  bool operator()(const Flag& flag) const { return WriteNumber(settings.*flag.field ? 1u : 0u); }
  bool operator()(const Text& text) const { return key.Set(name, settings.*text.field) == HiveStatus::Ok; }
  bool operator()(const Album& album) const {
    return key.Set(name, settings.albums[album.index]) == HiveStatus::Ok;
  }
  bool operator()(RecentList) const {
    HiveStrings entries;
    std::copy_if(settings.recent.begin(), settings.recent.end(), std::back_inserter(entries),
                 [](const std::string& path) { return !path.empty(); });
    return WriteList(std::move(entries));
  }
  bool operator()(const BookmarkList& list) const {
    HiveStrings entries;
    for (const Bookmark& bookmark : settings.*list.field) entries.push_back(FormatBookmark(bookmark));
    return WriteList(std::move(entries));
  }

  bool WriteNumber(uint32_t value) const { return key.Set(name, value) == HiveStatus::Ok; }
  bool WriteList(HiveStrings entries) const {
    if (entries.empty()) {
      // An empty list leaves no value behind rather than an empty one, so on the next load the
      // field keeps its default.
      key.DeleteValue(name);
      return true;
    }
    return key.Set(name, std::move(entries)) == HiveStatus::Ok;
  }
};

// Chords are read only when the Keys subkey and its value names can be read; otherwise
// settings.keys stays as it is.
void ReadKeys(const HiveKey& key, Settings& settings) {
  auto keys = key.Open(kKeysSubkey);
  if (!keys.Ok()) return;
  auto names = keys.value.ValueNames();
  if (!names.Ok()) return;
  for (const std::string& name : names.value) {
    // Every string value of the subkey becomes a chord under its own name; values of another type
    // are skipped.
    if (auto text = keys.value.GetString(name); text.Ok()) settings.keys[name] = std::move(text.value);
  }
}

bool WriteKeys(const HiveKey& key, const Settings& settings) {
  // The subkey is deleted first so that chords removed from the map do not survive; an empty map
  // leaves no subkey at all.
  key.DeleteTree(kKeysSubkey);
  if (settings.keys.empty()) return true;
  auto keys = key.Create(kKeysSubkey);
  if (!keys.Ok()) return false;
  bool ok = true;
  // The write is on the left of &&, so every chord is still written after one fails, and ok stays
  // false once any write fails.
  for (const auto& [name, text] : settings.keys) ok = keys.value.Set(name, text) == HiveStatus::Ok && ok;
  return ok;
}

// A stored bookmark cut after its location: the location, and the item, a TAB and added.
struct StoredParts {
  std::string_view location, rest;
};

// The location ends at the first TAB, or, in the form that opens with a TAB, is as long as the decimal
// number before the next TAB says and is followed by a TAB. Nothing for a damaged entry.
std::optional<StoredParts> SplitLocation(std::string_view text) {
  // Plain form: "/books\tpage.png\t12" gives location "/books" and rest "page.png\t12".
  if (!text.starts_with('\t')) {
    const size_t tab = text.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    return StoredParts{text.substr(0, tab), text.substr(tab + 1)};
  }
  // Length form, used for locations that hold a TAB: "\t4\ta\tbc\tpage.png\t12" leaves
  // "4\ta\tbc\t..." here, reads 4, and cuts the location "a\tbc".
  text.remove_prefix(1);
  size_t length = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  const size_t digits = size_t(end - text.data());
  // digits < size guarantees text[digits] exists; no digits, a number too large for size_t, or no
  // TAB after the number counts as damage.
  if (error != std::errc() || digits == 0 || digits >= text.size() || text[digits] != '\t')
    return std::nullopt;
  text.remove_prefix(digits + 1);
  // The location must end inside the text and be followed by the TAB that starts the rest.
  if (length >= text.size() || text[length] != '\t') return std::nullopt;
  return StoredParts{text.substr(0, length), text.substr(length + 1)};
}

// Writes fields below keyPath (created when missing), and the chords withKeys, in one change of the hive.
SaveStatus WriteFields(Platform::Hive& hive, const std::string& keyPath, const Settings& settings,
                       std::span<const Field> fields, bool withKeys) {
  HiveBatch batch(hive);
  auto key = hive.Root().Create(keyPath);
  if (!key.Ok()) return {key.status};
  bool written = true;
  for (const Field& field : fields) {
    // As in WriteKeys, the write comes first, so a failed field does not stop the ones after it.
    written = std::visit(FieldWriter{key.value, field.name, settings}, field.target) && written;
  }
  if (withKeys) written = WriteKeys(key.value, settings) && written;
  const HiveStatus committed = batch.Commit();
  // A failed commit is reported as such and takes precedence over fields refused earlier.
  if (committed != HiveStatus::Ok) return {committed};
  // A value the store refused (a name or text it cannot hold) while the rest was written.
  return {written ? HiveStatus::Ok : HiveStatus::InvalidParameter};
}

}  // namespace

std::string FormatBookmark(const Bookmark& bookmark) {
  // added goes after the last TAB, so the item may itself contain TABs.
  const std::string rest = bookmark.item + '\t' + std::to_string(bookmark.added);
  // A location without a TAB is written plainly and so never starts with a TAB, which is how
  // SplitLocation tells the two forms apart; {"a\tbc", "p", 12} becomes "\t4\ta\tbc\tp\t12".
  if (bookmark.location.find('\t') == std::string::npos) return bookmark.location + '\t' + rest;
  return '\t' + std::to_string(bookmark.location.size()) + '\t' + bookmark.location + '\t' + rest;
}

std::optional<Bookmark> ParseBookmark(std::string_view text) {
  const std::optional<StoredParts> parts = SplitLocation(text);
  // An empty location is rejected, whichever form it was read from.
  if (!parts || parts->location.empty()) return std::nullopt;
  const size_t last = parts->rest.rfind('\t');
  if (last == std::string_view::npos) return std::nullopt;
  return Bookmark{std::string(parts->location), std::string(parts->rest.substr(0, last)),
                  ReadDecimal(parts->rest.substr(last + 1))};
}

Settings Settings::Load(Platform::Hive& hive, const std::string& keyPath) {
  Settings settings;
  auto key = hive.Root().Open(keyPath);
  // Without the key every field keeps its default, chords included.
  if (!key.Ok()) return settings;
  for (const Field& field : kFields) std::visit(FieldReader{key.value, field.name, settings}, field.target);
  ReadKeys(key.value, settings);
  return settings;
}

Settings Settings::Load(const std::string& keyPath) { return Load(Platform::UserHive(), keyPath); }

SaveStatus Settings::Save(Platform::Hive& hive, const std::string& keyPath) const {
  return WriteFields(hive, keyPath, *this, kFields, true);
}

SaveStatus Settings::Save(const std::string& keyPath) const { return Save(Platform::UserHive(), keyPath); }

SaveStatus Settings::SavePlaces(Platform::Hive& hive, const std::string& keyPath) const {
  // The places entry is in kFields, so the search finds it; the name and kPlacesValue are compared
  // as text.
  const Field* places = std::find_if(std::begin(kFields), std::end(kFields),
                                     [](const Field& field) { return field.name == kPlacesValue; });
  // withKeys is false, so only the places value is rewritten and the Keys subkey is left alone.
  return WriteFields(hive, keyPath, *this, std::span(places, 1), false);
}

SaveStatus Settings::SavePlaces(const std::string& keyPath) const {
  return SavePlaces(Platform::UserHive(), keyPath);
}

void Settings::AddRecent(const std::string& path) {
  if (path.empty()) return;
  // An existing copy is moved to the front, so {a, b, c} plus b gives {b, a, c}; the oldest entry
  // falls off past kMaxRecent.
  std::erase(recent, path);
  recent.insert(recent.begin(), path);
  if (recent.size() > kMaxRecent) recent.resize(kMaxRecent);
}

void Settings::RememberPlace(Bookmark place) {
  if (place.location.empty()) return;
  // Places are keyed by location, so a newer place for the same location replaces the older one.
  std::erase_if(places, [&](const Bookmark& kept) { return kept.location == place.location; });
  places.insert(places.begin(), std::move(place));
  if (places.size() > kMaxRecent) places.resize(kMaxRecent);
}

const Bookmark* Settings::PlaceOf(std::string_view location) const {
  const auto found = std::find_if(places.begin(), places.end(),
                                  [&](const Bookmark& place) { return place.location == location; });
  // The pointer points into places and becomes invalid once the list changes, for example through
  // RememberPlace.
  return found == places.end() ? nullptr : &*found;
}

}  // namespace Quarlo::View
