// Provider: the element tree (non-element widgets flattened, hidden subtrees left out, a widget's virtual
// items after its element children), hit testing, keyboard focus and geometry.

#include <algorithm>
#include <cmath>

#include "widget/access/provider.h"
#include "widget/access/provider_target.h"
#include "widget/host.h"
#include "widget/widget.h"
#include "widget/window.h"

namespace Quarlo::Widget::Access {
namespace {

// Invisible children are skipped along with their whole subtrees. A visible non-element is
// replaced by its own element descendants in order; for example, element A followed by non-element
// B holding element C gives [A, C].
void AppendAccessibleChildren(const Widget& w, std::vector<Widget*>& out) {
  for (const auto& child : w.Children()) {
    if (!child->IsVisible()) continue;
    if (child->IsAccessibilityElement()) {
      out.push_back(child.get());
    } else {
      AppendAccessibleChildren(*child, out);
    }
  }
}

// The first top-level virtual item of w, or 0.
ItemId FirstItem(const Widget& w) { return w.ItemChildCount(0) > 0 ? w.ItemChildAt(0, 0) : 0; }

// Item 0 here means the widget itself, unlike ItemElement, where 0 means there is no element.
OptionalProvider ElementOf(Widget* w, ItemId item = 0) {
  if (!w) return std::nullopt;
  return Provider::For(*w, item);
}

OptionalProvider ItemElement(Widget& w, ItemId item) {
  if (item == 0) return std::nullopt;
  return Provider::For(w, item);
}

// The deepest shown element at a window point, searching the topmost (last) children first.
Widget* ElementAt(Widget& w, Point p) {
  // Only children whose visible bounds contain the point are searched, topmost first. A
  // non-element returns null when none of its children match, so the caller goes on to the next
  // sibling.
  const auto& children = w.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Widget& child = **it;
    if (!child.IsVisible() || !child.VisibleBoundsInWindow().Contains(p)) continue;
    if (Widget* found = ElementAt(child, p)) return found;
  }
  return w.IsAccessibilityElement() ? &w : nullptr;
}

// Rounds half away from zero; a value that is not finite or does not fit 32 bits becomes 0.
float RoundCoordinate(float v) {
  // For example, 2.5 becomes 3, -2.5 becomes -3, and NaN or 3e9 becomes 0.
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0f) return 0;
  return std::round(v);
}

Rect RoundRect(Rect r) {
  // Each field is rounded on its own, so the right edge can move by up to one unit compared with
  // rounding it directly.
  return Rect{std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height)};
}

