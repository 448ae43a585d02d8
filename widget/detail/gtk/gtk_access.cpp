// The ATK side of accessibility: the GtkWindow subclass whose accessible holds the window's elements, the
// element objects (one GType per combination of interfaces, so that a button never claims to hold text),
// their roles, names, states and tree, the cache that gives each element one object, and the sink that
// turns the toolkit's events into ATK signals.

#include "widget/detail/gtk/gtk_access.h"

#include <gtk/gtk-a11y.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "widget/access/events.h"
#include "widget/window.h"

namespace Quarlo::Widget::Detail {
namespace {

using Access::Direction;
using Access::ElementProperties;
using Access::Pattern;
using Access::Provider;

// --- Element objects ---

struct ElementObject {
  AtkObject parent;
  Provider* element;
  std::string* name;         // the text get_name last returned (ATK hands out borrowed strings)
  std::string* description;  // likewise for get_description
  std::string* text;         // the value text last reported, to describe a change as removal and insertion
};

struct ElementObjectClass {
  AtkObjectClass parent;
};

GType ElementBaseType();

ElementObject* AsElement(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_TYPE(object, ElementBaseType()) ? reinterpret_cast<ElementObject*>(object)
                                                                : nullptr;
}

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

const gchar* ElementName(AtkObject* object) {
  ElementObject* self = AsElement(object);
  const auto props = self->element->Properties();
  *self->name = props.Ok() ? props.value.name : std::string{};
  return self->name->c_str();
}

const gchar* ElementDescription(AtkObject* object) {
  ElementObject* self = AsElement(object);
  const auto props = self->element->Properties();
  *self->description = props.Ok() ? props.value.description : std::string{};
  return self->description->c_str();
}

AtkRole ElementRole(AtkObject* object) {
  const auto props = AsElement(object)->element->Properties();
  return props.Ok() ? RoleOf(props.value) : ATK_ROLE_INVALID;
}

// The ATK parent: the element's parent, the window's accessible above the top elements.
AtkObject* ElementParent(AtkObject* object) {
  const Provider& element = *AsElement(object)->element;
  if (element.IsFragmentRoot()) {
    Window* window = element.LiveWindow();
    return window && window->Handle() ? gtk_widget_get_accessible(static_cast<GtkWidget*>(window->Handle()))
                                      : nullptr;
  }
  const auto parent = element.Navigate(Direction::Parent);
  return parent.Ok() && parent.value ? AccessibleFor(*parent.value) : nullptr;
}

gint ElementChildCount(AtkObject* object) {
  return static_cast<gint>(ChildrenOf(*AsElement(object)->element).size());
}

AtkObject* ElementChild(AtkObject* object, gint index) {
  const std::vector<Provider> children = ChildrenOf(*AsElement(object)->element);
  if (index < 0 || index >= static_cast<gint>(children.size())) return nullptr;
  return ATK_OBJECT(g_object_ref(AccessibleFor(children[static_cast<size_t>(index)])));
}

gint IndexAmong(const std::vector<Provider>& siblings, const Provider& element) {
  for (size_t k = 0; k < siblings.size(); ++k) {
    if (siblings[k] == element) return static_cast<gint>(k);
  }
  return -1;
}

gint ElementIndexInParent(AtkObject* object) {
  const Provider& element = *AsElement(object)->element;
  if (element.IsFragmentRoot()) return 0;
  const auto parent = element.Navigate(Direction::Parent);
  if (!parent.Ok() || !parent.value) return -1;
  return IndexAmong(ChildrenOf(*parent.value), element);
}

AtkStateSet* ElementStates(AtkObject* object) {
  AtkStateSet* set = atk_state_set_new();
  const auto r = AsElement(object)->element->Properties();
  if (!r.Ok()) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const ElementProperties& p = r.value;
  auto add = [set](AtkStateType state, bool on = true) {
    if (on) atk_state_set_add_state(set, state);
  };
  add(ATK_STATE_ENABLED, p.isEnabled);
  add(ATK_STATE_SENSITIVE, p.isEnabled);
  add(ATK_STATE_VISIBLE, p.isShown);
  add(ATK_STATE_SHOWING, p.isShown && !p.isOffscreen);
  add(ATK_STATE_FOCUSABLE, p.isKeyboardFocusable);
  add(ATK_STATE_FOCUSED, p.hasKeyboardFocus);
  if (p.isSelected) {
    add(ATK_STATE_SELECTABLE);
    add(ATK_STATE_SELECTED, *p.isSelected);
  }
  if (p.toggleState) {
    add(ATK_STATE_CHECKABLE);
    add(ATK_STATE_CHECKED, *p.toggleState == ToggleState::On);
    add(ATK_STATE_INDETERMINATE, *p.toggleState == ToggleState::Indeterminate);
    add(ATK_STATE_PRESSED, p.role == Role::ToggleSwitch && *p.toggleState == ToggleState::On);
  }
  if (p.expandState) {
    add(ATK_STATE_EXPANDABLE);
    add(ATK_STATE_EXPANDED, *p.expandState == ExpandState::Expanded);
  }
  if (p.role == Role::Edit) {
    const bool readOnly = p.valueIsReadOnly.value_or(!p.isEnabled);
    add(ATK_STATE_EDITABLE, !readOnly);
    add(ATK_STATE_READ_ONLY, readOnly);
    add(ATK_STATE_SINGLE_LINE);
  }
  add(ATK_STATE_HORIZONTAL, p.orientation == Orientation::Horizontal);
  add(ATK_STATE_VERTICAL, p.orientation == Orientation::Vertical);
  add(ATK_STATE_MODAL, p.isDialog);
  if (const auto multi = AsElement(object)->element->CanSelectMultiple(); multi.Ok() && multi.value) {
    add(ATK_STATE_MULTISELECTABLE);
  }
  return set;
}

// Position in a set and level, where the element reports them, as AT-SPI's object attributes.
AtkAttributeSet* ElementAttributes(AtkObject* object) {
  const auto r = AsElement(object)->element->Properties();
  AtkAttributeSet* set = nullptr;
  if (!r.Ok()) return set;
  auto add = [&set](const char* name, const std::string& value) {
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup(name);
    attribute->value = g_strdup(value.c_str());
    set = g_slist_prepend(set, attribute);
  };
  const ElementProperties& p = r.value;
  if (p.positionInSet > 0) add("posinset", std::to_string(p.positionInSet));
  if (p.sizeOfSet > 0) add("setsize", std::to_string(p.sizeOfSet));
  if (p.level > 0) add("level", std::to_string(p.level));
  if (!p.automationId.empty()) add("id", p.automationId);
  if (!p.localizedRole.empty()) add("roledescription", p.localizedRole);
  if (!p.itemStatus.empty()) add("status", p.itemStatus);
  add("toolkit", "QuarloWidget");
  return set;
}

void AddRelation(AtkRelationSet* set, AtkRelationType type, const std::vector<Access::Provider>& targets) {
  for (const Provider& target : targets) {
    if (AtkObject* object = AccessibleFor(target)) atk_relation_set_add_relation_by_type(set, type, object);
  }
}

// A label names its control and the control is labelled by it.
AtkRelationSet* ElementRelations(AtkObject* object) {
  AtkRelationSet* set = atk_relation_set_new();
  const Provider& element = *AsElement(object)->element;
  if (const auto target = element.LabelTarget(); target.Ok() && target.value) {
    AddRelation(set, ATK_RELATION_LABEL_FOR, {*target.value});
  }
  if (const auto labels = element.Labels(); labels.Ok()) {
    AddRelation(set, ATK_RELATION_LABELLED_BY, labels.value);
  }
  return set;
}

void ElementFinalize(GObject* object) {
  ElementObject* self = AsElement(object);
  delete self->element;
  delete self->name;
  delete self->description;
  delete self->text;
  // The parent of the base type, not of the object's own class: every element type derives from the base,
  // whose class this function is, and asking the object's class would run it a second time.
  G_OBJECT_CLASS(g_type_class_peek_parent(g_type_class_peek(ElementBaseType())))->finalize(object);
}

void ElementClassInit(gpointer klass, gpointer) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = ElementName;
  atk->get_description = ElementDescription;
  atk->get_role = ElementRole;
  atk->get_parent = ElementParent;
  atk->get_n_children = ElementChildCount;
  atk->ref_child = ElementChild;
  atk->get_index_in_parent = ElementIndexInParent;
  atk->ref_state_set = ElementStates;
  atk->get_attributes = ElementAttributes;
  atk->ref_relation_set = ElementRelations;
  G_OBJECT_CLASS(klass)->finalize = ElementFinalize;
}

GType ElementBaseType() {
  static GType type = 0;
  if (type == 0) {
    const GTypeInfo info{sizeof(ElementObjectClass), nullptr, nullptr, ElementClassInit, nullptr, nullptr,
                         sizeof(ElementObject), 0, nullptr, nullptr};
    type = g_type_register_static(ATK_TYPE_OBJECT, "QuarloAccessible", &info, GTypeFlags(0));
  }
  return type;
}

template <typename Iface>
void AddInterface(GType type, GType iface, void (*init)(Iface*)) {
  const GInterfaceInfo info{reinterpret_cast<GInterfaceInitFunc>(+[](gpointer g, gpointer data) {
                              reinterpret_cast<void (*)(Iface*)>(data)(static_cast<Iface*>(g));
                            }),
                            nullptr, reinterpret_cast<gpointer>(init)};
  g_type_add_interface_static(type, iface, &info);
}

// One subtype of the element object per combination of interfaces, made when first needed.
GType ElementType(unsigned interfaces) {
  static std::map<unsigned, GType> types;
  if (auto it = types.find(interfaces); it != types.end()) return it->second;
  const std::string name = "QuarloAccessible" + std::to_string(interfaces);
  const GTypeInfo info{sizeof(ElementObjectClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                       sizeof(ElementObject), 0, nullptr, nullptr};
  const GType type = g_type_register_static(ElementBaseType(), name.c_str(), &info, GTypeFlags(0));
  AddInterface(type, ATK_TYPE_COMPONENT, InitComponent);
  if (interfaces & kAction) AddInterface(type, ATK_TYPE_ACTION, InitAction);
  if (interfaces & kValue) AddInterface(type, ATK_TYPE_VALUE, InitValue);
  if (interfaces & kText) AddInterface(type, ATK_TYPE_TEXT, InitText);
  if (interfaces & kEditableText) AddInterface(type, ATK_TYPE_EDITABLE_TEXT, InitEditableText);
  if (interfaces & kSelection) AddInterface(type, ATK_TYPE_SELECTION, InitSelection);
  if (interfaces & kTable) AddInterface(type, ATK_TYPE_TABLE, InitTable);
  if (interfaces & kTableCell) AddInterface(type, ATK_TYPE_TABLE_CELL, InitTableCell);
  if (interfaces & kImage) AddInterface(type, ATK_TYPE_IMAGE, InitImage);
  types[interfaces] = type;
  return type;
}

unsigned InterfacesOf(const Provider& element) {
  auto has = [&element](Pattern p) { return element.Supports(p).value; };
  unsigned set = kComponent;
  if (has(Pattern::Invoke) || has(Pattern::Toggle) || has(Pattern::SelectionItem) || has(Pattern::ExpandCollapse)) {
    set |= kAction;
  }
  if (has(Pattern::RangeValue)) set |= kValue;
  const auto props = element.Properties();
  const Role role = props.Ok() ? props.value.role : Role::Pane;
  if (role == Role::Edit || (role == Role::ComboBox && has(Pattern::Value))) set |= kText | kEditableText;
  if (has(Pattern::Selection)) set |= kSelection;
  if (has(Pattern::Grid)) set |= kTable;
  if (has(Pattern::GridItem)) set |= kTableCell;
  if (role == Role::Image) set |= kImage;
  return set;
}

// --- The cache: one object per element while it lives ---

using ElementKey = std::tuple<const HostLink*, uint32_t, ItemId>;

std::map<ElementKey, AtkObject*>& Cache() {
  static auto* cache = new std::map<ElementKey, AtkObject*>;
  return *cache;
}

ElementKey KeyOf(const Provider& element) {
  return {element.HostKey(), element.WidgetId(), element.Item()};
}

// Tells clients an object's element is gone and lets go of it.
void Retire(AtkObject* object) {
  atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
  g_object_unref(object);
}

// Drops the objects of elements that no longer exist (after the tree changed).
void PruneCache() {
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end();) {
    if (AsElement(it->second)->element->Check() != Access::Status::Ok) {
      AtkObject* gone = it->second;
      it = cache.erase(it);
      Retire(gone);
    } else {
      ++it;
    }
  }
}

// --- Events ---

void NotifyText(ElementObject* self) {
  const auto value = self->element->Value();
  const std::string now = value.Ok() ? value.value : std::string{};
  if (now == *self->text) return;
  const glong oldLength = g_utf8_strlen(self->text->c_str(), -1);
  if (oldLength > 0) g_signal_emit_by_name(self, "text-remove", 0, oldLength, self->text->c_str());
  *self->text = now;
  if (!now.empty()) g_signal_emit_by_name(self, "text-insert", 0, g_utf8_strlen(now.c_str(), -1), now.c_str());
}

// A notification appeared: it is added to its parent's children (with the object, so that a client need not
// look for it), it is showing, and its text is announced where ATK carries announcements (2.46 and later).
void Announce(AtkObject* object) {
  if (AtkObject* parent = atk_object_get_parent(object)) {
    g_signal_emit_by_name(parent, "children-changed::add", atk_object_get_index_in_parent(object), object);
  }
  atk_object_notify_state_change(object, ATK_STATE_SHOWING, TRUE);
  static const bool canAnnounce = g_signal_lookup("announcement", ATK_TYPE_OBJECT) != 0;
  if (canAnnounce) g_signal_emit_by_name(object, "announcement", atk_object_get_name(object));
}

class AtkEventSink : public Access::IEventSink {
 public:
  bool Listening() const override { return true; }
  void Raise(const Provider& element, AutomationEvent kind) override;

