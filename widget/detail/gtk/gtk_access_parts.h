#pragma once
// What the files of the ATK bridge share. The element objects and their tree, their types and the cache
// that gives each element one object live in gtk_access.cpp; what an element says about itself (name,
// role, states, attributes, relations) in gtk_access_properties.cpp; the toolkit's events turned into ATK
// signals in gtk_access_events.cpp.

#include <atk/atk.h>

#include <string>

#include "widget/access/provider.h"

namespace Quarlo::Widget::Detail {

// The ATK object of one element, which owns a copy of the element's Provider and the strings below.
struct ElementObject {
  AtkObject parent;
  Access::Provider* element;
  std::string* name;         // the text get_name last returned (ATK hands out borrowed strings)
  std::string* description;  // likewise for get_description
  std::string* text;         // the value text last reported, to describe a change as removal and insertion
  Access::TextCaret caret;   // the caret and selection last reported, to tell which of them moved
};

// Every file of the bridge, on an object ATK hands it: the element object, null for objects of others.
ElementObject* AsElement(gpointer object);

// The element class's get_name, get_description, get_role, ref_state_set, get_attributes and
// ref_relation_set, which ATK calls when a client asks.
const gchar* ElementName(AtkObject* object);
const gchar* ElementDescription(AtkObject* object);
AtkRole ElementRole(AtkObject* object);
AtkStateSet* ElementStates(AtkObject* object);
AtkAttributeSet* ElementAttributes(AtkObject* object);
AtkRelationSet* ElementRelations(AtkObject* object);

// The event sink, for an event on an element: the element's object if one was made, else null.
AtkObject* CachedAccessible(const Access::Provider& element);
// The event sink, after the tree changed: drops the objects of elements that no longer exist.
void PruneCache();

// The tree, when a client first walks into a window or asks for an element: from now on events are raised.
void ClientArrived();

}  // namespace Quarlo::Widget::Detail
