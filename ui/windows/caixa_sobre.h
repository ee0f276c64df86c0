// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TCaixaSobre;
}

// The information dialog: the about page "pag1" and the help page "pag3", laid out in
// resources/caixa_sobre.ui. Made by the first command that shows it, then kept, hidden between
// showings, and shown modally.
class TCaixaSobre : public QDialog {
    Q_OBJECT

public:
    explicit TCaixaSobre(QWidget* parent = nullptr);
    ~TCaixaSobre() override;

    // Sets the caption and the page, then shows the dialog modally until it is closed.
    void showPage(const QString& caption, const QString& page);

public slots:
    void OKButtonClick();

private:
    std::unique_ptr<Ui::TCaixaSobre> ui;
};