 private:
  GWeakRef focused_{};
};

void AtkEventSink::Raise(const Provider& element, AutomationEvent kind) {
  // Only what a screen reader must hear makes an object a client has not seen yet: where the focus went, a
  // menu or tooltip that appeared, a notification.
  const bool announced = kind == AutomationEvent::FocusChanged || kind == AutomationEvent::MenuOpened ||
                         kind == AutomationEvent::ToolTipOpened || kind == AutomationEvent::NotificationShown;
  AtkObject* object = nullptr;
  if (announced || element.IsWindowElement()) {
    object = AccessibleFor(element);
  } else if (auto it = Cache().find(KeyOf(element)); it != Cache().end()) {
    object = it->second;
  }
  if (kind == AutomationEvent::StructureChanged) PruneCache();
  if (!object) return;
  switch (kind) {
    case AutomationEvent::FocusChanged: {
      if (auto* previous = static_cast<AtkObject*>(g_weak_ref_get(&focused_))) {
        if (previous != object) atk_object_notify_state_change(previous, ATK_STATE_FOCUSED, FALSE);
        g_object_unref(previous);
      }
      g_weak_ref_set(&focused_, object);
      atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
      break;
    }
    case AutomationEvent::NameChanged:
      g_object_notify(G_OBJECT(object), "accessible-name");
      break;
    case AutomationEvent::HelpTextChanged:
      g_object_notify(G_OBJECT(object), "accessible-description");
      break;
    case AutomationEvent::ValueChanged:
    case AutomationEvent::RangeValueChanged:
      if (ElementObject* self = AsElement(object); self && ATK_IS_TEXT(object)) NotifyText(self);
      g_object_notify(G_OBJECT(object), "accessible-value");
      break;
    case AutomationEvent::ToggleStateChanged: {
      const auto props = element.Properties();
      const bool on = props.Ok() && props.value.toggleState == ToggleState::On;
      atk_object_notify_state_change(object, ATK_STATE_CHECKED, on);
      break;
    }
    case AutomationEvent::ExpandCollapseChanged: {
      const auto props = element.Properties();
      atk_object_notify_state_change(object, ATK_STATE_EXPANDED,
                                     props.Ok() && props.value.expandState == ExpandState::Expanded);
      break;
    }
    case AutomationEvent::EnabledChanged: {
      const auto props = element.Properties();
      const bool enabled = props.Ok() && props.value.isEnabled;
      atk_object_notify_state_change(object, ATK_STATE_ENABLED, enabled);
      atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, enabled);
      break;
    }
    case AutomationEvent::OffscreenChanged: {
      const auto props = element.Properties();
      atk_object_notify_state_change(object, ATK_STATE_SHOWING, props.Ok() && !props.value.isOffscreen);
      break;
    }
    case AutomationEvent::ElementSelected:
    case AutomationEvent::AddedToSelection:
    case AutomationEvent::RemovedFromSelection: {
      atk_object_notify_state_change(object, ATK_STATE_SELECTED, kind != AutomationEvent::RemovedFromSelection);
      if (AtkObject* parent = atk_object_get_parent(object); parent && ATK_IS_SELECTION(parent)) {
        g_signal_emit_by_name(parent, "selection-changed");
      }
      break;
    }
    case AutomationEvent::SelectionInvalidated:
      if (ATK_IS_SELECTION(object)) g_signal_emit_by_name(object, "selection-changed");
      break;
    case AutomationEvent::StructureChanged:
      // Which children came or went is not known: the change is reported without detail or child, which the
      // AT-SPI bridge passes on as it is (an "add" without a child makes it fetch child -1, which fails).
      g_signal_emit_by_name(object, "children-changed", -1, nullptr);
      break;
    case AutomationEvent::MenuOpened:
    case AutomationEvent::ToolTipOpened:
    case AutomationEvent::MenuClosed:
    case AutomationEvent::ToolTipClosed: {
      const bool opened = kind == AutomationEvent::MenuOpened || kind == AutomationEvent::ToolTipOpened;
      atk_object_notify_state_change(object, ATK_STATE_SHOWING, opened);
      atk_object_notify_state_change(object, ATK_STATE_VISIBLE, opened);
      break;
    }
    case AutomationEvent::ScrollChanged:
    case AutomationEvent::ItemStatusChanged:
      g_object_notify(G_OBJECT(object), "accessible-value");
      break;
    case AutomationEvent::NotificationShown:
      Announce(object);
      break;
  }
}