Rect Intersect(Rect a, Rect b) {
  const float left = std::max(a.x, b.x);
  const float top = std::max(a.y, b.y);
  const float right = std::min(a.Right(), b.Right());
  const float bottom = std::min(a.Bottom(), b.Bottom());
  // Rectangles that do not overlap give zero, not negative, size. For example, {0,0,10,10} and
  // {20,0,5,5} give a width of 0 because left is 20 and right is 10.
  return Rect{left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

bool HasArea(Rect r) { return r.width > 0 && r.height > 0; }

Rect ItemRectInWindow(const Widget& w, const ItemInfo& info) {
  // Item bounds are local to the widget; only the origin is converted, and the size is kept as it
  // is.
  const Point origin = w.LocalToWindow({info.bounds.x, info.bounds.y});
  return Rect{origin.x, origin.y, info.bounds.width, info.bounds.height};
}

}  // namespace

std::vector<Widget*> AccessibleChildren(const Widget& w) {
  std::vector<Widget*> out;
  AppendAccessibleChildren(w, out);
  return out;
}

// Null means there is no element ancestor; Navigate then treats the window element as the parent.
Widget* AccessibleParent(const Widget& w) {
  for (Widget* p = w.Parent(); p; p = p->Parent()) {
    if (p->IsAccessibilityElement()) return p;
  }
  return nullptr;
}

Result<OptionalProvider> Provider::Navigate(Direction direction) const {
  Target t;
  Result<OptionalProvider> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  // The kind of target decides which navigation runs: an item, a widget, or otherwise the window
  // element.
  if (t.isItem) return NavigateItem(t, direction);
  if (t.widget) return NavigateWidget(t, direction);
  return NavigateWindow(t, direction);
}

Result<OptionalProvider> Provider::NavigateWindow(const Target& t, Direction direction) const {
  Result<OptionalProvider> r;
  Widget* root = t.host->Root();
  // The window element has only children; asking it for a parent or siblings gives Ok with no
  // value.
  if (!root || (direction != Direction::FirstChild && direction != Direction::LastChild)) return r;
  const std::vector<Widget*> children = AccessibleChildren(*root);
  if (children.empty()) return r;
  r.value = ElementOf(direction == Direction::FirstChild ? children.front() : children.back());
  return r;
}

Result<OptionalProvider> Provider::NavigateWidget(const Target& t, Direction direction) const {
  Result<OptionalProvider> r;
  Widget& w = *t.widget;
  const bool siblingOrParent = direction == Direction::Parent || direction == Direction::NextSibling ||
                               direction == Direction::PreviousSibling;
  // The fragment root has no parent or siblings here: the platform places it among its windows.
  if (isFragmentRoot_ && siblingOrParent) return r;
  switch (direction) {
    case Direction::Parent: {
      Widget* parent = AccessibleParent(w);
      // A widget without an element ancestor is a top-level element whose parent is the window
      // element.
      r.value = parent ? ElementOf(parent) : OptionalProvider(WindowElement(*t.host));
      return r;
    }
    case Direction::NextSibling:
    case Direction::PreviousSibling: {
      Widget* parent = AccessibleParent(w);
      // Top-level elements are siblings among the root's flattened children.
      Widget* container = parent ? parent : t.host->Root();
      if (!container) return r;
      const std::vector<Widget*> siblings = AccessibleChildren(*container);
      const auto at = std::find(siblings.begin(), siblings.end(), &w);
      // A widget missing from its container's flattened children (for example, one inside a hidden
      // subtree) has no siblings.
      if (at == siblings.end()) return r;
      if (direction == Direction::PreviousSibling) {
        if (at != siblings.begin()) r.value = ElementOf(*(at - 1));
      } else if (at + 1 != siblings.end()) {
        r.value = ElementOf(*(at + 1));
      } else if (parent) {
        // The container's virtual items follow its element children.
        r.value = ItemElement(*parent, FirstItem(*parent));
      }
      return r;
    }
    case Direction::FirstChild: {
      const std::vector<Widget*> children = AccessibleChildren(w);
      // Element children come before items, so the first item is reached only when there are no
      // element children.
      r.value = children.empty() ? ItemElement(w, FirstItem(w)) : ElementOf(children.front());
      return r;
    }
    case Direction::LastChild: {
      // Virtual items come last, so the last top-level item is preferred. If the widget returns 0
      // for it, the last element child is used instead.
      const int32_t n = w.ItemChildCount(0);
      if (n > 0) {
        if (ItemId last = w.ItemChildAt(0, n - 1); last != 0) {
          r.value = Provider::For(w, last);
          return r;
        }
      }
      const std::vector<Widget*> children = AccessibleChildren(w);
      if (!children.empty()) r.value = ElementOf(children.back());
      return r;
    }
  }
  return r;
}

Result<OptionalProvider> Provider::NavigateItem(const Target& t, Direction direction) const {
  Result<OptionalProvider> r;
  Widget& w = *t.widget;
  // A parent of 0 marks a top-level item, whose parent is then the widget itself.
  const ItemId parent = w.ItemParent(item_);
  const int32_t index = w.ItemIndex(item_);
  switch (direction) {
    case Direction::Parent:
      r.value = Provider::For(w, parent);
      break;
    case Direction::NextSibling:
      // An index of -1, meaning the item was not found among its siblings, gives no sibling.
      if (index >= 0 && index + 1 < w.ItemChildCount(parent))
        r.value = ItemElement(w, w.ItemChildAt(parent, index + 1));
      break;
    case Direction::PreviousSibling:
      // This mirrors NavigateWidget, where the virtual items follow the element children, so the
      // two directions agree.
      if (index > 0) {
        r.value = ItemElement(w, w.ItemChildAt(parent, index - 1));
      } else if (index == 0 && parent == 0) {
        // Before the first top-level item come the widget's element children.
        const std::vector<Widget*> children = AccessibleChildren(w);
        if (!children.empty()) r.value = ElementOf(children.back());
      }
      break;
    case Direction::FirstChild:
      if (w.ItemChildCount(item_) > 0) r.value = ItemElement(w, w.ItemChildAt(item_, 0));
      break;
    case Direction::LastChild:
      if (const int32_t n = w.ItemChildCount(item_); n > 0)
        r.value = ItemElement(w, w.ItemChildAt(item_, n - 1));
      break;
  }
  return r;
}

Result<OptionalProvider> Provider::ElementFromPoint(Point screen) const {
  Target t;
  Result<OptionalProvider> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  Widget* root = t.host->Root();
  if (!root) return r;
  // The screen point is rounded before it is converted, so points without a valid coordinate land
  // at 0.
  const Point p = t.window->ScreenToWindow(Point{RoundCoordinate(screen.x), RoundCoordinate(screen.y)});
  Widget* found = ElementAt(*root, p);
  if (!found) return r;
  // The item under the point is looked up in the found widget's local coordinates.
  r.value = Provider::For(*found, found->ItemAtPoint(found->WindowToLocal(p)));
  return r;
}

Result<OptionalProvider> Provider::FocusedElement() const {
  Target t;
  Result<OptionalProvider> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  // The search climbs from the focused widget, itself included, to the nearest element and reports
  // that element's focused item. If there is no element on the way, there is no value.
  if (Widget* focused = t.host->Focused()) {
    for (Widget* w = focused; w; w = w->Parent()) {
      if (w->IsAccessibilityElement()) {
        r.value = Provider::For(*w, w->FocusedItem());
        return r;
      }
    }
    return r;
  }
  Widget* root = t.host->Root();
  // Without a focused widget, only a root that is an element with a focused item is reported.
  if (root && root->IsAccessibilityElement() && root->FocusedItem() != 0) {
    r.value = Provider::For(*root, root->FocusedItem());
  }
  return r;
}

Status Provider::SetFocus() const {
  Target t;
  if (Status s = Resolve(t); s != Status::Ok) return s;
  if (!t.widget) return Status::NotSupported;
  Widget& w = *t.widget;
  if (!w.IsEnabledInTree()) return Status::NotEnabled;
  const bool canFocus = w.IsFocusable() && w.IsVisibleInTree();
  // A widget target succeeds only if it can take focus and Focus succeeds; otherwise the result is
  // NotSupported.
  if (!t.isItem) return canFocus && w.Focus(FocusReason::Programmatic) ? Status::Ok : Status::NotSupported;
  if (!t.info.enabled) return Status::NotEnabled;
  if (canFocus && !w.IsFocused()) w.Focus(FocusReason::Programmatic);
  // For an item, the widget is focused only when it can be and is not already. The outcome then
  // rests on FocusItem alone.
  return w.FocusItem(item_) ? Status::Ok : Status::NotSupported;
}

Result<Rect> Provider::BoundingRectangle() const {
  Target t;
  Result<Rect> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  if (!t.widget) {
    // The window element reports its client area in screen coordinates.
    r.value = t.window->ClientScreenRect();
    return r;
  }
  Widget& w = *t.widget;
  Rect local{0, 0, w.ActualSize().width, w.ActualSize().height};
  if (t.isItem) {
    // An item without area returns Ok with the default rectangle.
    if (!HasArea(t.info.bounds)) return r;
    local = t.info.bounds;
  }
  r.value = RoundRect(w.RectToScreen(local));
  return r;
}

bool Provider::OffscreenOf(const Target& t) const {
  if (!t.widget) return !t.window->IsShown();
  Rect visible = t.widget->VisibleBoundsInWindow();
  if (t.isItem) {
    // An item's visible part is its rectangle in the window clipped to the widget's visible
    // bounds. An item without area counts as offscreen.
    visible = HasArea(t.info.bounds) ? Intersect(ItemRectInWindow(*t.widget, t.info), visible) : Rect{};
  }
  if (!HasArea(visible)) return true;
  // Parts left or above the window do not count; what remains must lie inside the client area.
  const float left = std::max(visible.x, 0.0f);
  const float top = std::max(visible.y, 0.0f);
  // Only the left and top are clamped here; the intersection with the client area trims the rest.
  // For example, {-10,-10,30,30} becomes {0,0,20,20}.
  const Rect clamped{left, top, visible.Right() - left, visible.Bottom() - top};
  const Size client = t.host->ClientSize();
  return !HasArea(Intersect(clamped, Rect{0, 0, client.width, client.height}));
}

}  // namespace Quarlo::Widget::Access
