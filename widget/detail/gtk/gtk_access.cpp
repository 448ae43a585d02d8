// The ATK side of accessibility: the GtkWindow subclass whose accessible holds the window's elements, the
// element objects (one GType per combination of interfaces, so that a button never claims to hold text) and
// their tree, and the cache that gives each element one object.

#include "widget/detail/gtk/gtk_access.h"

#include <gtk/gtk-a11y.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "widget/detail/gtk/gtk_access_parts.h"
#include "widget/window.h"

namespace Quarlo::Widget::Detail {
namespace {

using Access::Direction;
using Access::Pattern;
using Access::Provider;

// --- Element objects ---

struct ElementObjectClass {
  // The ATK class comes first so that GObject can cast this class to AtkObjectClass. The element
  // types add no class fields of their own.
  AtkObjectClass parent;
};

// Declared ahead because ElementFinalize needs the base type to find the class whose parent
// finalizer it chains to.
GType ElementBaseType();

// The ATK parent: the element's parent, the window's accessible above the top elements.
AtkObject* ElementParent(AtkObject* object) {
  const Provider& element = *AsElement(object)->element;
  // A fragment root's ATK parent is the GtkWindow's accessible, which is the same object
  // AccessibleFor gives for a window element. It is null once the window or its native handle is
  // gone.
  if (element.IsFragmentRoot()) {
    Window* window = element.LiveWindow();
    return window && window->Handle() ? gtk_widget_get_accessible(static_cast<GtkWidget*>(window->Handle()))
                                      : nullptr;
  }
  // A failed navigation and a missing parent both leave the object without a parent.
  const auto parent = element.Navigate(Direction::Parent);
  return parent.Ok() && parent.value ? AccessibleFor(*parent.value) : nullptr;
}

gint ElementChildCount(AtkObject* object) {
  // The count walks the sibling chain afresh on each call, so it follows the widget's current
  // items rather than a stored list.
  return static_cast<gint>(ChildrenOf(*AsElement(object)->element).size());
}

AtkObject* ElementChild(AtkObject* object, gint index) {
  const std::vector<Provider> children = ChildrenOf(*AsElement(object)->element);
  if (index < 0 || index >= static_cast<gint>(children.size())) return nullptr;
  // ref_child hands out a new reference, while AccessibleFor returns the cache's object unreffed,
  // hence the g_object_ref.
  return ATK_OBJECT(g_object_ref(AccessibleFor(children[static_cast<size_t>(index)])));
}

// This is a linear search by Provider equality. It returns -1, ATK's "no index", when the element
// is not among the siblings.
gint IndexAmong(const std::vector<Provider>& siblings, const Provider& element) {
  for (size_t k = 0; k < siblings.size(); ++k) {
    if (siblings[k] == element) return static_cast<gint>(k);
  }
  return -1;
}

gint ElementIndexInParent(AtkObject* object) {
  const Provider& element = *AsElement(object)->element;
  // A fragment root answers 0 without searching. Any other element is found by its position in its
  // parent's children, so the answer matches ElementChild's indices.
  if (element.IsFragmentRoot()) return 0;
  const auto parent = element.Navigate(Direction::Parent);
  if (!parent.Ok() || !parent.value) return -1;
  return IndexAmong(ChildrenOf(*parent.value), element);
}

// Frees the heap members that AccessibleFor allocated with new for this object. The cache has
// already dropped the object by the time its last reference goes.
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

// This runs for the base type only. The subtypes from ElementType pass no class initializer, so
// every element type inherits these virtual functions.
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
  // Installing finalize on the base means every subtype's instances free their members through
  // this one function.
  G_OBJECT_CLASS(klass)->finalize = ElementFinalize;
}

// Registered on the first call and kept in the static after that. The class initializer runs when
// the first instance or class of the type is requested.
GType ElementBaseType() {
  static GType type = 0;
  if (type == 0) {
    const GTypeInfo info{sizeof(ElementObjectClass), nullptr, nullptr, ElementClassInit, nullptr, nullptr,
                         sizeof(ElementObject),      0,       nullptr, nullptr};
    type = g_type_register_static(ATK_TYPE_OBJECT, "QuarloAccessible", &info, GTypeFlags(0));
  }
  return type;
}

template <typename Iface>
void AddInterface(GType type, GType iface, void (*init)(Iface*)) {
  // GInterfaceInitFunc takes (interface, data). The typed Init function travels in the data
  // pointer, and this captureless lambda, made a plain function pointer by unary +, casts it back
  // and calls it with the interface's vtable.
  const GInterfaceInfo info{reinterpret_cast<GInterfaceInitFunc>(+[](gpointer g, gpointer data) {
                              reinterpret_cast<void (*)(Iface*)>(data)(static_cast<Iface*>(g));
                            }),
                            nullptr, reinterpret_cast<gpointer>(init)};
  g_type_add_interface_static(type, iface, &info);
}

// One subtype of the element object per combination of interfaces, made when first needed.
GType ElementType(unsigned interfaces) {
  // GType names must be unique, so each bit set is registered once and reused from here. For
  // example, kComponent|kAction is 3 and gives "QuarloAccessible3".
  static std::map<unsigned, GType> types;
  if (auto it = types.find(interfaces); it != types.end()) return it->second;
  const std::string name = "QuarloAccessible" + std::to_string(interfaces);
  const GTypeInfo info{sizeof(ElementObjectClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                       sizeof(ElementObject),      0,       nullptr, nullptr};
  // The subtype has no class initializer of its own, so name, role, tree and state come from the
  // base.
  const GType type = g_type_register_static(ElementBaseType(), name.c_str(), &info, GTypeFlags(0));
  // The component interface is added to every type, matching the kComponent bit that InterfacesOf
  // always sets.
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

// The set is read once, when AccessibleFor makes the object. The cached object keeps that type
// while it lives, even if the element's patterns change. For example, an Edit element with Invoke
// gives 1+2+8+16 = 27.
unsigned InterfacesOf(const Provider& element) {
  auto has = [&element](Pattern p) { return element.Supports(p).value; };
  unsigned set = kComponent;
  if (has(Pattern::Invoke) || has(Pattern::Toggle) || has(Pattern::SelectionItem) ||
      has(Pattern::ExpandCollapse)) {
    set |= kAction;
  }
  if (has(Pattern::RangeValue)) set |= kValue;
  const auto props = element.Properties();
  // When properties cannot be read, the role is taken as Pane, so no text or image interface is
  // claimed.
  const Role role = props.Ok() ? props.value.role : Role::Pane;
  // A combo box gets text only when it carries a Value pattern, so a plain drop-down list does not
  // claim editable text.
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
  // Allocated and never deleted, so no static destructor runs over the map at exit.
  static auto* cache = new std::map<ElementKey, AtkObject*>;
  return *cache;
}

// Two Providers for the same item of the same widget under the same host give one key, and so
// share one object.
ElementKey KeyOf(const Provider& element) { return {element.HostKey(), element.WidgetId(), element.Item()}; }

// Tells clients an object's element is gone and lets go of it.
void Retire(AtkObject* object) {
  // The defunct state tells clients that still hold the object that its element is gone. The unref
  // then drops the reference the cache owned.
  atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
  g_object_unref(object);
}

// --- The window's accessible: GTK's own for a window, with the toolkit's elements as its children ---

Window* WindowOf(AtkObject* object) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
  // The pointer comes from the "quarlo-window" data set by NewAccessibleGtkWindow. The result is
  // null when the accessible has lost its widget or the widget carries no such data.
  return widget ? static_cast<Window*>(g_object_get_data(G_OBJECT(widget), "quarlo-window")) : nullptr;
}

// What the window's accessible holds: the root element when the root is one, else the window element's
// children.
std::vector<Provider> WindowChildren(AtkObject* object) {
  Window* window = WindowOf(object);
  if (!window || !window->Handle()) return {};
  // Being asked for the window's children is the first sign that a client has walked in, so events
  // are switched on from here.
  ClientArrived();
  const Provider root = Provider::Root(*window);
  // A root that is not the window element becomes the only child. Otherwise the window element is
  // represented by this accessible itself, and its children are listed directly.
  if (!root.IsWindowElement()) return {root};
  return ChildrenOf(root);
}

// The list is rebuilt for each count and each child request, so the two agree only while the tree
// holds still.
gint WindowChildCount(AtkObject* object) { return static_cast<gint>(WindowChildren(object).size()); }

AtkObject* WindowChild(AtkObject* object, gint index) {
  const std::vector<Provider> children = WindowChildren(object);
  if (index < 0 || index >= static_cast<gint>(children.size())) return nullptr;
  return ATK_OBJECT(g_object_ref(AccessibleFor(children[static_cast<size_t>(index)])));
}

void WindowInitialize(AtkObject* object, gpointer data) {
  // GTK's own initialize runs first and sets its role. Only then is a dialog's role put over it.
  ATK_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->initialize(object, data);
  // Here `data` is the GtkWidget. The window data is already on it, because NewAccessibleGtkWindow
  // sets it before anything asks for the accessible.
  if (Window* window = static_cast<Window*>(g_object_get_data(G_OBJECT(data), "quarlo-window"))) {
    const Role role = Access::WindowRole(*window);
    if (role == Role::Dialog) atk_object_set_role(object, ATK_ROLE_DIALOG);
  }
}

AtkComponentIface* parentComponent = nullptr;

AtkObject* WindowChildAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
  AtkObject* object = ATK_OBJECT(component);
  // Only the direct children are tested, in list order, and the first whose extents contain the
  // point wins. A client descends further through the element's own ChildAtPoint.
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
  // Only hit testing is replaced; the rest of the component interface stays GTK's.
  iface->ref_accessible_at_point = WindowChildAtPoint;
}

void WindowAccessibleClassInit(gpointer klass, gpointer) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  // Name, description, states and the other window properties remain as GTK's window accessible
  // gives them.
  atk->initialize = WindowInitialize;
  atk->get_n_children = WindowChildCount;
  atk->ref_child = WindowChild;
}

