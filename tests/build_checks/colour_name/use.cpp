// SPDX-License-Identifier: MIT
#include "ui_panel.h"

void use(QWidget* form)
{
    Ui::Form().setupUi(form);
}
