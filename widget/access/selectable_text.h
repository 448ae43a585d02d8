#pragma once
// What a widget whose value text has a caret and a selection (a text box) offers accessibility clients
// beside its value: where the caret and the selection are, and moving them. The element model finds it on
// a widget by asking whether the widget implements it; other widgets have no caret to report.

#include <cstddef>

namespace Quarlo::Widget::Access {

// The selection of a text as byte offsets into the widget's value text (code-point boundaries): the caret
// is where the selection was extended to, the anchor where it started; equal when nothing is selected.
struct TextSpan {
  size_t anchor = 0;
  size_t caret = 0;
};

class ISelectableText {
 public:
  virtual ~ISelectableText() = default;
  // The provider asks when a client reads the caret or the selection.
  virtual TextSpan CaretAndSelection() const = 0;
  // The provider calls this when a client moves the caret or selects; offsets past the end mean the end.
  // False when the widget refuses (it has no such text, or takes no selection now).
  virtual bool SelectText(TextSpan span) = 0;
};

}  // namespace Quarlo::Widget::Access
