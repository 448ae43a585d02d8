/*
 * Tests the Settings record's round trip through a Hive file. Load reads DWORD, string and
 * multi-string values under a key path and falls back to a field's default for any value of the
 * wrong type or outside its range. Save writes the fields back and leaves values it does not own
 * in place. Each SettingsTest gets a fresh temporary folder for its hive file, so no test sees
 * another's record; Key() creates the key path and Load() reads it. Tables pin the stored names
 * and numbers. Bookmark text parsing, the capped recent and place lists, concurrent saves and a
 * damaged hive file are checked in their own tests.
 */
#include "core/settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/registry/hive.h"
#include "support/concurrent_processes.h"

namespace {

using namespace Quarlo::View;
using Quarlo::Platform::Hive;
using Quarlo::Platform::HiveKey;
using Quarlo::Platform::HiveStatus;
using Quarlo::Platform::HiveStrings;
using Quarlo::Platform::HiveValue;
namespace fs = std::filesystem;

constexpr const char* kKeyPath = "Software\\QuarloView";

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so after the call the pattern holds the path
    // of the folder it created. The ASSERT stops the test before any hive is made if that fails.
    std::string pattern = (fs::temp_directory_path() / "quarlo_settings_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The hive file sits in a quarloview subfolder that SetUp does not create. Only the file path
    // is handed to the Hive.
    hive_ = std::make_unique<Hive>((folder_ / "quarloview" / "registry.txt").string());
  }
  // Removing the whole temporary folder takes the hive file with it, so no record carries over
  // into the next test.
  void TearDown() override { fs::remove_all(folder_); }

  HiveKey Key() {
    auto key = hive_->Root().Create(kKeyPath);
    EXPECT_TRUE(key.Ok());
    return key.value;
  }
  Settings Load() { return Settings::Load(*hive_, kKeyPath); }

  fs::path folder_;
  std::unique_ptr<Hive> hive_;
};

// Every DWORD value with the default it is stored as.
const std::vector<std::pair<const char*, uint32_t>> kStoredDefaults = {
    {"Language", 0},
    {"Theme", 0},
    {"SingleWindow", 1},
    {"ConfirmDelete", 1},
    {"EscCloses", 1},
    {"ResumeReading", 1},
    {"EndAction", 3},
    {"FitMode", 0},
    {"PageMode", 0},
    {"RightToLeft", 0},
    {"FollowBookDirection", 1},
    {"CoverAlone", 1},
    {"WideAlone", 1},
    {"PageGap", 0},
    {"ZoomLock", 0},
    {"SmoothScaling", 1},
    {"ApplyOrientation", 1},
    {"ColorManage", 1},
    {"Background", 0},
    {"CustomBackground", 0x202020},
    {"Checkerboard", 1},
    {"PinBars", 0},
    {"SideArrows", 1},
    {"Notices", 1},
    {"AlwaysOnTop", 0},
    {"Wheel", 0},
    {"DoubleClick", 0},
    {"ClickSides", 0},
    {"SlideSeconds", 3},
    {"SlideLoop", 1},
    {"SlideRandom", 0},
    {"SlideFullscreen", 0},
    {"AlbumMove", 0},
    {"ConvertFormat", 0},
    {"ConvertQuality", 90},
    {"ConvertLossless", 0},
    {"ConvertResize", 0},
    {"ConvertLongEdge", 1920},
    {"ConvertPercent", 50},
    {"ConvertBoxWidth", 1920},
    {"ConvertBoxHeight", 1080},
    {"ConvertEnlarge", 0},
    {"ConvertOverwrite", 0},
    {"ConvertRemoveLocation", 1},
    {"HasWindow", 0},
    {"WindowX", 0},
    {"WindowY", 0},
    {"WindowWidth", 0},
    {"WindowHeight", 0},
    {"WindowMaximized", 0},
};

// Both a key that does not exist and one that exists with no values load as a default-constructed
// Settings.
TEST_F(SettingsTest, EmptyOrMissingKeyGivesTheDefaults) {
  EXPECT_EQ(Load(), Settings());
  Key();
  EXPECT_EQ(Load(), Settings());

  // Saving the defaults writes each DWORD with the number listed in kStoredDefaults.
  ASSERT_TRUE(Settings().Save(*hive_, kKeyPath));
  HiveKey key = Key();
  for (const auto& [name, expected] : kStoredDefaults) {
    auto read = key.GetDword(name);
    EXPECT_TRUE(read.Ok()) << name;
    EXPECT_EQ(read.value, expected) << name;
  }
  // The four album paths and the convert folder are written as empty strings rather than left out.
  for (const char* name : {"Album1", "Album2", "Album3", "Album4", "ConvertFolder"}) {
    EXPECT_EQ(key.GetString(name).value, "") << name;
  }
  // Empty lists are not written at all, and no Keys subkey is created for an empty key map.
  for (const char* name : {"Recent", "Bookmarks", "ReadingPlaces"})
    EXPECT_EQ(key.Get(name).status, HiveStatus::NotFound) << name;
  EXPECT_EQ(key.Open("Keys").status, HiveStatus::NotFound);
  // 50 DWORDs plus the 5 strings gives 55 value names. This shows Save writes nothing beyond those
  // when every list is empty.
  EXPECT_EQ(key.ValueNames().value.size(), kStoredDefaults.size() + 5);
}

