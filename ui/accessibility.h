#pragma once

// What screen readers are told of our own widgets, which Qt's accessibility does not know:
// the main window is a frame, the panels panes or the status bar, the panel buttons push
// buttons with a press action, the announcer a notification. Installed once at start, before
// any of them exists: Qt keeps the first interface it makes for a widget.
void install_accessible_factory();
