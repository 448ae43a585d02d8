// The command table and the display and stored texts of chords.

#include "app/commands.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text/decimal_text.h"
#include "core/text/strings.h"
#include "widget/events.h"
#include "widget/input/key_names.h"
#include "widget/input/virtual_keys.h"

namespace App {
namespace {

namespace Vk = Quarlo::Widget::Vk;
namespace Modifier = Quarlo::Widget::Modifier;

// Modifier masks for the table below: kNone marks a bare key, and the others combine with |, as in
// kCtrl | kShift for Ctrl+Shift+O.
constexpr uint32_t kNone = 0;
constexpr uint32_t kShift = Modifier::Shift;
constexpr uint32_t kCtrl = Modifier::Ctrl;
constexpr uint32_t kAlt = Modifier::Alt;

// Stored texts keep chords whose parts fit a Windows virtual-key code and the four modifier bits.
constexpr int64_t kHighestKey = 255;
constexpr int64_t kHighestModifiers = 15;

// A stored chord list is a series of tokens separated by single spaces. Each token holds the
// decimal modifier bits, the joiner, then the decimal key code, for example "2:79".
constexpr char kStoredSeparator = ' ';
constexpr char kStoredJoiner = ':';

// Takes modifiers first and key second, the order that the table and ParseChords both use.
HotkeyChord Chord(uint32_t modifiers, uint32_t key) { return HotkeyChord{modifiers, key}; }

// Letter and digit keys have the codes of their characters ('O', '1'); function key n is F(n).
constexpr uint32_t F(uint32_t n) { return Vk::F1 + n - 1; }

// Each row gives a command its id, the name that CommandByName matches, its menu group and its
// chords. A command may have several chords, kept in the order listed (Next has Right, PageDown
// and Space), while empty braces give a command none.
std::vector<CommandInfo> BuildTable() {
  using enum CommandId;
  using G = CommandGroup;
  return {
      {Open, "Open", G::File, {Chord(kCtrl, 'O')}},
      {OpenFolder, "OpenFolder", G::File, {Chord(kCtrl | kShift, 'O')}},
      {Reload, "Reload", G::File, {Chord(kNone, F(5))}},
      {Rename, "Rename", G::File, {Chord(kNone, F(2))}},
      {Delete, "Delete", G::File, {Chord(kNone, Vk::Delete)}},
      {DeletePermanently, "DeletePermanently", G::File, {Chord(kShift, Vk::Delete)}},
      {CopyImage, "CopyImage", G::File, {Chord(kCtrl, 'C')}},
      {CopyPath, "CopyPath", G::File, {Chord(kCtrl | kShift, 'C')}},
      {ShowInFolder, "ShowInFolder", G::File, {Chord(kCtrl, 'E')}},
      {OpenWith, "OpenWith", G::File, {}},
      {Convert, "Convert", G::File, {Chord(kCtrl, 'S')}},
      {SetWallpaper, "SetWallpaper", G::File, {}},
      {Properties, "Properties", G::File, {}},
      {AlbumCopy1, "AlbumCopy1", G::File, {Chord(kNone, Vk::Insert), Chord(kAlt, '1')}},
      {AlbumCopy2, "AlbumCopy2", G::File, {Chord(kAlt, '2')}},
      {AlbumCopy3, "AlbumCopy3", G::File, {Chord(kAlt, '3')}},
      {AlbumCopy4, "AlbumCopy4", G::File, {Chord(kAlt, '4')}},
      {CloseFile, "CloseFile", G::File, {Chord(kCtrl, 'W')}},
      {Exit, "Exit", G::File, {Chord(kCtrl, 'Q')}},
      {Next,
       "Next",
       G::Navigate,
       {Chord(kNone, Vk::Right), Chord(kNone, Vk::PageDown), Chord(kNone, Vk::Space)}},
      {Previous,
       "Previous",
       G::Navigate,
       {Chord(kNone, Vk::Left), Chord(kNone, Vk::PageUp), Chord(kNone, Vk::Backspace)}},
      {First, "First", G::Navigate, {Chord(kNone, Vk::Home)}},
      {Last, "Last", G::Navigate, {Chord(kNone, Vk::End)}},
      {Forward10, "Forward10", G::Navigate, {Chord(kCtrl, Vk::PageDown)}},
      {Back10, "Back10", G::Navigate, {Chord(kCtrl, Vk::PageUp)}},
      {NextFolder, "NextFolder", G::Navigate, {Chord(kNone, Vk::Oem6)}},
      {PreviousFolder, "PreviousFolder", G::Navigate, {Chord(kNone, Vk::Oem4)}},
      {GoTo, "GoTo", G::Navigate, {Chord(kCtrl, 'G')}},
      {ShowList, "ShowList", G::Navigate, {Chord(kNone, Vk::Enter)}},
      {Fullscreen, "Fullscreen", G::View, {Chord(kNone, F(11)), Chord(kAlt, Vk::Enter)}},
      {Slideshow, "Slideshow", G::View, {Chord(kNone, 'S')}},
      {ZoomFit, "ZoomFit", G::View, {Chord(kCtrl, '0')}},
      {ZoomOriginal, "ZoomOriginal", G::View, {Chord(kCtrl, '1')}},
      {FitWidth, "FitWidth", G::View, {Chord(kCtrl, '2')}},
      {FitHeight, "FitHeight", G::View, {Chord(kCtrl, '3')}},
      {FitFill, "FitFill", G::View, {Chord(kCtrl, '4')}},
      {ZoomIn, "ZoomIn", G::View, {Chord(kCtrl, Vk::OemPlus), Chord(kNone, Vk::Add)}},
      {ZoomOut, "ZoomOut", G::View, {Chord(kCtrl, Vk::OemMinus), Chord(kNone, Vk::Subtract)}},
      {ZoomLock, "ZoomLock", G::View, {Chord(kNone, 'K')}},
      {SinglePage, "SinglePage", G::View, {Chord(kNone, '1')}},
      {TwoPages, "TwoPages", G::View, {Chord(kNone, '2')}},
      {Webtoon, "Webtoon", G::View, {Chord(kNone, '3')}},
      {RightToLeft, "RightToLeft", G::View, {}},
      {RotateRight, "RotateRight", G::View, {Chord(kNone, 'R')}},
      {RotateLeft, "RotateLeft", G::View, {Chord(kNone, 'L')}},
      {FlipHorizontal, "FlipHorizontal", G::View, {Chord(kNone, 'H')}},
      {FlipVertical, "FlipVertical", G::View, {Chord(kNone, 'V')}},
      {ShowInfo, "ShowInfo", G::View, {Chord(kNone, 'I')}},
      {AlwaysOnTop, "AlwaysOnTop", G::View, {Chord(kCtrl, 'T')}},
      {PinBars, "PinBars", G::View, {Chord(kNone, Vk::Oem3)}},
      {PlayPause, "PlayPause", G::View, {Chord(kNone, 'P')}},
      {BookmarkAdd, "BookmarkAdd", G::Other, {Chord(kCtrl, 'D'), Chord(kNone, 'B')}},
      {Bookmarks, "Bookmarks", G::Other, {Chord(kCtrl, 'B')}},
      {Settings, "Settings", G::Other, {Chord(kCtrl, Vk::OemComma)}},
      {ShortcutList, "ShortcutList", G::Other, {Chord(kNone, F(1))}},
      {About, "About", G::Other, {}},
  };
}

}  // namespace

// Built on first use and kept for the life of the program, so the spans handed out always point at
// live storage.
std::span<const CommandInfo> CommandTable() {
  static const std::vector<CommandInfo> table = BuildTable();
  return table;
}

// Indexes by IndexOf(id), so each row must sit at the position that IndexOf gives its own command.
const CommandInfo& Command(CommandId id) { return CommandTable()[IndexOf(id)]; }

// Label and GroupName look up their texts in the string tables by the enum's integer value, not by
// the table's name field.
const std::string& Label(CommandId id) { return Quarlo::View::CommandLabel(static_cast<int>(id)); }

const std::string& GroupName(CommandGroup group) {
  return Quarlo::View::MenuGroupName(static_cast<int>(group));
}

// A linear scan comparing with ==, so case matters; an unknown name gives nothing.
std::optional<CommandId> CommandByName(std::string_view name) {
  for (const CommandInfo& command : CommandTable()) {
    if (command.name == name) return command.id;
  }
  return std::nullopt;
}

// Modifiers always come in the order Ctrl, Shift, Alt, Win, followed by KeyName of the key. Ctrl
// and Shift with key 'O' read as "Ctrl+Shift+" plus that key's name, and an empty chord gives an
// empty string.
std::string ChordText(const HotkeyChord& chord) {
  if (chord.IsEmpty()) return {};
  std::string text;
  if (chord.modifiers & Modifier::Ctrl) text += "Ctrl+";
  if (chord.modifiers & Modifier::Shift) text += "Shift+";
  if (chord.modifiers & Modifier::Alt) text += "Alt+";
  // The key dispatch never matches a Win chord, but the shortcut box can record one: naming the bit
  // keeps such a chord from reading as the bare key, which may run another command.
  if (chord.modifiers & Modifier::Win) text += "Win+";
  return text + Quarlo::Widget::Input::KeyName(chord.key);
}

// Reads tokens one separator at a time; a trailing or doubled space yields an empty token that has
// no joiner and is skipped. Bad tokens are dropped one by one and never end the parse, so "2:79
// 0:300 2:79 x" keeps a single chord: 300 is above kHighestKey, the second 2:79 is a duplicate,
// and x has no joiner.
ChordList ParseChords(std::string_view text) {
  ChordList chords;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(kStoredSeparator, start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view token = text.substr(start, end - start);
    start = end + 1;
    const size_t joiner = token.find(kStoredJoiner);
    if (joiner == std::string_view::npos) continue;
    const int64_t modifiers = Quarlo::View::ReadDecimal(token.substr(0, joiner));
    const int64_t key = Quarlo::View::ReadDecimal(token.substr(joiner + 1));
    // Key 0 is refused along with anything above 255, and modifiers must fit the four bits (0 to
    // 15), so every stored chord fits the limits above.
    if (key < 1 || key > kHighestKey || modifiers < 0 || modifiers > kHighestModifiers) continue;
    const HotkeyChord chord = Chord(static_cast<uint32_t>(modifiers), static_cast<uint32_t>(key));
    // Duplicates are dropped while the first occurrence keeps its place, so the order of the
    // stored text survives.
    if (std::find(chords.begin(), chords.end(), chord) == chords.end()) chords.push_back(chord);
  }
  return chords;
}

// Writes the format that ParseChords reads and skips empty chords, so a list holding an empty
// chord writes no stray separator. A chord with modifiers 2 and key 79 becomes "2:79", and two
// chords are joined by one space.
std::string FormatChords(std::span<const HotkeyChord> chords) {
  std::string text;
  for (const HotkeyChord& chord : chords) {
    if (chord.IsEmpty()) continue;
    if (!text.empty()) text += kStoredSeparator;
    text += std::to_string(chord.modifiers) + kStoredJoiner + std::to_string(chord.key);
  }
  return text;
}

}  // namespace App
