#pragma once
// Finding a widget in a window's tree by what a screen reader calls it, as a user finds a control by its
// caption.

#include <string>

#include "widget/host.h"
#include "widget/widget.h"

namespace Quarlo::Test {

// The first widget of type T whose accessible name is name (null when there is none).
template <typename T>
T* FindNamed(Quarlo::Widget::Widget* root, const std::string& name) {
  T* found = nullptr;
  Quarlo::Widget::ForEachInTree(root, [&](Quarlo::Widget::Widget* w) {
    auto* typed = dynamic_cast<T*>(w);
    if (!found && typed && typed->AccessibleName() == name) found = typed;
  });
  return found;
}

}  // namespace Quarlo::Test