GType WindowAccessibleType() {
  static GType type = 0;
  if (type == 0) {
    GTypeQuery query;
    // The parent's class and instance sizes are read at run time. The subtype adds no fields, so
    // its sizes must equal the parent's.
    g_type_query(GTK_TYPE_WINDOW_ACCESSIBLE, &query);
    const GTypeInfo info{static_cast<guint16>(query.class_size),
                         nullptr,
                         nullptr,
                         WindowAccessibleClassInit,
                         nullptr,
                         nullptr,
                         static_cast<guint16>(query.instance_size),
                         0,
                         nullptr,
                         nullptr};
    type = g_type_register_static(GTK_TYPE_WINDOW_ACCESSIBLE, "QuarloWindowAccessible", &info, GTypeFlags(0));
    const GInterfaceInfo component{WindowComponentInit, nullptr, nullptr};
    // The component interface is added to the subtype so that its hit test overrides the one
    // inherited from GTK's window accessible.
    g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
  }
  return type;
}

void GtkWindowClassInit(gpointer klass, gpointer) {
  // Each instance of the toolkit's GtkWindow subclass gets the subclass accessible above when GTK
  // makes it on request.
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), WindowAccessibleType());
}

GType ToolkitGtkWindowType() {
  static GType type = 0;
  if (type == 0) {
    GTypeQuery query;
    // As with the accessible type, the subclass reuses GtkWindow's sizes, and its class
    // initializer only swaps the accessible type.
    g_type_query(GTK_TYPE_WINDOW, &query);
    const GTypeInfo info{static_cast<guint16>(query.class_size),
                         nullptr,
                         nullptr,
                         GtkWindowClassInit,
                         nullptr,
                         nullptr,
                         static_cast<guint16>(query.instance_size),
                         0,
                         nullptr,
                         nullptr};
    type = g_type_register_static(GTK_TYPE_WINDOW, "QuarloGtkWindow", &info, GTypeFlags(0));
  }
  return type;
}

}  // namespace

