// TextBox: its text and state, edits and their aftermath, the clipboard, the composition, focus and
// accessibility.

#include "widget/input/text_box.h"

#include "widget/animator.h"
#include "widget/events.h"
#include "widget/host.h"
#include "widget/input/clipboard.h"
#include "widget/input/ime_bridge.h"
#include "widget/input/text_line_breaks.h"
#include "widget/text_input_state.h"
#include "widget/utf_text.h"
#include "widget/window.h"

namespace Quarlo::Widget::Input {
namespace {

// The composition's attributes (one per UTF-16 unit) as runs of byte offsets into its UTF-8 text.
std::vector<Models::CompositionRun> RunsOf(std::string_view text, const std::vector<uint8_t>& attributes) {
  // Attributes are indexed by UTF-16 unit, and a code point at or above U+10000 takes two. For
  // "aé😀" with attributes [1,1,2,2], the runs are bytes 0–3 with attribute 1 and 3–7 with
  // attribute 2. Missing attributes count as 0, and adjacent runs with equal attributes merge.
  std::vector<Models::CompositionRun> runs;
  size_t unit = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const char32_t c = DecodeCodePoint(text, at);
    const uint8_t attribute = unit < attributes.size() ? attributes[unit] : 0;
    unit += c >= 0x10000 ? 2 : 1;
    if (!runs.empty() && runs.back().attribute == attribute && runs.back().end == start) {
      runs.back().end = at;
    } else {
      runs.push_back(Models::CompositionRun{start, at, attribute});
    }
  }
  return runs;
}

}  // namespace

TextBox::TextBox(std::string_view text) {
  role = Role::Edit;
  capsLockState = &Detail::CapsLockOn;
  model_.SetText(text);
}

TextBox::~TextBox() = default;

const char* TextBox::ClassName() const { return "TextBox"; }
bool TextBox::IsFocusable() const { return true; }
CursorKind TextBox::Cursor() const { return CursorKind::IBeam; }
// While an error is set, it replaces the tooltip.
std::string TextBox::ToolTip() const { return errorText_.empty() ? toolTip : errorText_; }
bool TextBox::SupportsValue() const { return true; }
bool TextBox::IsReadOnly() const { return model_.readOnly; }
bool TextBox::IsPassword() const { return model_.masked; }

std::string TextBox::AccessibleName() const {
  const std::string name = Widget::AccessibleName();
  // With no accessible name, the placeholder names the box.
  return name.empty() ? placeholder_ : name;
}

// A masked box reports an empty value to accessibility clients.
std::string TextBox::ValueText() const { return model_.masked ? std::string() : GetText(); }

bool TextBox::SetValueText(const std::string& text) {
  // Unlike SetText, a value set by an accessibility client also runs onTextChanged, and it is
  // refused when the box is read-only, masked or disabled.
  if (model_.readOnly || model_.masked || !IsEnabledInTree()) return false;
  SetText(text);
  if (auto callback = onTextChanged) callback();
  return true;
}

// IME input is off for read-only boxes, and for password boxes when imeOffForPassword is set.
bool TextBox::AcceptsIme() const { return !model_.readOnly && !(model_.masked && imeOffForPassword); }

// Edit times are in milliseconds from the host's animator clock, or 0 without a host.
double TextBox::NowMs() const { return GetHost() ? GetHost()->GetAnimator().Now() * 1000 : 0; }

std::string TextBox::IncomingText(std::string_view text) const {
  // In multi-line mode, incoming text is converted to the field's line-break form before it
  // reaches the model.
  return multiLine_ ? ToFieldLineBreaks(text) : std::string(text);
}

// --- Text and state ---

void TextBox::SetText(std::string_view text) {
  const std::string before = model_.Text();
  // A running composition is folded into the old text first, so the new text replaces it too.
  if (model_.IsComposing()) CommitComposition();
  // Caret and anchor are recorded so a caret-moved event fires only when the caret, the anchor or
  // the text changed.
  const size_t caret = model_.Caret();
  const size_t anchor = model_.Anchor();
  model_.SetText(IncomingText(text));
  scrollX_ = 0;
  layoutDirty_ = true;
  ScrollToCaret();
  InvalidateVisual();
  // Setting text from code validates and raises ValueChanged, but does not run onTextChanged.
  if (model_.Text() != before) {
    Validate();
    if (!model_.masked) RaiseAutomationEvent(AutomationEvent::ValueChanged);
  }
  if (model_.Caret() != caret || model_.Anchor() != anchor || model_.Text() != before) RaiseCaretMoved();
}

std::string TextBox::GetText() const {
  // Multi-line field breaks come back as "\n".
  return multiLine_ ? FromFieldLineBreaks(model_.Text(), "\n") : model_.Text();
}

