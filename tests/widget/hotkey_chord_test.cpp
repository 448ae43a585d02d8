// Key chords and key names as shortcut texts show them.

#include "widget/input/hotkey_chord.h"

#include <gtest/gtest.h>

#include <utility>

#include "widget/events.h"
#include "widget/input/key_names.h"
#include "widget/input/virtual_keys.h"

namespace Quarlo::Widget::Input {
namespace {

// KeyName gives the US legend of a code. Side-specific codes get a side prefix ("Right Ctrl",
// "Left Windows"), and numeric-pad codes get "Num". Decimal and Clear take their Num Lock-off
// legends ("Num Del", "Num 5"). OEM codes show the US punctuation they carry.
TEST(KeyNames, NamesKeysAsAUsKeyboardDoes) {
  const std::pair<uint32_t, const char*> cases[] = {
      {'A', "A"},
      {'Z', "Z"},
      {'5', "5"},
      {Vk::Ctrl, "Ctrl"},
      {Vk::Shift, "Shift"},
      {Vk::Alt, "Alt"},
      {Vk::RightCtrl, "Right Ctrl"},
      {Vk::F1 + 4, "F5"},
      {Vk::F24, "F24"},
      {Vk::PageUp, "Page Up"},
      {Vk::Escape, "Esc"},
      {Vk::Space, "Space"},
      {Vk::Enter, "Enter"},
      {Vk::Delete, "Delete"},
      {Vk::Numpad0 + 7, "Num 7"},
      {Vk::Add, "Num +"},
      {Vk::Decimal, "Num Del"},
      {Vk::Clear, "Num 5"},
      {Vk::Oem1, ";"},
      {Vk::Oem4, "["},
      {Vk::Oem7, "'"},
      {Vk::PrintScreen, "Prnt Scrn"},
      {Vk::Pause, "Pause"},
      {Vk::LeftWin, "Left Windows"},
  };
  for (const auto& [vk, name] : cases) EXPECT_EQ(KeyName(vk), name) << vk;
}

// Codes with no name fall back to "0x" and two uppercase hex digits of the low byte. So 0x141
// shows "0x41", not "A", even though 0x41 alone would be named A.
TEST(KeyNames, KeysWithoutANameShowTheirCode) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0xE8, "0xE8"},
      {0x07, "0x07"},
      {Vk::Separator, "0x6C"},
      {Vk::Oem8, "0xDF"},
      // Only the low byte is shown, and a code above 255 never borrows the name of its low byte.
      {0x1E8, "0xE8"},
      {0x141, "0x41"},
  };
  for (const auto& [vk, name] : cases) EXPECT_EQ(KeyName(vk), name) << vk;
}

// The modifier bits set in the chord are always spelled in the order Ctrl, Shift, Alt, Win,
// whatever order they were OR-ed in, and " + " joins them and the key name. A key code of 0 makes
// the whole text empty.
TEST(HotkeyChord, TextJoinsModifiersInFixedOrderBeforeTheKey) {
  struct Case {
    HotkeyChord chord;
    const char* text;
  };
  const Case cases[] = {
      {{Modifier::Ctrl | Modifier::Shift, Vk::F1 + 4}, "Ctrl + Shift + F5"},
      {{Modifier::Win, 'A'}, "Win + A"},
      {{Modifier::Ctrl, 0xE8}, "Ctrl + 0xE8"},
      {{0, Vk::F1 + 1}, "F2"},
      {{Modifier::Win | Modifier::Alt | Modifier::Shift | Modifier::Ctrl, Vk::Delete},
       "Ctrl + Shift + Alt + Win + Delete"},
      {{Modifier::Alt, Vk::Oem4}, "Alt + ["},
      // No key, no chord, whatever the modifiers say.
      {{Modifier::Ctrl, 0}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HotkeyChord::Text(c.chord), c.text);
}

// This is the same fixed order as Text, but without a key, so Alt | Ctrl reads "Ctrl + Alt". No
// bits give an empty string.
TEST(HotkeyChord, ModifiersTextNamesOnlyTheHeldModifiers) {
  EXPECT_EQ(ModifiersText(0), "");
  EXPECT_EQ(ModifiersText(Modifier::Alt | Modifier::Ctrl), "Ctrl + Alt");
  EXPECT_EQ(ModifiersText(Modifier::Shift), "Shift");
  EXPECT_EQ(ModifiersText(Modifier::Win | Modifier::Shift), "Shift + Win");
}

// Equality needs both the modifier mask and the key code to match. Adding Shift alone makes two
// chords differ.
TEST(HotkeyChord, ChordsAreEqualWhenBothMembersAre) {
  EXPECT_EQ((HotkeyChord{Modifier::Ctrl, 'O'}), (HotkeyChord{Modifier::Ctrl, 'O'}));
  EXPECT_NE((HotkeyChord{Modifier::Ctrl, 'O'}), (HotkeyChord{Modifier::Ctrl | Modifier::Shift, 'O'}));
  EXPECT_NE((HotkeyChord{Modifier::Ctrl, 'O'}), (HotkeyChord{Modifier::Ctrl, 'P'}));
}

}  // namespace
}  // namespace Quarlo::Widget::Input