// A client has walked into a window: from now on events are raised.
void ClientArrived() {
  static AtkEventSink sink;
  if (Access::ClientsSeen()) return;
  Access::MarkClientsSeen();
  Access::SetEventSink(&sink);
}

// --- The window's accessible: GTK's own for a window, with the toolkit's elements as its children ---

Window* WindowOf(AtkObject* object) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
  return widget ? static_cast<Window*>(g_object_get_data(G_OBJECT(widget), "quarlo-window")) : nullptr;
}

// What the window's accessible holds: the root element when the root is one, else the window element's
// children.
std::vector<Provider> WindowChildren(AtkObject* object) {
  Window* window = WindowOf(object);
  if (!window || !window->Handle()) return {};
  ClientArrived();
  const Provider root = Provider::Root(*window);
  if (!root.IsWindowElement()) return {root};
  return ChildrenOf(root);
}

gint WindowChildCount(AtkObject* object) { return static_cast<gint>(WindowChildren(object).size()); }

AtkObject* WindowChild(AtkObject* object, gint index) {
  const std::vector<Provider> children = WindowChildren(object);
  if (index < 0 || index >= static_cast<gint>(children.size())) return nullptr;
  return ATK_OBJECT(g_object_ref(AccessibleFor(children[static_cast<size_t>(index)])));
}