void TextBox::SetPlaceholder(std::string text) {
  placeholder_ = std::move(text);
  InvalidateVisual();
}

void TextBox::SetError(const std::string& text) {
  // An unchanged error does not repaint or run onErrorChanged.
  if (text == errorText_) return;
  errorText_ = text;
  InvalidateVisual();
  if (auto callback = onErrorChanged) callback(errorText_);
}

void TextBox::Validate() {
  if (validator) SetError(validator(GetText()));
}

void TextBox::SetReadOnly(bool readOnly) {
  if (readOnly == model_.readOnly) return;
  model_.readOnly = readOnly;
  InvalidateVisual();
  RaiseAutomationEvent(AutomationEvent::ValueChanged);
}

void TextBox::SetInsets(float left, float right) {
  leftInset_ = left;
  rightInset_ = right;
  layoutDirty_ = true;
  InvalidateVisual();
}

void TextBox::SetPassword(bool password) {
  model_.masked = password;
  // Switching password mode always hides the text again.
  model_.revealed = false;
  layoutDirty_ = true;
  InvalidateVisual();
}

void TextBox::SetRevealed(bool revealed) {
  if (revealed == model_.revealed) return;
  model_.revealed = revealed;
  layoutDirty_ = true;
  ScrollToCaret();
  InvalidateVisual();
}

void TextBox::SetMultiLine(bool multiLine) {
  if (multiLine == multiLine_) return;
  // The text is read in the old mode and re-entered in the new one, so its line breaks are
  // converted.
  const std::string text = GetText();
  multiLine_ = multiLine;
  model_.SetText(IncomingText(text));
  layoutDirty_ = true;
  InvalidateMeasure();
  InvalidateVisual();
}

void TextBox::SetMaxLength(size_t units) { model_.maxLength = units; }

void TextBox::Apply(const Models::EditResult& result, bool userEdit) {
  if (!result.Any()) return;
  layoutDirty_ = true;
  ScrollToCaret();
  RestartBlink();
  // The remembered column survives only a run of vertical moves. Any other edit or move makes the
  // next Up or Down start from the caret.
  if (!verticalMove_) desiredX_ = -1;
  // Only user edits run validation, ValueChanged and onTextChanged. The select-all on focus passes
  // false.
  if (result.textChanged && userEdit) {
    if (!model_.masked) RaiseAutomationEvent(AutomationEvent::ValueChanged);
    Validate();
    if (auto callback = onTextChanged) callback();
  }
  // After the text: a client hears what was typed, then where the caret went.
  if (result.selectionChanged || result.textChanged) RaiseCaretMoved();
  InvalidateVisual();
}

void TextBox::RaiseCaretMoved() {
  if (!model_.masked) RaiseAutomationEvent(AutomationEvent::TextSelectionChanged);
}

// --- Caret and selection for accessibility clients ---

size_t TextBox::ValueOffset(size_t position) const {
  // Multi-line model text and value text differ in line-break bytes, so offsets are mapped through
  // code point counts. In single-line mode they are equal.
  return multiLine_ ? ByteOffsetOfCodePoint(GetText(), CodePointsBefore(model_.Text(), position)) : position;
}

size_t TextBox::ModelOffset(size_t valueOffset) const {
  return multiLine_ ? ByteOffsetOfCodePoint(model_.Text(), CodePointsBefore(GetText(), valueOffset))
                    : valueOffset;
}

Access::TextSpan TextBox::CaretAndSelection() const {
  return Access::TextSpan{ValueOffset(model_.Anchor()), ValueOffset(model_.Caret())};
}

bool TextBox::SelectText(Access::TextSpan span) {
  if (model_.masked || !IsEnabledInTree()) return false;
  CommitComposition();
  Apply(model_.Select(ModelOffset(span.anchor), ModelOffset(span.caret)));
  return true;
}

// --- Commands ---

void TextBox::SelectAll() { Apply(model_.SelectAll()); }

void TextBox::Undo() {
  CommitComposition();
  // The composition is committed even when undo is refused for a read-only box.
  if (!model_.readOnly) Apply(model_.Undo());
}

void TextBox::Redo() {
  CommitComposition();
  if (!model_.readOnly) Apply(model_.Redo());
}

void TextBox::Copy() {
  if (model_.masked || !model_.HasSelection()) return;
  const std::string selected = model_.SelectedText();
  auto* window = dynamic_cast<Window*>(GetHost());
  // Multi-line copies put "\r\n" line breaks on the clipboard.
  Clipboard().PutText(window ? window->Handle() : nullptr,
                      multiLine_ ? FromFieldLineBreaks(selected, "\r\n") : selected);
}