ElementObject* AsElement(gpointer object) {
  // The type check makes this null for GTK's window accessible and for any foreign object, not
  // only for null.
  return G_TYPE_CHECK_INSTANCE_TYPE(object, ElementBaseType()) ? reinterpret_cast<ElementObject*>(object)
                                                               : nullptr;
}

void PruneCache() {
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end();) {
    if (AsElement(it->second)->element->Check() != Access::Status::Ok) {
      AtkObject* gone = it->second;
      // The entry is erased before Retire, because Retire may drop the last reference and finalize
      // the object, which frees its element.
      it = cache.erase(it);
      Retire(gone);
    } else {
      ++it;
    }
  }
}

// Nothing is created here, so events on elements no client has seen find no object and are
// dropped.
AtkObject* CachedAccessible(const Provider& element) {
  const auto it = Cache().find(KeyOf(element));
  return it != Cache().end() ? it->second : nullptr;
}

GtkWidget* NewAccessibleGtkWindow(GtkWindowType type, Window& owner) {
  // The "type" property chooses a top-level or popup window at construction.
  GtkWidget* widget = GTK_WIDGET(g_object_new(ToolkitGtkWindowType(), "type", type, nullptr));
  // The owner is stored without ownership. WindowOf and WindowInitialize read it back from the
  // widget.
  g_object_set_data(G_OBJECT(widget), "quarlo-window", &owner);
  return widget;
}

void ForgetAccessibles(const HostLink* host) {
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end();) {
    // Every element made under this host is retired, in the same erase-then-retire order as
    // PruneCache.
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
  // Window elements are never cached. They always map to the GtkWindow's accessible, or to null
  // when the window or its handle is gone.
  if (element.IsWindowElement()) {
    Window* window = element.LiveWindow();
    return window && window->Handle() ? gtk_widget_get_accessible(static_cast<GtkWidget*>(window->Handle()))
                                      : nullptr;
  }
  auto& cache = Cache();
  const ElementKey key = KeyOf(element);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  ClientArrived();
  // The interface set picks the subtype, so the object's interfaces are fixed at creation.
  auto* object = static_cast<ElementObject*>(g_object_new(ElementType(InterfacesOf(element)), nullptr));
  object->element = new Provider(element);
  object->name = new std::string;
  object->description = new std::string;
  const auto value = element.Value();
  // The value and caret read here are the baselines that the event side compares against, so the
  // first change after creation is reported as a difference from them.
  object->text = new std::string(value.Ok() ? value.value : std::string{});
  object->caret = element.Caret().value;
  atk_object_initialize(ATK_OBJECT(object), nullptr);
  // The reference from g_object_new belongs to the cache, and callers get it borrowed.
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
