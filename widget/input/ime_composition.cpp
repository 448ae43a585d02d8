/*
 * Converts an input-method composition counted in code points into an ImeEvent counted in UTF-16
 * units. The caret and the attributes are expanded per code point.
 */
#include "widget/input/ime_composition.h"

#include <string>

#include "widget/utf_text.h"

namespace Quarlo::Widget::Input {

ImeEvent CompositionUpdate(std::string_view text, size_t caretCodePoints,
                           const std::vector<ImeAttribute>& attributes) {
  ImeEvent e;
  e.kind = ImeEventKind::Updated;
  e.text = std::string(text);
  const std::vector<char32_t> codePoints = CodePointsOf(text);
  for (size_t i = 0; i < codePoints.size(); ++i) {
    const ImeAttribute attribute = i < attributes.size() ? attributes[i] : ImeAttribute::Input;
    // A code point outside the 16-bit range takes two units and two attribute bytes. For "a", such
    // a character, then "b", with caret 2, the caret becomes 3 and there are 4 attribute bytes.
    const size_t units = Utf16Units(codePoints[i]);
    e.attributes.insert(e.attributes.end(), units, static_cast<uint8_t>(attribute));
    if (i < caretCodePoints) e.caret += static_cast<int32_t>(units);
  }
  return e;
}

}  // namespace Quarlo::Widget::Input