void TextBox::Cut() {
  if (model_.masked || model_.readOnly || !model_.HasSelection()) return;
  CommitComposition();
  const std::string selected = model_.SelectedText();
  auto* window = dynamic_cast<Window*>(GetHost());
  // The selection is deleted only if the clipboard write succeeded, so a failed cut loses no text.
  if (!Clipboard().PutText(window ? window->Handle() : nullptr,
                           multiLine_ ? FromFieldLineBreaks(selected, "\r\n") : selected))
    return;
  Apply(model_.DeleteSelection(Models::EditKind::Other, NowMs()));
}

void TextBox::Paste() {
  if (model_.readOnly) return;
  CommitComposition();
  std::string text;
  auto* window = dynamic_cast<Window*>(GetHost());
  // A failed clipboard read leaves the text untouched.
  if (!Clipboard().GetText(window ? window->Handle() : nullptr, text)) return;
  Apply(model_.Insert(IncomingText(text), Models::EditKind::Other, NowMs()));
}

// --- Composition ---

void TextBox::CommitComposition() {
  if (!model_.IsComposing()) return;
  Apply(model_.CommitComposition(NowMs()));
  // After the model commits, the IME bridge cancels its own composition so later IME updates do
  // not revive it.
  ForgetImeComposition();
}

void TextBox::ForgetImeComposition() {
  if (auto* window = dynamic_cast<Window*>(GetHost())) ImeBridge().CancelComposition(*window);
}

bool TextBox::OnIme(const ImeEvent& event) {
  if (!AcceptsIme()) return false;
  switch (event.kind) {
    case ImeEventKind::Started:
      return true;
    case ImeEventKind::Updated:
      // The IME caret arrives as a UTF-16 offset and is turned into a byte offset in the
      // composition text.
      Apply(model_.UpdateComposition(event.text, ByteOffsetOfUtf16(event.text, event.caret),
                                     RunsOf(event.text, event.attributes)));
      return true;
    case ImeEventKind::Committed:
      Apply(model_.CommitResult(event.text, NowMs()));
      return true;
    case ImeEventKind::Ended:
      // When composing ends, an empty composition is cancelled and any remaining text is
      // committed.
      Apply(model_.Composition().empty() ? model_.CancelComposition() : model_.CommitComposition(NowMs()));
      return true;
  }
  return false;
}

// --- Focus and caret blink ---

void TextBox::RestartBlink() {
  caretVisible_ = true;
  StopBlink();
  const double ms = Detail::CaretBlinkMs();
  // The caret is made visible on every restart. Blinking runs only while focused with a positive
  // blink time, on a repeating timer.
  if (!IsFocused() || ms <= 0) return;
  blinkTimer_ = StartTimer(
      ms / 1000,
      [this] {
        caretVisible_ = !caretVisible_;
        InvalidateVisual();
      },
      true);
}

void TextBox::StopBlink() {
  if (blinkTimer_ != 0) CancelTimer(blinkTimer_);
  blinkTimer_ = 0;
}

void TextBox::OnFocusChanged(bool focused) {
  if (focused) {
    // A focus that shows the focus visual selects all non-empty text. This is not treated as a
    // user edit.
    if (IsFocusVisualShown() && !model_.Text().empty()) Apply(model_.SelectAll(), false);
    RestartBlink();
  } else {
    CommitComposition();
    StopBlink();
    caretVisible_ = false;
    selectingWithPointer_ = false;
    // Losing focus commits the composition, stops the blink, ends any pointer selection and hides
    // revealed password text before onFocusLost runs.
    if (model_.revealed) SetRevealed(false);
    revealPressed_ = false;
    if (auto callback = onFocusLost) callback();
  }
  InvalidateVisual();
  InvalidateMeasure();
}

void TextBox::OnDetached() {
  blinkTimer_ = 0;
  // An open edit menu is closed when the box leaves its tree.
  if (editMenu_) editMenu_->Close();
}

void TextBox::OnVisualStateChanged() { InvalidateVisual(); }

void TextBox::OnThemeChanged() {
  layoutDirty_ = true;
  // Both theme and scale changes mark the layout dirty and reset the caps-lock hint width to -1.
  // Only the theme change also asks for a new measure.
  capsLockHintWidth_ = -1;
  InvalidateMeasure();
}

void TextBox::OnScaleChanged() {
  layoutDirty_ = true;
  capsLockHintWidth_ = -1;
}

// With no caps-lock query set, caps lock counts as off.
bool TextBox::CapsLockIsOn() const { return capsLockState && capsLockState(); }

}  // namespace Quarlo::Widget::Input
