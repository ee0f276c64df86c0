// SPDX-License-Identifier: MIT
#pragma once

class QMenu;

// Screen readers hear the menu open: its opening is told as the focus moving into it.
void tell_menu_opening(QMenu* menu);