void WindowInitialize(AtkObject* object, gpointer data) {
  ATK_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->initialize(object, data);
  if (Window* window = static_cast<Window*>(g_object_get_data(G_OBJECT(data), "quarlo-window"))) {
    const Role role = Access::WindowRole(*window);
    if (role == Role::Dialog) atk_object_set_role(object, ATK_ROLE_DIALOG);
  }
}

AtkComponentIface* parentComponent = nullptr;

AtkObject* WindowChildAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
  AtkObject* object = ATK_OBJECT(component);
  for (const Provider& child : WindowChildren(object)) {
    AtkObject* accessible = AccessibleFor(child);
    if (atk_component_contains(ATK_COMPONENT(accessible), x, y, coords)) {
      return ATK_OBJECT(g_object_ref(accessible));
    }
  }
  return nullptr;
}

void WindowComponentInit(gpointer g, gpointer) {
  auto* iface = static_cast<AtkComponentIface*>(g);
  parentComponent = static_cast<AtkComponentIface*>(g_type_interface_peek_parent(iface));
  iface->ref_accessible_at_point = WindowChildAtPoint;
}

void WindowAccessibleClassInit(gpointer klass, gpointer) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->initialize = WindowInitialize;
  atk->get_n_children = WindowChildCount;
  atk->ref_child = WindowChild;
}

