// SPDX-License-Identifier: MIT
#pragma once

// What screen readers are told of our own widgets, which Qt's accessibility does not know:
// the main window is a frame, the panels panes or the status bar, the panel buttons push
// buttons with a press action, the announcer and the copy's note notifications, the subject
// list a tree of its visible rows (subject_list.h), and the application holds the open menu
// beside its windows. Installed once at start, before any of them exists: Qt keeps the first
// interface it makes for a widget.
void install_accessible_factory();
