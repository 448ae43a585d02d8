// Chord lists per command and the rules that keep a chord with one command only.

#include "views/settings/chord_bindings.h"

#include <algorithm>
#include <utility>

namespace App {
namespace {

// A linear search, which is enough because a list never grows past kChordsPerCommand entries.
bool Holds(const ChordList& list, const HotkeyChord& chord) {
  return std::find(list.begin(), list.end(), chord) != list.end();
}

// The chords in order without key 0 and repeats, at most kChordsPerCommand of them.
ChordList Cleaned(std::span<const HotkeyChord> chords) {
  ChordList kept;
  for (const HotkeyChord& chord : chords) {
    // The limit is checked before each chord, so chords after the third kept one are ignored: {A,
    // A, empty, B, C, D} keeps {A, B, C}.
    if (kept.size() == kChordsPerCommand) break;
    if (!chord.IsEmpty() && !Holds(kept, chord)) kept.push_back(chord);
  }
  return kept;
}

}  // namespace

ChordBindings::ChordBindings(std::vector<ChordList> defaults) : defaults_(std::move(defaults)) {
  // Each default list is cleaned on its own, so every default list and the starting lists keep the
  // per-list rules.
  for (ChordList& list : defaults_) list = Cleaned(list);
  lists_ = defaults_;
}

void ChordBindings::SetChords(size_t index, std::span<const HotkeyChord> chords) {
  if (index >= lists_.size()) return;
  ChordList next = Cleaned(chords);
  // Every other command loses any chord in the new list, so each of those chords ends up with this
  // command only; this command's old chords are simply replaced.
  for (size_t other = 0; other < lists_.size(); ++other) {
    if (other == index) continue;
    std::erase_if(lists_[other], [&](const HotkeyChord& chord) { return Holds(next, chord); });
  }
  lists_[index] = std::move(next);
}

void ChordBindings::ResetToDefault(size_t index) {
  if (index >= lists_.size()) return;
  // Goes through SetChords rather than copying, so a default chord that another command holds now
  // is taken away from it.
  const ChordList defaults = defaults_[index];
  SetChords(index, defaults);
}

// A plain copy: every list returns to its defaults together, so no chord has to be taken from
// another command.
void ChordBindings::ResetAll() { lists_ = defaults_; }

std::optional<size_t> ChordBindings::FindCommand(const HotkeyChord& chord) const {
  if (chord.IsEmpty()) return std::nullopt;
  for (size_t index = 0; index < lists_.size(); ++index) {
    // The first match is the lowest index.
    if (Holds(lists_[index], chord)) return index;
  }
  return std::nullopt;
}

}  // namespace App