// One stored value under a value name, the field read back after Load, and the number expected.
// Every field is widened to int64_t so that fields of different types fit in one table.
struct LoadCase {
  const char* name;
  HiveValue stored;
  std::function<int64_t(const Settings&)> field;
  int64_t expected;
};

// Each case stores a single value and checks which field value Load accepts from it.
TEST_F(SettingsTest, LoadAcceptsOnlyStoredValuesInRange) {
  auto language = [](const Settings& s) { return static_cast<int64_t>(s.language); };
  auto pageGap = [](const Settings& s) { return s.pageGap; };
  auto slideSeconds = [](const Settings& s) { return s.slideSeconds; };
  auto custom = [](const Settings& s) { return s.customBackground; };
  auto single = [](const Settings& s) { return int64_t{s.singleWindow}; };
  auto quality = [](const Settings& s) { return s.convertQuality; };
  auto windowX = [](const Settings& s) { return s.windowX; };
  // Wrong types leave the default: the string "1" and the 64-bit 1 both give Language 0. Ranges
  // are inclusive: PageGap 200 loads, but 201 or 0xFFFFFFFF gives 0, and SlideSeconds takes 1 to
  // 3600 and otherwise stays 3. CustomBackground must fit in 24 bits. Any nonzero DWORD turns
  // SingleWindow on, for example 7 gives 1. WindowX reads the DWORD's bits as a signed 32-bit
  // number, so 0xFFFFFFF8 gives -8.
  const LoadCase cases[] = {
      {"Language", std::string("1"), language, 0},
      {"Language", uint64_t{1}, language, 0},
      {"Language", uint32_t{2}, language, 2},
      {"Language", uint32_t{3}, language, 0},
      {"PageGap", uint32_t{0xFFFFFFFF}, pageGap, 0},
      {"PageGap", uint32_t{200}, pageGap, 200},
      {"PageGap", uint32_t{201}, pageGap, 0},
      {"SlideSeconds", uint32_t{0}, slideSeconds, 3},
      {"SlideSeconds", uint32_t{3601}, slideSeconds, 3},
      {"SlideSeconds", uint32_t{3600}, slideSeconds, 3600},
      {"SlideSeconds", uint32_t{1}, slideSeconds, 1},
      {"CustomBackground", uint32_t{0xFFFFFF}, custom, 0xFFFFFF},
      {"CustomBackground", uint32_t{0x1000000}, custom, 0x202020},
      {"SingleWindow", uint32_t{0}, single, 0},
      {"SingleWindow", uint32_t{7}, single, 1},
      {"SingleWindow", std::string("0"), single, 1},
      {"ConvertQuality", uint32_t{0}, quality, 90},
      {"ConvertQuality", uint32_t{100}, quality, 100},
      {"WindowX", uint32_t{0xFFFFFFF8}, windowX, -8},
      {"windowx", uint32_t{12}, windowX, 12},  // value names ignore letter case
  };
  for (const LoadCase& test : cases) {
    // The trace names the stored value's type number, so a failing case can be told apart from
    // another under the same name.
    SCOPED_TRACE(std::string(test.name) + " stored as type " +
                 std::to_string(int(Quarlo::Platform::TypeOf(test.stored))));
    // Deleting the key before each case means only this case's value is present when Load runs.
    hive_->Root().DeleteTree(kKeyPath);
    ASSERT_EQ(Key().Set(test.name, test.stored), HiveStatus::Ok);
    EXPECT_EQ(test.field(Load()), test.expected);
  }
}

// A field that holds one of a few choices, seen through its stored number.
struct ChoiceField {
  const char* name;
  // Example: EndAction has count 4, so it accepts stored numbers 0 to 3.
  uint32_t count;  // the stored numbers are 0 to count - 1
  // The number a default-constructed Settings holds for this field.
  uint32_t defaultNumber;
  // Reads the field and converts it to its stored number.
  std::function<uint32_t(const Settings&)> number;
  // Sets the field from a stored number, used by the save test.
  std::function<void(Settings&, uint32_t)> setNumber;
};

// Builds a ChoiceField from a pointer to a Settings member. Type strips const and reference from
// the member's type, so setNumber can static_cast the number back into that enum.
template <auto Member>
ChoiceField Choice(const char* name, uint32_t count, uint32_t defaultNumber) {
  using Type = std::remove_cvref_t<decltype(std::declval<Settings&>().*Member)>;
  return {name, count, defaultNumber, [](const Settings& s) { return static_cast<uint32_t>(s.*Member); },
          [](Settings& s, uint32_t number) { s.*Member = static_cast<Type>(number); }};
}

// The counts and defaults here must agree with the per-choice table in
// EveryChoiceIsStoredAsItsFixedNumber. For example, EndAction has 4 choices and its default is 3,
// which is Ask.
const ChoiceField kChoiceFields[] = {
    Choice<&Settings::language>("Language", 3, 0),
    Choice<&Settings::theme>("Theme", 3, 0),
    Choice<&Settings::endAction>("EndAction", 4, 3),
    Choice<&Settings::fitMode>("FitMode", 5, 0),
    Choice<&Settings::pageMode>("PageMode", 3, 0),
    Choice<&Settings::background>("Background", 5, 0),
    Choice<&Settings::wheel>("Wheel", 3, 0),
    Choice<&Settings::doubleClick>("DoubleClick", 3, 0),
    Choice<&Settings::convertFormat>("ConvertFormat", 6, 0),
    Choice<&Settings::convertResize>("ConvertResize", 4, 0),
};

