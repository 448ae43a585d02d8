// What an element says about itself in ATK's terms: its name and description, its role, its states, its
// object attributes (position in a set, level, id) and the relations between a label and its control.

#include <string>
#include <vector>

#include "widget/detail/gtk/gtk_access.h"
#include "widget/detail/gtk/gtk_access_parts.h"

namespace Quarlo::Widget::Detail {
namespace {

using Access::ElementProperties;
using Access::Provider;

// Maps the element's role to an ATK role; two cases also look at other properties. An Edit with
// isPassword becomes password text and otherwise an entry. A MenuItem that reports any toggle
// state, even Off, becomes a check menu item. Header and every role not listed become a panel, so
// a Button reports ATK_ROLE_PUSH_BUTTON and an unlisted role reports ATK_ROLE_PANEL.
AtkRole RoleOf(const ElementProperties& p) {
  switch (p.role) {
    case Role::Window:
      return ATK_ROLE_FRAME;
    case Role::Dialog:
      return ATK_ROLE_DIALOG;
    case Role::Group:
      return ATK_ROLE_GROUPING;
    case Role::Text:
      return ATK_ROLE_LABEL;
    case Role::Image:
      return ATK_ROLE_IMAGE;
    case Role::Button:
      return ATK_ROLE_PUSH_BUTTON;
    case Role::CheckBox:
      return ATK_ROLE_CHECK_BOX;
    case Role::RadioButton:
      return ATK_ROLE_RADIO_BUTTON;
    case Role::ToggleSwitch:
      return ATK_ROLE_TOGGLE_BUTTON;
    case Role::ProgressBar:
      return ATK_ROLE_PROGRESS_BAR;
    case Role::Separator:
      return ATK_ROLE_SEPARATOR;
    case Role::Edit:
      return p.isPassword ? ATK_ROLE_PASSWORD_TEXT : ATK_ROLE_ENTRY;
    case Role::ComboBox:
      return ATK_ROLE_COMBO_BOX;
    case Role::List:
      return ATK_ROLE_LIST_BOX;
    case Role::ListItem:
      return ATK_ROLE_LIST_ITEM;
    case Role::Tree:
      return ATK_ROLE_TREE;
    case Role::TreeItem:
      return ATK_ROLE_TREE_ITEM;
    case Role::Menu:
      return ATK_ROLE_MENU;
    case Role::MenuItem:
      return p.toggleState ? ATK_ROLE_CHECK_MENU_ITEM : ATK_ROLE_MENU_ITEM;
    case Role::ToolBar:
      return ATK_ROLE_TOOL_BAR;
    case Role::StatusBar:
      return ATK_ROLE_STATUSBAR;
    case Role::ScrollBar:
      return ATK_ROLE_SCROLL_BAR;
    case Role::ToolTip:
      return ATK_ROLE_TOOL_TIP;
    case Role::Header:
      return ATK_ROLE_PANEL;
    case Role::HeaderItem:
      return ATK_ROLE_COLUMN_HEADER;
    case Role::Slider:
      return ATK_ROLE_SLIDER;
    case Role::TabItem:
      return ATK_ROLE_PAGE_TAB;
    case Role::Spinner:
      return ATK_ROLE_SPIN_BUTTON;
    case Role::DataGrid:
      return ATK_ROLE_TABLE;
    case Role::Notification:
      return ATK_ROLE_NOTIFICATION;
    default:
      return ATK_ROLE_PANEL;
  }
}

// Each target is looked up with AccessibleFor, and a target without an object is skipped, so the
// relation can have fewer targets than given. Adding by type puts later targets into the same
// relation of that type rather than creating a second one.
void AddRelation(AtkRelationSet* set, AtkRelationType type, const std::vector<Access::Provider>& targets) {
  for (const Provider& target : targets) {
    if (AtkObject* object = AccessibleFor(target)) atk_relation_set_add_relation_by_type(set, type, object);
  }
}

}  // namespace

// The properties are read again on every call. The name is copied into the object's own string so
// the returned pointer stays valid after this function returns. If reading fails, the name is
// empty.
const gchar* ElementName(AtkObject* object) {
  ElementObject* self = AsElement(object);
  const auto props = self->element->Properties();
  *self->name = props.Ok() ? props.value.name : std::string{};
  // The pointer is borrowed and stays valid only until the next ElementName call on this object,
  // which may reallocate the string.
  return self->name->c_str();
}

// The description is kept in its own string, so a pointer from ElementName is not invalidated by
// this call, or the reverse.
const gchar* ElementDescription(AtkObject* object) {
  ElementObject* self = AsElement(object);
  const auto props = self->element->Properties();
  *self->description = props.Ok() ? props.value.description : std::string{};
  return self->description->c_str();
}

AtkRole ElementRole(AtkObject* object) {
  const auto props = AsElement(object)->element->Properties();
  // ATK_ROLE_INVALID signals that the element's properties could not be read.
  return props.Ok() ? RoleOf(props.value) : ATK_ROLE_INVALID;
}

// Each call builds a new set for the caller. An element whose properties cannot be read reports
// only DEFUNCT.
AtkStateSet* ElementStates(AtkObject* object) {
  AtkStateSet* set = atk_state_set_new();
  const auto r = AsElement(object)->element->Properties();
  if (!r.Ok()) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const ElementProperties& p = r.value;
  // When the flag is left out the state is added unconditionally. This is how the SELECTABLE,
  // CHECKABLE and EXPANDABLE markers are set.
  auto add = [set](AtkStateType state, bool on = true) {
    if (on) atk_state_set_add_state(set, state);
  };
  add(ATK_STATE_ENABLED, p.isEnabled);
  add(ATK_STATE_SENSITIVE, p.isEnabled);
  add(ATK_STATE_VISIBLE, p.isShown);
  // An element that is shown but offscreen, for example scrolled out of view, gets VISIBLE without
  // SHOWING.
  add(ATK_STATE_SHOWING, p.isShown && !p.isOffscreen);
  add(ATK_STATE_FOCUSABLE, p.isKeyboardFocusable);
  add(ATK_STATE_FOCUSED, p.hasKeyboardFocus);
  // isSelected is optional. Only elements that report a selection state are selectable, and
  // SELECTED is added only when that state is true.
  if (p.isSelected) {
    add(ATK_STATE_SELECTABLE);
    add(ATK_STATE_SELECTED, *p.isSelected);
  }
  if (p.toggleState) {
    add(ATK_STATE_CHECKABLE);
    // One toggle value sets at most one of CHECKED or INDETERMINATE. Off sets neither and leaves
    // only CHECKABLE.
    add(ATK_STATE_CHECKED, *p.toggleState == ToggleState::On);
    add(ATK_STATE_INDETERMINATE, *p.toggleState == ToggleState::Indeterminate);
    // PRESSED is added only for a ToggleSwitch that is On, to go with its toggle-button role.
    add(ATK_STATE_PRESSED, p.role == Role::ToggleSwitch && *p.toggleState == ToggleState::On);
  }
  if (p.expandState) {
    add(ATK_STATE_EXPANDABLE);
    add(ATK_STATE_EXPANDED, *p.expandState == ExpandState::Expanded);
  }
  if (p.role == Role::Edit) {
    // When the element gives no read-only value, a disabled edit counts as read-only. For example,
    // no value with isEnabled false gives READ_ONLY and no EDITABLE; no value with isEnabled true
    // gives EDITABLE.
    const bool readOnly = p.valueIsReadOnly.value_or(!p.isEnabled);
    add(ATK_STATE_EDITABLE, !readOnly);
    add(ATK_STATE_READ_ONLY, readOnly);
    // Every Edit is reported as single-line.
    add(ATK_STATE_SINGLE_LINE);
  }
  // An orientation that is neither horizontal nor vertical adds neither flag.
  add(ATK_STATE_HORIZONTAL, p.orientation == Orientation::Horizontal);
  add(ATK_STATE_VERTICAL, p.orientation == Orientation::Vertical);
  add(ATK_STATE_MODAL, p.isDialog);
  // This is a separate query on the provider. A failure, or a false result, adds nothing.
  if (const auto multi = AsElement(object)->element->CanSelectMultiple(); multi.Ok() && multi.value) {
    add(ATK_STATE_MULTISELECTABLE);
  }
  return set;
}

// Position in a set and level, where the element reports them, as AT-SPI's object attributes.
AtkAttributeSet* ElementAttributes(AtkObject* object) {
  const auto r = AsElement(object)->element->Properties();
  // A null list is ATK's empty attribute set, which is what a failed read returns.
  AtkAttributeSet* set = nullptr;
  if (!r.Ok()) return set;
  // Each attribute and both of its strings are allocated with GLib, so the caller can free the
  // whole set. Prepending reverses the order, so the toolkit entry ends up at the head of the
  // list.
  auto add = [&set](const char* name, const std::string& value) {
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup(name);
    attribute->value = g_strdup(value.c_str());
    set = g_slist_prepend(set, attribute);
  };
  const ElementProperties& p = r.value;
  // Zero means the element does not report the value. Only positive numbers are added, so an item
  // third of five gives posinset 3 and setsize 5.
  if (p.positionInSet > 0) add("posinset", std::to_string(p.positionInSet));
  if (p.sizeOfSet > 0) add("setsize", std::to_string(p.sizeOfSet));
  if (p.level > 0) add("level", std::to_string(p.level));
  if (!p.automationId.empty()) add("id", p.automationId);
  if (!p.localizedRole.empty()) add("roledescription", p.localizedRole);
  if (!p.itemStatus.empty()) add("status", p.itemStatus);
  // This entry is added whenever the properties could be read.
  add("toolkit", "QuarloWidget");
  return set;
}

// A label names its control and the control is labelled by it.
AtkRelationSet* ElementRelations(AtkObject* object) {
  // A new set is built on each call. It is left empty when neither query yields anything.
  AtkRelationSet* set = atk_relation_set_new();
  const Provider& element = *AsElement(object)->element;
  // A failed query or a null target adds no LABEL_FOR relation.
  if (const auto target = element.LabelTarget(); target.Ok() && target.value) {
    AddRelation(set, ATK_RELATION_LABEL_FOR, {*target.value});
  }
  // A failed query adds nothing, and so does an empty list, because AddRelation has no target to
  // add.
  if (const auto labels = element.Labels(); labels.Ok()) {
    AddRelation(set, ATK_RELATION_LABELLED_BY, labels.value);
  }
  return set;
}

}  // namespace Quarlo::Widget::Detail
