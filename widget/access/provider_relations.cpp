// Provider: relations between elements. A label given a target (a settings caption, a dialog's prompt) is
// reported as that control's label, so that a screen reader can speak the caption on reaching the control and
// a client can go from either to the other.

#include "widget/access/provider.h"
#include "widget/access/provider_target.h"
#include "widget/host.h"
#include "widget/input/label.h"
#include "widget/widget.h"

namespace Quarlo::Widget::Access {
namespace {

// The element a label's target stands for: the target itself, or its nearest element ancestor when it is a
// structural widget (a number box's frame around its text box).
Widget* TargetElement(const Widget& label) {
  const auto* asLabel = dynamic_cast<const Input::Label*>(&label);
  Widget* target = asLabel ? asLabel->Target() : nullptr;
  if (!target || target->GetHost() != label.GetHost() || !target->IsVisibleInTree()) return nullptr;
  return target->IsAccessibilityElement() ? target : AccessibleParent(*target);
}

void CollectLabels(Widget& w, const Widget& target, std::vector<Widget*>& out) {
  if (!w.IsVisible()) return;
  if (w.IsAccessibilityElement() && TargetElement(w) == &target) out.push_back(&w);
  for (const auto& child : w.Children()) CollectLabels(*child, target, out);
}

}  // namespace

Result<OptionalProvider> Provider::LabelTarget() const {
  Target t;
  Result<OptionalProvider> r;
  if ((r.status = Resolve(t)) != Status::Ok || !t.widget || t.isItem || !t.widget->IsVisibleInTree()) {
    return r;
  }
  if (Widget* target = TargetElement(*t.widget)) r.value = For(*target);
  return r;
}

Result<std::vector<Provider>> Provider::Labels() const {
  Target t;
  Result<std::vector<Provider>> r;
  if ((r.status = Resolve(t)) != Status::Ok || !t.widget || t.isItem || !t.host->Root()) return r;
  std::vector<Widget*> labels;
  CollectLabels(*t.host->Root(), *t.widget, labels);
  for (Widget* label : labels) r.value.push_back(For(*label));
  return r;
}

}  // namespace Quarlo::Widget::Access
