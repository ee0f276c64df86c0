// SPDX-License-Identifier: MIT
#include "windows/caixa_sobre.h"

#include "platform/dialog_frame.h"
#include "platform/wayland_dialog.h"
#include "ui_caixa_sobre.h"
#include "windows/application.h"

TCaixaSobre::TCaixaSobre(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TCaixaSobre>())
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ui->setupUi(this);
    setFixedSize(size()); // as its description gives it
    ui->OKButton->setDefault(true);
    connect_handler(ui->OKButton, &QPushButton::clicked, this, &TCaixaSobre::OKButtonClick);
    keep_in_dialog_frame(this);
    keep_dialog_in_view(this);
}

TCaixaSobre::~TCaixaSobre() = default;

void TCaixaSobre::showPage(const QString& caption, const QString& page)
{
    setWindowTitle(caption);
    ui->Notebook1->setActivePage(page);
    ui->OKButton->setFocus();
    exec();
}

void TCaixaSobre::OKButtonClick()
{
    accept();
}
