// SPDX-License-Identifier: MIT
#pragma once

// Cartivo's main window.
//
//   content/           message catalogue and subject index: fixed data, standard C++ only
//   browsing/          MessageBrowser: turns picks and previous/next into message texts
//   ui/windows/        this window, the information dialog, the application and start-up
//   ui/controls/       the widgets both windows are made of, on Qt's own classes (BevelPanel,
//                      PanelButton, Outline, SpinButton, Memo, Label, Notebook, BitBtn), and the
//                      descriptions' vocabulary they share (vcl::Color, vcl::Bevel, font heights)
//   ui/accessibility/  what screen readers are told of them
//   ui/platform/       what one system or one Qt version needs; skip it on a first reading
//   resources/         the window descriptions (.ui), pictures, catalogue and subject tree
//
// The layout and the settings of every component are in resources/form_principal.ui; the
// constructor connects each component's event to its handler below, every one through the same
// guard (guarded() in application.h). The handlers are short and call the browser.

#include "controls/font_height.h"
#include "controls/look.h"
#include "message_browser.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TFormPrincipal;
}
class Announcer;
class Note;
class TCaixaSobre;

class TFormPrincipal : public QWidget, public vcl::FontHeight<TFormPrincipal> {
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)

public:
    // `loader` stands in for the catalogue where a test needs it to fail.
    explicit TFormPrincipal(cartivo::MessageBrowser::Loader loader = nullptr);
    ~TFormPrincipal() override;

    // The information dialog, made the first time a command shows it.
    TCaixaSobre& caixaSobre();
    const cartivo::MessageBrowser& browser() const { return browser_; }

public slots:
    void FormCreate();
    void tratar_erro();
    void Outline1Click();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void PanelCopiaMouseDown();
    void PanelCopiaMouseUp();
    void PanelCopiaClick();
    void Panel5MouseDown();
    void Panel2Click();
    void Expandir1Click();
    void Comprimir1Click();
    void Copiar1Click();
    void Minimizar1Click();
    void Fechar1Click();
    void Conteudo1Click();
    void SobreoCartivo1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_text(const std::string& windows_1252);
    void restore_menu_button();
    Note& copy_note();
    QPoint copy_note_corner() const;

    std::unique_ptr<Ui::TFormPrincipal> ui;
    TCaixaSobre* CaixaSobre = nullptr;
    Announcer* announcer_ = nullptr; // speaks a new message to screen readers
    Note* copy_note_ = nullptr; // shows and says for a moment that a copy was made
    cartivo::MessageBrowser browser_;
    vcl::Color cor_copia = vcl::clBtnFace;
    vcl::Color cor_fonte_copia = vcl::clBlack;
    bool showing_error_ = false; // the "erro" box never nests
};
