// Provider: the caret and the selection of a text element. Widgets keep byte offsets into their value text;
// clients count characters (code points), so every offset is converted here, in one place.

#include <algorithm>
#include <limits>
#include <string>

#include "widget/access/provider.h"
#include "widget/access/provider_target.h"
#include "widget/access/selectable_text.h"
#include "widget/utf_text.h"
#include "widget/widget.h"

namespace Quarlo::Widget::Access {
namespace {

int32_t ToCharacters(const std::string& text, size_t byteOffset) {
  const size_t count = CodePointsBefore(text, byteOffset);
  return static_cast<int32_t>(std::min<size_t>(count, std::numeric_limits<int32_t>::max()));
}

// The text element a target stands for: a widget (not an item) that has a caret, and not a password field.
Status TextOf(const Target& t, ISelectableText*& text) {
  text = t.widget && !t.isItem ? dynamic_cast<ISelectableText*>(t.widget) : nullptr;
  if (!text) return Status::NotSupported;
  return t.widget->IsPassword() ? Status::AccessDenied : Status::Ok;
}

}  // namespace

Result<TextCaret> Provider::Caret() const {
  Target t;
  Result<TextCaret> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  ISelectableText* text = nullptr;
  if ((r.status = TextOf(t, text)) != Status::Ok) return r;
  const std::string value = t.widget->ValueText();
  const TextSpan span = text->CaretAndSelection();
  const int32_t anchor = ToCharacters(value, span.anchor);
  r.value.caret = ToCharacters(value, span.caret);
  r.value.start = std::min(anchor, r.value.caret);
  r.value.end = std::max(anchor, r.value.caret);
  return r;
}

Status Provider::SelectText(int32_t start, int32_t end) const {
  Target t;
  if (Status s = Resolve(t); s != Status::Ok) return s;
  ISelectableText* text = nullptr;
  if (Status s = TextOf(t, text); s != Status::Ok) return s;
  if (Status s = CheckActionable(t); s != Status::Ok) return s;
  if (start < 0 || end < 0) return Status::InvalidArgument;
  const std::string value = t.widget->ValueText();
  const TextSpan span{ByteOffsetOfCodePoint(value, static_cast<size_t>(start)),
                      ByteOffsetOfCodePoint(value, static_cast<size_t>(end))};
  return text->SelectText(span) ? Status::Ok : Status::InvalidOperation;
}

}  // namespace Quarlo::Widget::Access