GType WindowAccessibleType() {
  static GType type = 0;
  if (type == 0) {
    GTypeQuery query;
    g_type_query(GTK_TYPE_WINDOW_ACCESSIBLE, &query);
    const GTypeInfo info{static_cast<guint16>(query.class_size), nullptr, nullptr, WindowAccessibleClassInit,
                         nullptr, nullptr, static_cast<guint16>(query.instance_size), 0, nullptr, nullptr};
    type = g_type_register_static(GTK_TYPE_WINDOW_ACCESSIBLE, "QuarloWindowAccessible", &info, GTypeFlags(0));
    const GInterfaceInfo component{WindowComponentInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
  }
  return type;
}

void GtkWindowClassInit(gpointer klass, gpointer) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), WindowAccessibleType());
}

GType ToolkitGtkWindowType() {
  static GType type = 0;
  if (type == 0) {
    GTypeQuery query;
    g_type_query(GTK_TYPE_WINDOW, &query);
    const GTypeInfo info{static_cast<guint16>(query.class_size), nullptr, nullptr, GtkWindowClassInit,
                         nullptr, nullptr, static_cast<guint16>(query.instance_size), 0, nullptr, nullptr};
    type = g_type_register_static(GTK_TYPE_WINDOW, "QuarloGtkWindow", &info, GTypeFlags(0));
  }
  return type;
}

}  // namespace

