#pragma once
// What a Provider resolves its weak links to at the start of every request. Internal to widget/access/.

#include "widget/access/access_info.h"
#include "widget/access/provider.h"

namespace Quarlo::Widget::Access {

struct Target {
  Host* host = nullptr;
  Window* window = nullptr;
  Widget* widget = nullptr;  // null for the window element
  bool isItem = false;
  ItemInfo info;  // filled for an item

  // An item's role, a widget's Role, or the window element's WindowRole.
  Quarlo::Widget::Role ElementRole() const;
};

}  // namespace Quarlo::Widget::Access
