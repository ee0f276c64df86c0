#pragma once

#include <xcb/xcb.h>

#include <initializer_list>
#include <vector>

// The few questions for the X server that Qt has no call for, asked on Qt's own connection.
namespace x11 {

// Qt's connection, or none when the program is not on X11.
xcb_connection_t* connection();
xcb_window_t root(xcb_connection_t* connection);
xcb_atom_t atom(xcb_connection_t* connection, const char* name);
// Several at the cost of one round trip, in the order of `names`.
std::vector<xcb_atom_t> atoms(
    xcb_connection_t* connection, std::initializer_list<const char*> names);
// A property's 32-bit values; empty when the window has none of that type.
std::vector<uint32_t> property(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type);
// Whoever holds a selection, none when nobody does.
xcb_window_t selection_owner(xcb_connection_t* connection, const char* selection);

} // namespace x11
