// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <initializer_list>
#include <vector>

// X11: the few questions for the X server that Qt has no call for, asked on Qt's own connection.

// Qt's connection, or none when the program is not on X11.
xcb_connection_t* x11_connection();
xcb_window_t x11_root(xcb_connection_t* connection);
xcb_atom_t x11_atom(xcb_connection_t* connection, const char* name);
// Several at the cost of one round trip, in the order of `names`.
std::vector<xcb_atom_t> x11_atoms(
    xcb_connection_t* connection, std::initializer_list<const char*> names);
// A property's 32-bit values; empty when the window has none of that type.
std::vector<uint32_t> x11_property(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type);
// Whoever holds a selection, none when nobody does.
xcb_window_t x11_selection_owner(xcb_connection_t* connection, const char* selection);
xcb_window_t x11_selection_owner(xcb_connection_t* connection, xcb_atom_t selection);
