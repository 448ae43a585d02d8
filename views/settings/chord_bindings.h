#pragma once
// The rules every change of key chords keeps, on a plain list of chord lists (one per command, in the
// command table's order): a list holds at most kChordsPerCommand chords, no chord twice, never a chord
// with key 0, and no chord belongs to two commands. The shortcut editor edits one of these.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "widget/input/hotkey_chord.h"

namespace App {

using Quarlo::Widget::Input::HotkeyChord;
using ChordList = std::vector<HotkeyChord>;

inline constexpr size_t kChordsPerCommand = 3;

class ChordBindings {
 public:
  // Every command with its defaults. Index i is the command at position i of the table.
  explicit ChordBindings(std::vector<ChordList> defaults);

  size_t Count() const { return lists_.size(); }
  const ChordList& Chords(size_t index) const { return lists_.at(index); }
  const ChordList& Defaults(size_t index) const { return defaults_.at(index); }
  const std::vector<ChordList>& Lists() const { return lists_; }

  // Gives the command the chords in order, skipping key 0 and repeats and keeping the first
  // kChordsPerCommand; each of them is taken away from whichever other command held it. An index outside
  // the table changes nothing.
  void SetChords(size_t index, std::span<const HotkeyChord> chords);
  // SetChords(index, its defaults): the "Default" button of a row.
  void ResetToDefault(size_t index);
  // Every command back to its defaults: "Reset all".
  void ResetAll();
  // The lowest command holding the chord; nothing for a chord with key 0.
  std::optional<size_t> FindCommand(const HotkeyChord& chord) const;

 private:
  std::vector<ChordList> defaults_;
  std::vector<ChordList> lists_;
};

}  // namespace App