// Every number a choice field accepts loads as itself; one past the last, a negative number and a
// value of another type leave the default.
TEST_F(SettingsTest, ChoiceFieldsLoadTheirStoredNumbersAndIgnoreOthers) {
  for (const ChoiceField& field : kChoiceFields) {
    SCOPED_TRACE(field.name);
    // Checks the default before anything is stored, because the rejected values below must load as
    // exactly this number.
    EXPECT_EQ(field.number(Settings()), field.defaultNumber);
    // Each Set overwrites the same value name, so one key is enough for every accepted number.
    for (uint32_t stored = 0; stored < field.count; ++stored) {
      ASSERT_EQ(Key().Set(field.name, stored), HiveStatus::Ok);
      EXPECT_EQ(field.number(Load()), stored);
    }
    // One past the last choice, all bits set, 0x80000000 (negative when read as a signed 32-bit
    // number), a 64-bit value and a string. Each of these must fall back to the default.
    const HiveValue rejected[] = {field.count, uint32_t{0xFFFFFFFF}, uint32_t{0x80000000}, uint64_t{1},
                                  std::string("1")};
    for (const HiveValue& stored : rejected) {
      // Clears the key so the last accepted number from the loop above cannot be what Load finds.
      hive_->Root().DeleteTree(kKeyPath);
      ASSERT_EQ(Key().Set(field.name, stored), HiveStatus::Ok);
      EXPECT_EQ(field.number(Load()), field.defaultNumber);
    }
  }
}

TEST_F(SettingsTest, ChoiceFieldsSaveTheirNumbers) {
  for (const ChoiceField& field : kChoiceFields) {
    SCOPED_TRACE(field.name);
    // Each save writes a whole record in which only this field differs from the defaults.
    for (uint32_t number = 0; number < field.count; ++number) {
      Settings settings;
      field.setNumber(settings, number);
      ASSERT_TRUE(settings.Save(*hive_, kKeyPath));
      auto stored = Key().GetDword(field.name);
      ASSERT_TRUE(stored.Ok());
      EXPECT_EQ(stored.value, number);
      // Comparing the whole record shows that saving one choice left every other field at its
      // default.
      EXPECT_EQ(Load(), settings);
    }
  }
}

// One named value of a choice field and the number the hive holds for it.
struct StoredChoice {
  const char* name;
  uint32_t number;
  // Sets the field to the enum value that belongs to number.
  std::function<void(Settings&)> choose;
};

// The enum value is captured by copy, so the lambda does not depend on the caller's argument after
// it returns.
template <auto Member, typename Choice>
StoredChoice Stored(const char* name, Choice value, uint32_t number) {
  return {name, number, [value](Settings& s) { s.*Member = value; }};
}

