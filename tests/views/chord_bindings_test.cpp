// The rules every change of chords keeps: three chords at most, none twice, none with key 0, and one
// command per chord.

#include "views/settings/chord_bindings.h"

#include <gtest/gtest.h>

namespace App {
namespace {

constexpr uint32_t kShift = 1, kCtrl = 2;
const HotkeyChord kCtrlO{kCtrl, 'O'};
const HotkeyChord kCtrlShiftO{kCtrl | kShift, 'O'};
const HotkeyChord kRight{0, 0x27}, kPageDown{0, 0x22}, kSpace{0, 0x20};
const HotkeyChord kCtrlP{kCtrl, 'P'};

// Open, OpenFolder, Next and a command without defaults, as the catalogue has them.
ChordBindings Catalogue() {
  return ChordBindings({{kCtrlO}, {kCtrlShiftO}, {kRight, kPageDown, kSpace}, {}});
}

TEST(ChordBindings, StartsWithTheDefaults) {
  const ChordBindings keys = Catalogue();
  EXPECT_EQ(keys.Chords(0), ChordList{kCtrlO});
  EXPECT_EQ(keys.Chords(2), (ChordList{kRight, kPageDown, kSpace}));
  EXPECT_TRUE(keys.Chords(3).empty());
}

TEST(ChordBindings, AChordGivenToAnotherCommandLeavesItsOldOne) {
  ChordBindings keys = Catalogue();
  const ChordList both{kCtrlShiftO, kCtrlO};
  keys.SetChords(1, both);
  EXPECT_TRUE(keys.Chords(0).empty());
  EXPECT_EQ(keys.Chords(1), both);
  EXPECT_EQ(keys.FindCommand(kCtrlO), 1u);
}

TEST(ChordBindings, SetChordsKeepsAtMostThreeWithoutRepeatsOrEmptyKeys) {
  ChordBindings keys = Catalogue();
  const ChordList given{kCtrlP, HotkeyChord{}, kCtrlP, kRight, kPageDown, kSpace};
  keys.SetChords(3, given);
  EXPECT_EQ(keys.Chords(3), (ChordList{kCtrlP, kRight, kPageDown}));
  // The fourth chord was not taken, so its holder keeps it.
  EXPECT_EQ(keys.Chords(2), ChordList{kSpace});
}

TEST(ChordBindings, DefaultTakesTheDefaultsBackFromWhoeverHoldsThem) {
  ChordBindings keys = Catalogue();
  const ChordList taken{kRight};
  keys.SetChords(3, taken);
  keys.SetChords(2, {});
  keys.ResetToDefault(2);
  EXPECT_EQ(keys.Chords(2), (ChordList{kRight, kPageDown, kSpace}));
  EXPECT_TRUE(keys.Chords(3).empty());
}

TEST(ChordBindings, ResetAllRestoresEveryList) {
  ChordBindings keys = Catalogue();
  const ChordList moved{kCtrlO, kSpace};
  keys.SetChords(3, moved);
  keys.ResetAll();
  EXPECT_EQ(keys.Lists(), Catalogue().Lists());
}

TEST(ChordBindings, FindCommandIgnoresEmptyChordsAndIndexesOutsideTheTable) {
  ChordBindings keys = Catalogue();
  EXPECT_EQ(keys.FindCommand(HotkeyChord{}), std::nullopt);
  EXPECT_EQ(keys.FindCommand(kCtrlP), std::nullopt);
  EXPECT_EQ(keys.FindCommand(kSpace), 2u);
  const ChordList one{kCtrlP};
  keys.SetChords(99, one);
  EXPECT_EQ(keys.Lists(), Catalogue().Lists());
}

}  // namespace
}  // namespace App
