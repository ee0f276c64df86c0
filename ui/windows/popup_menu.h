// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>

class QMenu;
class QWidget;

// Opens `menu` at the pointer when the right button is released over `root` or any widget
// inside it, made before or after this call, except the `excluded` ones and what lies inside
// those.
void attach_popup_menu(QWidget* root, QMenu* menu, std::initializer_list<QWidget*> excluded);