// The numbers are the stored format that earlier versions wrote and later ones must read.
TEST_F(SettingsTest, EveryChoiceIsStoredAsItsFixedNumber) {
  const StoredChoice cases[] = {
      Stored<&Settings::language>("Language", LanguageChoice::System, 0),
      Stored<&Settings::language>("Language", LanguageChoice::Korean, 1),
      Stored<&Settings::language>("Language", LanguageChoice::English, 2),
      Stored<&Settings::theme>("Theme", ThemeChoice::System, 0),
      Stored<&Settings::theme>("Theme", ThemeChoice::Light, 1),
      Stored<&Settings::theme>("Theme", ThemeChoice::Dark, 2),
      Stored<&Settings::endAction>("EndAction", EndAction::Stop, 0),
      Stored<&Settings::endAction>("EndAction", EndAction::WrapAround, 1),
      Stored<&Settings::endAction>("EndAction", EndAction::NextFolder, 2),
      Stored<&Settings::endAction>("EndAction", EndAction::Ask, 3),
      Stored<&Settings::fitMode>("FitMode", FitMode::Fit, 0),
      Stored<&Settings::fitMode>("FitMode", FitMode::Fill, 1),
      Stored<&Settings::fitMode>("FitMode", FitMode::FitWidth, 2),
      Stored<&Settings::fitMode>("FitMode", FitMode::FitHeight, 3),
      Stored<&Settings::fitMode>("FitMode", FitMode::ActualSize, 4),
      Stored<&Settings::pageMode>("PageMode", PageMode::SinglePage, 0),
      Stored<&Settings::pageMode>("PageMode", PageMode::TwoPages, 1),
      Stored<&Settings::pageMode>("PageMode", PageMode::Webtoon, 2),
      Stored<&Settings::background>("Background", BackgroundKind::Theme, 0),
      Stored<&Settings::background>("Background", BackgroundKind::Black, 1),
      Stored<&Settings::background>("Background", BackgroundKind::Gray, 2),
      Stored<&Settings::background>("Background", BackgroundKind::White, 3),
      Stored<&Settings::background>("Background", BackgroundKind::Custom, 4),
      Stored<&Settings::wheel>("Wheel", WheelAction::Navigate, 0),
      Stored<&Settings::wheel>("Wheel", WheelAction::Zoom, 1),
      Stored<&Settings::wheel>("Wheel", WheelAction::Scroll, 2),
      Stored<&Settings::doubleClick>("DoubleClick", DoubleClickAction::FullScreen, 0),
      Stored<&Settings::doubleClick>("DoubleClick", DoubleClickAction::FitOrActualSize, 1),
      Stored<&Settings::doubleClick>("DoubleClick", DoubleClickAction::Nothing, 2),
      Stored<&Settings::convertFormat>("ConvertFormat", ConvertFormat::Jpeg, 0),
      Stored<&Settings::convertFormat>("ConvertFormat", ConvertFormat::Png, 1),
      Stored<&Settings::convertFormat>("ConvertFormat", ConvertFormat::WebP, 2),
      Stored<&Settings::convertFormat>("ConvertFormat", ConvertFormat::Bmp, 3),
      Stored<&Settings::convertFormat>("ConvertFormat", ConvertFormat::Tiff, 4),
      Stored<&Settings::convertFormat>("ConvertFormat", ConvertFormat::Gif, 5),
      Stored<&Settings::convertResize>("ConvertResize", ConvertResize::KeepSize, 0),
      Stored<&Settings::convertResize>("ConvertResize", ConvertResize::LongSide, 1),
      Stored<&Settings::convertResize>("ConvertResize", ConvertResize::Percentage, 2),
      Stored<&Settings::convertResize>("ConvertResize", ConvertResize::FitInBox, 3),
  };
  // Each case is checked in both directions: Save writes the fixed number, and a hand-written
  // number loads as the same choice.
  for (const StoredChoice& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.number));
    Settings chosen;
    c.choose(chosen);
    ASSERT_TRUE(chosen.Save(*hive_, kKeyPath));
    auto stored = Key().GetDword(c.name);
    ASSERT_TRUE(stored.Ok());
    EXPECT_EQ(stored.value, c.number);

    // The key is cleared so that only the hand-written value, and no other saved field, feeds the
    // Load below.
    hive_->Root().DeleteTree(kKeyPath);
    ASSERT_EQ(Key().Set(c.name, c.number), HiveStatus::Ok);
    EXPECT_EQ(Load(), chosen);
  }
}

// Text fields load only from plain strings. Album3 as a string loads, while Album4 stored as a
// DWORD and ConvertFolder stored as a multi-string are ignored and stay empty.
TEST_F(SettingsTest, TextValuesNeedStringType) {
  HiveKey key = Key();
  key.Set("Album3", std::string("/home/me/Best"));
  key.Set("Album4", uint32_t{4});
  key.Set("ConvertFolder", HiveStrings{"/a"});
  Settings loaded = Load();
  EXPECT_EQ(loaded.albums, (std::array<std::string, 4>{"", "", "/home/me/Best", ""}));
  EXPECT_EQ(loaded.convertFolder, "");
}

TEST_F(SettingsTest, RecentListKeepsTwelveAndStopsAtAnEmptyEntry) {
  HiveStrings twenty;
  // 20 paths, from /pictures/0 to /pictures/19.
  for (int i = 0; i < 20; ++i) twenty.push_back("/pictures/" + std::to_string(i));
  Key().Set("Recent", twenty);
  // Only the first 12 entries load, in their stored order.
  EXPECT_EQ(Load().recent, HiveStrings(twenty.begin(), twenty.begin() + 12));

  // The first empty entry ends the list, so "/after" is dropped even though it follows.
  Key().Set("Recent", HiveStrings{"/a", "/b", "", "/after"});
  EXPECT_EQ(Load().recent, (HiveStrings{"/a", "/b"}));

  // A plain string under Recent is the wrong type and gives an empty list.
  Key().Set("Recent", std::string("/a"));
  EXPECT_TRUE(Load().recent.empty());
}

