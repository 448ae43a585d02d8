// The text field's edit model: selection, edits with their undo records, and the composition.

#include "widget/models/text_edit_model.h"

#include <algorithm>

#include "widget/utf_text.h"

namespace Quarlo::Widget::Models {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; ClampPosition steps back over them to a code
// point's lead byte.
bool IsContinuationByte(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

bool IsWhiteSpaceOnly(std::string_view text) {
  if (text.empty()) return false;
  for (size_t at = 0; at < text.size();) {
    const char32_t c = DecodeCodePoint(text, at);
    const bool space = (c >= 0x09 && c <= 0x0D) || c == ' ' || c == 0x85 || c == 0xA0 || c == 0x1680 ||
                       (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
                       c == 0x205F || c == 0x3000;
    if (!space) return false;
  }
  return true;
}

// Standard UTF-8 in one to four bytes, e.g. U+00E9 gives 0xC3 0xA9; TypeCharacter turns away
// surrogates and values above U+10FFFF before calling this.
std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

EditResult& EditResult::operator|=(const EditResult& other) {
  textChanged = textChanged || other.textChanged;
  selectionChanged = selectionChanged || other.selectionChanged;
  compositionChanged = compositionChanged || other.compositionChanged;
  return *this;
}

TextEditModel::TextEditModel() : TextEditModel(CreateTextBoundary()) {}

TextEditModel::TextEditModel(std::unique_ptr<ITextBoundary> boundary) : boundary_(std::move(boundary)) {}

void TextEditModel::SetText(std::string_view text) {
  text_.clear();
  // text_ is cleared first because FitToLimit measures the current text_; with it empty and the
  // range 0..0, all of maxLength is open to the new text.
  text_ = std::string(FitToLimit(text, 0, 0));
  caret_ = anchor_ = text_.size();
  // New text drops the undo history and any open composition, and the caret and anchor collapse at
  // its end.
  history_.Clear();
  mergeable_ = false;
  composing_ = false;
  composition_.clear();
  compositionRuns_.clear();
}

std::string TextEditModel::SelectedText() const {
  return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

size_t TextEditModel::ClampPosition(size_t position) const {
  position = std::min(position, text_.size());
  while (position > 0 && position < text_.size() && IsContinuationByte(text_[position])) --position;
  return position;
}

EditResult TextEditModel::Select(size_t anchor, size_t caret) {
  // An open composition is committed before the selection moves; mergeable_ is cleared here and in
  // the other non-typing steps, and Replace hands it to history_.Record.
  EditResult result = CommitOpen();
  anchor = ClampPosition(anchor);
  caret = ClampPosition(caret);
  mergeable_ = false;
  if (anchor == anchor_ && caret == caret_) return result;
  anchor_ = anchor;
  caret_ = caret;
  result.selectionChanged = true;
  return result;
}

EditResult TextEditModel::MoveTo(size_t position, bool extend) {
  return Select(extend ? anchor_ : position, position);
}

EditResult TextEditModel::SelectAll() { return Select(0, text_.size()); }

std::string_view TextEditModel::FitToLimit(std::string_view text, size_t start, size_t end) const {
  // maxLength counts UTF-16 units and 0 means no limit; kept is what remains of text_ once the
  // range start..end is replaced.
  if (maxLength == 0) return text;
  const size_t kept = Utf16Length(text_) - Utf16Length(text_.substr(start, end - start));
  if (kept >= maxLength) return text.substr(0, 0);
  const size_t room = maxLength - kept;
  if (Utf16Length(text) <= room) return text;
  // Whole characters only: a flag or a syllable is never cut in half.
  size_t fits = 0;
  // Walks character stops while the prefix still fits. Example: maxLength 5, text_ "abcd" and
  // range 1..3 give kept 2 and room 3, so inserting "wxyz" keeps "wxy". The next > fits test ends
  // the walk if a stop does not advance.
  for (size_t next = boundary_->NextCharacterStop(text, 0); next > fits && next <= text.size();
       next = boundary_->NextCharacterStop(text, next)) {
    if (Utf16Length(text.substr(0, next)) > room) break;
    fits = next;
  }
  return text.substr(0, fits);
}

EditResult TextEditModel::Replace(size_t start, size_t end, std::string_view inserted, EditKind kind,
                                  double nowMs) {
  const std::string_view fitted = FitToLimit(inserted, start, end);
  // Nothing happens only when the range is empty and nothing fits; an insertion cut to nothing
  // over a non-empty range still deletes it. start and end are byte offsets that callers take from
  // the selection or the boundary.
  if (start == end && fitted.empty()) return {};
  EditRecord record;
  record.position = start;
  record.removed = text_.substr(start, end - start);
  record.inserted = std::string(fitted);
  record.caretBefore = caret_;
  record.anchorBefore = anchor_;
  record.kind = kind;
  record.time = nowMs;
  text_.replace(start, end - start, fitted);
  // The caret collapses after the inserted text; the record keeps the selection before and after,
  // so Restore can put either back.
  caret_ = anchor_ = start + fitted.size();
  record.caretAfter = record.anchorAfter = caret_;
  history_.Record(std::move(record), mergeable_);
  lastEditTimeMs_ = nowMs;
  EditResult result;
  result.textChanged = true;
  result.selectionChanged = true;
  return result;
}

EditResult TextEditModel::CommitOpen() {
  // Callers without a timestamp, such as Select and Undo, commit with the time of the last edit.
  return composing_ ? CommitComposition(lastEditTimeMs_) : EditResult{};
}

EditResult TextEditModel::Insert(std::string_view text, EditKind kind, double nowMs) {
  EditResult result = CommitOpen();
  if (readOnly) return result;
  result |= Replace(SelectionStart(), SelectionEnd(), text, kind, nowMs);
  return result;
}

EditResult TextEditModel::TypeCharacter(char32_t c, double nowMs) {
  // C0 and C1 controls, DEL, surrogates and values beyond Unicode are not inserted; they only
  // commit an open composition.
  const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  if (control || surrogate || c > 0x10FFFF) return CommitOpen();
  return Insert(EncodeUtf8(c), EditKind::Typing, nowMs);
}

EditResult TextEditModel::DeleteSelection(EditKind kind, double nowMs) {
  EditResult result = CommitOpen();
  if (readOnly || !HasSelection()) return result;
  result |= Replace(SelectionStart(), SelectionEnd(), {}, kind, nowMs);
  return result;
}

EditResult TextEditModel::DeleteBackward(bool word, double nowMs) {
  EditResult result = CommitOpen();
  if (readOnly) return result;
  if (HasSelection()) return result |= DeleteSelection(EditKind::Backspace, nowMs);
  const size_t from = word ? PreviousWordMove(caret_) : PreviousCharacter(caret_);
  // At the start of the text the previous stop equals the caret and nothing is deleted.
  if (from < caret_) result |= Replace(from, caret_, {}, EditKind::Backspace, nowMs);
  return result;
}

EditResult TextEditModel::DeleteForward(bool word, double nowMs) {
  EditResult result = CommitOpen();
  if (readOnly) return result;
  if (HasSelection()) return result |= DeleteSelection(EditKind::Delete, nowMs);
  const size_t to = word ? NextWordMove(caret_) : NextCharacter(caret_);
  if (to > caret_) result |= Replace(caret_, to, {}, EditKind::Delete, nowMs);
  return result;
}

EditResult TextEditModel::Restore(const std::optional<EditRecord>& record, bool backwards) {
  if (!record) return {};
  // Undo puts the removed text back in place of the inserted one, redo the reverse; this relies on
  // text_ holding exactly the state the record left.
  const std::string& present = backwards ? record->inserted : record->removed;
  const std::string& restored = backwards ? record->removed : record->inserted;
  text_.replace(record->position, present.size(), restored);
  caret_ = backwards ? record->caretBefore : record->caretAfter;
  anchor_ = backwards ? record->anchorBefore : record->anchorAfter;
  mergeable_ = false;
  EditResult result;
  result.textChanged = result.selectionChanged = true;
  return result;
}

EditResult TextEditModel::Undo() {
  EditResult result = CommitOpen();
  return result |= Restore(history_.PopUndo(), true);
}

EditResult TextEditModel::Redo() {
  EditResult result = CommitOpen();
  return result |= Restore(history_.PopRedo(), false);
}

size_t TextEditModel::NextCharacter(size_t from) const { return boundary_->NextCharacterStop(text_, from); }

size_t TextEditModel::PreviousCharacter(size_t from) const {
  return boundary_->PreviousCharacterStop(text_, from);
}

size_t TextEditModel::NextWordMove(size_t from) const {
  // In masked mode a word move goes straight to the end of the text, and PreviousWordMove straight
  // to its start.
  if (masked) return text_.size();
  size_t at = boundary_->NextWordStop(text_, from);
  // Skips white-space-only spans after the first stop. Example: in "foo  bar" from 0 the first
  // stop is 3, the span 3..5 is spaces so at becomes 5, and "bar" ends the loop, giving 5.
  while (at < text_.size()) {
    const size_t next = boundary_->NextWordStop(text_, at);
    if (next <= at || !IsWhiteSpaceOnly(std::string_view(text_).substr(at, next - at))) break;
    at = next;
  }
  return at;
}

size_t TextEditModel::PreviousWordMove(size_t from) const {
  if (masked) return 0;
  size_t at = from;
  // Steps back over white-space spans and then one more span. Example: in "foo  bar" from 5 the
  // span 3..5 is spaces, then 0..3 is "foo", giving 0; from 8 it gives 5.
  while (at > 0) {
    const size_t previous = boundary_->PreviousWordStop(text_, at);
    if (previous >= at) break;
    const bool space = IsWhiteSpaceOnly(std::string_view(text_).substr(previous, at - previous));
    at = previous;
    if (!space) break;
  }
  return at;
}

std::pair<size_t, size_t> TextEditModel::WordAt(size_t position) const {
  if (masked) return {0, text_.size()};
  position = ClampPosition(position);
  if (position >= text_.size()) return {boundary_->PreviousWordStop(text_, position), text_.size()};
  const size_t end = boundary_->NextWordStop(text_, position);
  // Example: in "foo bar" position 1 gives end 3 and start 0; position 3, on the space, gives
  // 3..4.
  return {boundary_->PreviousWordStop(text_, end), end};
}

// --- Composition ---

EditResult TextEditModel::UpdateComposition(std::string_view text, size_t caret,
                                            std::vector<CompositionRun> runs) {
  EditResult result;
  // Only the first update of a composition deletes the selection and fixes compositionStart_ at
  // the caret; later updates only replace the composed text, which stays out of text_ until
  // committed.
  if (!composing_) {
    // The composition takes the place of the selection.
    if (HasSelection() && !readOnly) result |= DeleteSelection(EditKind::Other, lastEditTimeMs_);
    composing_ = true;
    compositionStart_ = caret_;
  }
  composition_ = std::string(text);
  compositionCaret_ = std::min(caret, composition_.size());
  compositionRuns_ = std::move(runs);
  mergeable_ = false;
  result.compositionChanged = true;
  return result;
}

EditResult TextEditModel::CommitComposition(double nowMs) {
  if (!composing_) return {};
  const std::string text = std::move(composition_);
  composing_ = false;
  composition_.clear();
  compositionRuns_.clear();
  EditResult result;
  result.compositionChanged = true;
  // The composed text replaces the selection, which the first update left collapsed at
  // compositionStart_ unless the field was read-only.
  if (!readOnly) result |= Replace(SelectionStart(), SelectionEnd(), text, EditKind::Typing, nowMs);
  return result;
}

EditResult TextEditModel::CancelComposition() {
  if (!composing_) return {};
  composing_ = false;
  composition_.clear();
  compositionRuns_.clear();
  EditResult result;
  result.compositionChanged = true;
  return result;
}

EditResult TextEditModel::CommitResult(std::string_view text, double nowMs) {
  const bool wasComposing = composing_;
  EditResult result = CancelComposition();
  if (readOnly) return result;
  // Text that ends a composition is recorded as Other, text arriving without one as Typing.
  result |= Replace(SelectionStart(), SelectionEnd(), text, wasComposing ? EditKind::Other : EditKind::Typing,
                    nowMs);
  return result;
}

// --- Display ---

std::string TextEditModel::Shown() const {
  if (!composing_) return text_;
  std::string shown = text_;
  shown.insert(compositionStart_, composition_);
  return shown;
}

size_t TextEditModel::MaskedLength(std::string_view text) const {
  // Counts code points, not bytes, and scales by maskChar's byte length: "aé" with a three-byte
  // mask gives 6.
  size_t codePoints = 0;
  for (size_t at = 0; at < text.size(); ++codePoints) DecodeCodePoint(text, at);
  return codePoints * maskChar.size();
}

std::string TextEditModel::DisplayText() const {
  const std::string shown = Shown();
  if (!masked || revealed) return shown;
  std::string out;
  // n is the code point count; the max guards the division when maskChar is empty, in which case
  // MaskedLength is 0 and the output stays empty.
  for (size_t at = 0, n = MaskedLength(shown) / std::max<size_t>(maskChar.size(), 1); at < n; ++at)
    out += maskChar;
  return out;
}

size_t TextEditModel::ToDisplay(size_t position) const {
  position = ClampPosition(position);
  // A position at compositionStart_ stays before the composition; later ones shift past its bytes.
  if (composing_ && position > compositionStart_) position += composition_.size();
  if (!masked || revealed) return position;
  return MaskedLength(std::string_view(Shown()).substr(0, position));
}

size_t TextEditModel::FromDisplay(size_t displayPosition) const {
  const std::string shown = Shown();
  size_t position = std::min(displayPosition, shown.size());
  if (masked && !revealed && !maskChar.empty()) {
    // Back from mask characters to the code point they stand for.
    const size_t wanted = displayPosition / maskChar.size();
    position = 0;
    for (size_t n = 0; n < wanted && position < shown.size(); ++n) DecodeCodePoint(shown, position);
  }
  if (composing_ && position > compositionStart_) {
    // A display position inside the composition maps to its start, and one after it moves back by
    // its length. Example: start 2 and a 3-byte composition map 4 to 2 and 6 to 3.
    position = position <= compositionStart_ + composition_.size() ? compositionStart_
                                                                   : position - composition_.size();
  }
  return ClampPosition(position);
}

size_t TextEditModel::DisplayCaret() const {
  if (!composing_) return ToDisplay(caret_);
  const size_t start = ToDisplay(compositionStart_);
  // While composing, the caret sits inside the composed text, compositionCaret_ bytes after its
  // start, or the mask characters for the code points before it.
  if (!masked || revealed) return start + compositionCaret_;
  return start + MaskedLength(std::string_view(composition_).substr(0, compositionCaret_));
}

}  // namespace Quarlo::Widget::Models