GtkWidget* NewAccessibleGtkWindow(GtkWindowType type, Window& owner) {
  GtkWidget* widget = GTK_WIDGET(g_object_new(ToolkitGtkWindowType(), "type", type, nullptr));
  g_object_set_data(G_OBJECT(widget), "quarlo-window", &owner);
  return widget;
}

void ForgetAccessibles(const HostLink* host) {
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end();) {
    if (std::get<0>(it->first) == host) {
      AtkObject* gone = it->second;
      it = cache.erase(it);
      Retire(gone);
    } else {
      ++it;
    }
  }
}

AtkObject* AccessibleFor(const Provider& element) {
  if (element.IsWindowElement()) {
    Window* window = element.LiveWindow();
    return window && window->Handle() ? gtk_widget_get_accessible(static_cast<GtkWidget*>(window->Handle()))
                                      : nullptr;
  }
  auto& cache = Cache();
  const ElementKey key = KeyOf(element);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  ClientArrived();
  auto* object = static_cast<ElementObject*>(g_object_new(ElementType(InterfacesOf(element)), nullptr));
  object->element = new Provider(element);
  object->name = new std::string;
  object->description = new std::string;
  const auto value = element.Value();
  object->text = new std::string(value.Ok() ? value.value : std::string{});
  atk_object_initialize(ATK_OBJECT(object), nullptr);
  cache[key] = ATK_OBJECT(object);
  return ATK_OBJECT(object);
}

const Provider* ElementOf(AtkObject* object) {
  ElementObject* self = AsElement(object);
  return self ? self->element : nullptr;
}

std::vector<Provider> ChildrenOf(const Provider& element) {
  std::vector<Provider> children;
  auto next = element.Navigate(Direction::FirstChild);
  // Bounded: a widget whose items name each other in a loop must not hang the screen reader.
  while (next.Ok() && next.value && children.size() < 100000) {
    children.push_back(*next.value);
    next = next.value->Navigate(Direction::NextSibling);
  }
  return children;
}

}  // namespace Quarlo::Widget::Detail