// The stored form is location, TAB, item, TAB, then a signed added number. The first TAB ends the
// location and the last TAB ends the item, so the item may hold TABs. A missing third part or an
// empty location is rejected, while an empty item or empty number is allowed. The number is read
// from its leading digits after any spaces and a sign, so "-42xyz" gives -42 and "  +17 3" gives
// 17. No digits at all gives 0. Digits past the int64_t range clamp to its maximum or minimum.
TEST(BookmarkTest, StoredFormParses) {
  struct Case {
    std::string text;
    std::optional<Bookmark> expected;
  };
  const Case cases[] = {
      {"/pics\t/pics/a.jpg\t133497000000000000", Bookmark{"/pics", "/pics/a.jpg", 133497000000000000}},
      {"/pics\t/pics/a.jpg", std::nullopt},
      {"/pics/a.jpg", std::nullopt},
      {"\t/pics/a.jpg\t5", std::nullopt},
      {"/pics\t/pics/a.jpg\t", Bookmark{"/pics", "/pics/a.jpg", 0}},
      {"/c.cbz\t\t7", Bookmark{"/c.cbz", "", 7}},
      {"/c.cbz\tp.png\t \t-42xyz", Bookmark{"/c.cbz", "p.png\t ", -42}},
      {"/c.cbz\tp.png\t  +17 3", Bookmark{"/c.cbz", "p.png", 17}},
      {"/c.cbz\tp.png\tabc", Bookmark{"/c.cbz", "p.png", 0}},
      {"/c.cbz\tp.png\t99999999999999999999",
       Bookmark{"/c.cbz", "p.png", std::numeric_limits<int64_t>::max()}},
      {"/c.cbz\tp.png\t" + std::string(40, '9') + "8",
       Bookmark{"/c.cbz", "p.png", std::numeric_limits<int64_t>::max()}},
      {"/c.cbz\tp.png\t-" + std::string(40, '7'),
       Bookmark{"/c.cbz", "p.png", std::numeric_limits<int64_t>::min()}},
      {"/c.cbz\tp.png\t9223372036854775807",
       Bookmark{"/c.cbz", "p.png", std::numeric_limits<int64_t>::max()}},
      {"/c.cbz\tp.png\t-9223372036854775808",
       Bookmark{"/c.cbz", "p.png", std::numeric_limits<int64_t>::min()}},
      {"/c.cbz\tname\twith tab.png\t9", Bookmark{"/c.cbz", "name\twith tab.png", 9}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(ParseBookmark(test.text), test.expected);
  }
  const Bookmark negative{"/l", "i", -5};
  // A negative added number is written with its minus sign and parses back unchanged.
  EXPECT_EQ(FormatBookmark(negative), "/l\ti\t-5");
  EXPECT_EQ(ParseBookmark(FormatBookmark(negative)), negative);
}

// A folder or archive path may hold a TAB, which the stored form uses between its parts: such a
// bookmark is stored with the length of its location in front (a form that opens with a TAB, which no
// stored bookmark ever did), and every other bookmark is stored as it always was.
TEST(BookmarkTest, LocationsWithTabsRoundTrip) {
  // Locations holding TABs, including one that is a single TAB and one that ends in two TABs.
  const Bookmark cases[] = {
      {"/pics/tab\there", "/pics/tab\there/a.jpg", 133497000000000000},
      {"/comics/\tbook\t.cbz", "ch\t1/p.png", -3},
      {"\t", "\t", 0},
      {"/a\t\t", "/a\t\t/b\tc.jpg\t", 7},
  };
  for (const Bookmark& bookmark : cases) {
    SCOPED_TRACE(bookmark.location);
    EXPECT_EQ(ParseBookmark(FormatBookmark(bookmark)), bookmark);
  }
  // "/pics/tab\there" is 9 + 1 + 4 = 14 characters, so the location's length 14 follows the
  // opening TAB and the rest keeps the usual form.
  EXPECT_EQ(FormatBookmark({"/pics/tab\there", "x.jpg", 5}), "\t14\t/pics/tab\there\tx.jpg\t5");
  // A TAB only in the item still uses the old form, since the last TAB already ends the item.
  EXPECT_EQ(FormatBookmark({"/pics", "/pics/a\tb.jpg", 5}), "/pics\t/pics/a\tb.jpg\t5");
  const struct {
    std::string text;
    std::optional<Bookmark> expected;
  } stored[] = {
      {"\t2\t/a\tb\t1", Bookmark{"/a", "b", 1}},
      {"\t3\t/a\tb\t1", std::nullopt},   // the location's length runs past its TAB
      {"\t99\t/a\tb\t1", std::nullopt},  // past the text
      {"\t0\t\tb\t1", std::nullopt},     // an empty location
      {"\t2\t/a\tb", std::nullopt},      // no TAB before added
      {"\t+2\t/a\tb\t1", std::nullopt},
      {"\t\t/a\tb\t1", std::nullopt},
      {"\t99999999999999999999\t/a\tb\t1", std::nullopt},
  };
  for (const auto& entry : stored) {
    SCOPED_TRACE(entry.text);
    EXPECT_EQ(ParseBookmark(entry.text), entry.expected);
  }
}

TEST_F(SettingsTest, BookmarksOfFoldersWithTabsSurviveASaveAndALoad) {
  Settings settings;
  // One bookmark in the length-prefixed form and one in the plain form, saved and loaded together
  // in order.
  settings.bookmarks = {{"/pics/tab\there", "/pics/tab\there/a.jpg", 2}, {"/pics", "/pics/b.jpg", 1}};
  ASSERT_TRUE(settings.Save(*hive_, kKeyPath));
  EXPECT_EQ(Load().bookmarks, settings.bookmarks);
}

TEST_F(SettingsTest, BookmarksLoadValidEntriesUpToFiveHundred) {
  // The broken entry comes first, so it is skipped without using up any of the cap.
  HiveStrings stored = {"broken entry", "/x\t/x/0.jpg\t1"};
  for (int i = 1; i <= 510; ++i)
    stored.push_back("/x\t/x/" + std::to_string(i) + ".jpg\t" + std::to_string(i));
  Key().Set("Bookmarks", stored);
  std::vector<Bookmark> loaded = Load().bookmarks;
  // Valid entries run from /x/0.jpg to /x/510.jpg. Only the first kMaxBookmarks of them load,
  // which puts /x/499.jpg last.
  ASSERT_EQ(loaded.size(), kMaxBookmarks);
  EXPECT_EQ(loaded.front(), (Bookmark{"/x", "/x/0.jpg", 1}));
  EXPECT_EQ(loaded.back().item, "/x/499.jpg");
}

// A hive written before the places and the two book settings existed loads as it always did, with both
// settings on; the places load up to as many as the recent list holds, skipping damaged entries.
TEST_F(SettingsTest, PlacesAndBookSettingsLoadBesideAnOlderHive) {
  // Only the two values such a hive held are written.
  Key().Set("RightToLeft", uint32_t{1});
  Key().Set("Recent", HiveStrings{"/a.cbz"});
  Settings older;
  older.rightToLeft = true;
  older.recent = {"/a.cbz"};
  EXPECT_EQ(Load(), older);
  // Both book settings default to on, so an older hive gets them without storing anything.
  EXPECT_TRUE(older.followBookDirection && older.resumeReading);

  HiveStrings stored = {"no tab at all"};
  for (int i = 1; i <= 20; ++i)
    stored.push_back("/b" + std::to_string(i) + ".cbz	p" + std::to_string(i) + ".png	0");
  Key().Set("ReadingPlaces", stored);
  const std::vector<Bookmark> places = Load().places;
  // The damaged first entry is skipped, and of the 20 valid places only kMaxRecent load, ending at
  // /b12.cbz.
  ASSERT_EQ(places.size(), kMaxRecent);
  EXPECT_EQ(places.front(), (Bookmark{"/b1.cbz", "p1.png", 0}));
  EXPECT_EQ(places.back().location, "/b12.cbz");
}

// Leaving a source stores its place without saving anything else of the record: what the user changed in
// this run waits for the record's own save moments.
TEST_F(SettingsTest, SavePlacesWritesThePlacesAlone) {
  Key().Set("RightToLeft", uint32_t{0});
  Settings settings;
  settings.rightToLeft = true;
  settings.places = {{"/a.cbz", "p2.png", 5}};
  // The record's rightToLeft is true in memory, but only the places are written by this call.
  ASSERT_TRUE(settings.SavePlaces(*hive_, kKeyPath));
  const Settings loaded = Load();
  EXPECT_EQ(loaded.places, settings.places);
  // The stored RightToLeft 0 is untouched, so the in-memory change did not reach the hive.
  EXPECT_FALSE(loaded.rightToLeft);
  // The existing name keeps its place and ReadingPlaces is added after it. No other value is
  // written.
  EXPECT_EQ(Key().ValueNames().value, (std::vector<std::string>{"RightToLeft", "ReadingPlaces"}));
}

TEST_F(SettingsTest, KeysSubkeyLoadsItsStringValues) {
  auto keys = Key().Create("Keys");
  ASSERT_TRUE(keys.Ok());
  // Chords are plain strings; an empty string is kept as a key with no chord.
  keys.value.Set("Next", std::string("0:39 0:34"));
  keys.value.Set("Open", std::string());
  // A DWORD in the subkey is the wrong type and is left out of the loaded map.
  keys.value.Set("Delete", uint32_t{46});
  EXPECT_EQ(Load().keys, (std::map<std::string, std::string>{{"Next", "0:39 0:34"}, {"Open", ""}}));
}

// Every field away from its default, so that a field the store forgets cannot pass.
Settings EveryFieldChanged() {
  // Values sit at range edges and hold awkward text: TAB, newline and a non-UTF-8 byte in recent,
  // quotes, a percent sign and Korean text in albums, and a backslash in the folder. A store that
  // mangles any of these fails the round trip.
  Settings s;
  s.language = LanguageChoice::Korean;
  s.theme = ThemeChoice::Dark;
  s.singleWindow = false;
  s.confirmDelete = false;
  s.escCloses = false;
  s.resumeReading = false;
  s.endAction = EndAction::NextFolder;
  s.recent = {"/home/me/a.cbz", "/home/me/tab\tand\nnewline", "/home/me/\xff not utf-8"};
  s.fitMode = FitMode::ActualSize;
  s.pageMode = PageMode::TwoPages;
  s.rightToLeft = true;
  s.followBookDirection = false;
  s.coverAlone = false;
  s.wideAlone = false;
  s.pageGap = 200;
  s.zoomLock = true;
  s.smoothScaling = false;
  s.applyOrientation = false;
  s.colorManage = false;
  s.background = BackgroundKind::Custom;
  s.customBackground = 0xABCDEF;
  s.checkerboard = false;
  s.pinBars = true;
  s.sideArrows = false;
  s.notices = false;
  s.alwaysOnTop = true;
  s.wheel = WheelAction::Scroll;
  s.doubleClick = DoubleClickAction::FitOrActualSize;
  s.clickSides = true;
  s.slideSeconds = 3600;
  s.slideLoop = false;
  s.slideRandom = true;
  s.slideFullscreen = true;
  s.albums = {"/albums/1", "/albums/2 \"quoted\"", "/albums/%41", "/albums/사진"};
  s.albumMove = true;
  s.convertFormat = ConvertFormat::Gif;
  s.convertQuality = 1;
  s.convertLossless = true;
  s.convertResize = ConvertResize::FitInBox;
  s.convertLongEdge = 65535;
  s.convertPercent = 1000;
  s.convertBoxWidth = 800;
  s.convertBoxHeight = 600;
  s.convertEnlarge = true;
  s.convertFolder = "/out\\folder";
  s.convertOverwrite = true;
  s.convertRemoveLocation = false;
  s.keys = {{"Next", "0:39"}, {"Open", ""}, {"OpenFolder", "3:79 2:79"}};
  s.bookmarks = {{"/pics", "/pics/a.jpg", 133497000000000000}, {"/c.cbz", "dir/p.png", -1}};
  s.places = {{"/c.cbz", "dir/p 7.png", 133497000000000001}, {"/tab\there", "/tab\there/b.jpg", 2}};
  s.hasWindow = true;
  s.windowX = -8;
  // The minimum int32 is written as -2147483647 - 1 because 2147483648 alone is not an int
  // literal, so negating it would not give an int.
  s.windowY = -2147483647 - 1;
  s.windowWidth = 1280;
  s.windowHeight = 2147483647;
  s.windowMaximized = true;
  return s;
}

TEST_F(SettingsTest, SaveThenLoadGivesEveryFieldBack) {
  const Settings changed = EveryFieldChanged();
  ASSERT_TRUE(changed.Save(*hive_, kKeyPath));
  EXPECT_EQ(Load(), changed);
  // The same key path in lower case reaches the same record.
  EXPECT_EQ(Settings::Load(*hive_, "software\\quarloview"), changed);

  // A second process (another hive object on the same file) sees the same record.
  Hive other(hive_->FilePath());
  EXPECT_EQ(Settings::Load(other, kKeyPath), changed);

  // Saving the defaults over the changed record leaves nothing of it behind for Load to find.
  ASSERT_TRUE(Settings().Save(*hive_, kKeyPath));
  EXPECT_EQ(Load(), Settings());
}

TEST_F(SettingsTest, EmptyListsDeleteTheirValuesAndTheKeysSubkey) {
  ASSERT_TRUE(EveryFieldChanged().Save(*hive_, kKeyPath));
  HiveKey key = Key();
  ASSERT_TRUE(key.Open("Keys").Ok());
  // A stale chord is added behind Save's back, to show that the next save drops it.
  key.Open("Keys").value.Set("Stale", std::string("2:1"));

  Settings emptied = EveryFieldChanged();
  // A recent list of only empty strings counts as empty, so its value is deleted.
  emptied.recent = {"", ""};
  emptied.bookmarks.clear();
  emptied.places.clear();
  emptied.keys.clear();
  ASSERT_TRUE(emptied.Save(*hive_, kKeyPath));
  EXPECT_EQ(key.Get("Recent").status, HiveStatus::NotFound);
  EXPECT_EQ(key.Get("Bookmarks").status, HiveStatus::NotFound);
  EXPECT_EQ(key.Get("ReadingPlaces").status, HiveStatus::NotFound);
  // With no keys left, the whole Keys subkey is removed, stale entry included.
  EXPECT_EQ(key.Open("Keys").status, HiveStatus::NotFound);

  // Reassigned chords replace the whole subkey, dropping names no longer in the map.
  Settings one;
  one.keys = {{"Exit", "2:81"}};
  ASSERT_TRUE(one.Save(*hive_, kKeyPath));
  // Only the newly saved name remains, so Save rewrites the subkey instead of merging into it.
  EXPECT_EQ(key.Open("Keys").value.ValueNames().value, std::vector<std::string>{"Exit"});
}

TEST_F(SettingsTest, SaveLeavesOtherValuesOfTheKeyAlone) {
  // A value Settings does not own must survive a full save.
  Key().Set("UsageId", std::string("0123456789abcdef0123456789abcdef"));
  ASSERT_TRUE(EveryFieldChanged().Save(*hive_, kKeyPath));
  EXPECT_EQ(Key().GetString("UsageId").value, "0123456789abcdef0123456789abcdef");
}

TEST_F(SettingsTest, SaveReportsFailure) {
  // A plain file stands where the hive's folder must be, so the hive file can never be written.
  std::ofstream(folder_ / "plain-file") << "not a folder";
  Hive unusable((folder_ / "plain-file" / "registry.txt").string());
  EXPECT_FALSE(EveryFieldChanged().Save(unusable, kKeyPath));
  // Load from that hive falls back to the defaults instead of failing.
  EXPECT_EQ(Settings::Load(unusable, kKeyPath), Settings());

  // The doubled backslash leaves an empty key name in the path, and Save reports false.
  EXPECT_FALSE(Settings().Save(*hive_, "Software\\\\Broken"));

  Settings withNul;
  withNul.convertFolder = std::string("/a\0b", 4);
  // A string holding a NUL cannot be stored, and Save reports false for the record.
  EXPECT_FALSE(withNul.Save(*hive_, kKeyPath));
  // Save still writes the values it can: the folder stays empty and Language is present.
  EXPECT_EQ(Load().convertFolder, "");  // the other values were still written
  EXPECT_TRUE(Key().GetDword("Language").Ok());
}

// Two instances with their own key paths (as tests run them) save at the same moment, repeatedly;
// neither may lose the other's record.
TEST_F(SettingsTest, TwoProcessesSavingDifferentKeysBothSurvive) {
  constexpr int kSaves = 15;
  const std::string paths[2] = {"Software\\QuarloView", "Software\\QuarloViewTest"};
  // Two child processes each open their own Hive on the same file and save 15 times under their
  // own key path.
  EXPECT_TRUE(Quarlo::Test::RunConcurrently(2, [&](int child) {
    Hive hive(hive_->FilePath());
    Settings settings = EveryFieldChanged();
    bool ok = true;
    for (int i = 0; i < kSaves; ++i) {
      // A new recent entry each round makes the last save of each child recognisable.
      settings.AddRecent("/child" + std::to_string(child) + "/" + std::to_string(i));
      // The Save call comes first in the expression so it runs on every round even after a
      // failure.
      ok = settings.Save(hive, paths[child]) && ok;
    }
    return ok;
  }));
  for (int child = 0; child < 2; ++child) {
    Settings loaded = Settings::Load(*hive_, paths[child]);
    // The newest entry of each child survived, so neither child's final save was lost to the
    // other.
    EXPECT_EQ(loaded.recent.front(), "/child" + std::to_string(child) + "/" + std::to_string(kSaves - 1));
    // After putting back the original recent list, the rest of the record must equal what was
    // saved.
    loaded.recent = EveryFieldChanged().recent;
    EXPECT_EQ(loaded, EveryFieldChanged());
  }
}

TEST_F(SettingsTest, DamagedHiveFileLoadsDefaultsAndIsKeptAside) {
  ASSERT_TRUE(EveryFieldChanged().Save(*hive_, kKeyPath));
  const std::string file = hive_->FilePath();
  // Appends a broken line, so the file is no longer one the hive can read.
  std::ofstream(file, std::ios::app) << "\"Half written = dword\n";
  Hive reopened(file);
  // A freshly opened hive on that file loads the defaults.
  EXPECT_EQ(Settings::Load(reopened, kKeyPath), Settings());
  // The damaged file is kept at a separate path that exists on disk.
  EXPECT_FALSE(reopened.KeptAsidePath().empty());
  EXPECT_TRUE(fs::exists(reopened.KeptAsidePath()));
  // The same hive can save again afterwards, and the new record loads back whole.
  EXPECT_TRUE(EveryFieldChanged().Save(reopened, kKeyPath));
  EXPECT_EQ(Settings::Load(reopened, kKeyPath), EveryFieldChanged());
}

TEST(RememberPlaceTest, OnePlacePerLocationNewestFirstAndAsManyAsTheRecentList) {
  Settings settings;
  // A place with an empty location is ignored.
  settings.RememberPlace({"", "p1.png", 1});
  EXPECT_TRUE(settings.places.empty());
  // 13 places with distinct locations leave the 12 newest, so /b0 drops out.
  for (int i = 0; i < 13; ++i) settings.RememberPlace({"/b" + std::to_string(i), "p1.png", i});
  ASSERT_EQ(settings.places.size(), kMaxRecent);
  EXPECT_EQ(settings.places.front().location, "/b12");
  EXPECT_EQ(settings.places.back().location, "/b1");
  EXPECT_EQ(settings.PlaceOf("/b0"), nullptr);

  // An existing location is replaced by the new place and moved to the front, without growing the
  // list.
  settings.RememberPlace({"/b5", "p9.png", 20});
  EXPECT_EQ(settings.places.size(), kMaxRecent);
  EXPECT_EQ(settings.places.front(), (Bookmark{"/b5", "p9.png", 20}));
  ASSERT_NE(settings.PlaceOf("/b5"), nullptr);
  EXPECT_EQ(settings.PlaceOf("/b5")->item, "p9.png");
  // Looking up "/B5" finds nothing, because locations match exactly, letter case included.
  EXPECT_EQ(settings.PlaceOf("/B5"), nullptr) << "locations compare exactly";
}

TEST(AddRecentTest, MovesToFrontAndKeepsTwelve) {
  Settings settings;
  // An empty path is not added.
  settings.AddRecent("");
  EXPECT_TRUE(settings.recent.empty());
  // 13 adds keep the 12 newest, newest first, so /p/0 drops out.
  for (int i = 0; i < 13; ++i) settings.AddRecent("/p/" + std::to_string(i));
  ASSERT_EQ(settings.recent.size(), kMaxRecent);
  EXPECT_EQ(settings.recent.front(), "/p/12");
  EXPECT_EQ(settings.recent.back(), "/p/1");

  // Re-adding a path moves it to the front and leaves only one copy.
  settings.AddRecent("/p/5");
  EXPECT_EQ(settings.recent.size(), kMaxRecent);
  EXPECT_EQ(settings.recent[0], "/p/5");
  EXPECT_EQ(std::count(settings.recent.begin(), settings.recent.end(), "/p/5"), 1);

  // Linux names are case-sensitive: paths differing in letter case are different sources.
  settings.recent = {"/Pics", "/a", "/Pics"};
  // "/pics" differs in case from "/Pics", so it is added in front and nothing is removed.
  settings.AddRecent("/pics");
  EXPECT_EQ(settings.recent, (std::vector<std::string>{"/pics", "/Pics", "/a", "/Pics"}));
  settings.AddRecent("/Pics");
  // Adding "/Pics" removes both earlier copies and puts one at the front, so the list shrinks from
  // 4 to 3.
  EXPECT_EQ(settings.recent, (std::vector<std::string>{"/Pics", "/pics", "/a"}));
}

}  // namespace
