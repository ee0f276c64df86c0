#pragma once

// Cartivo's main window.
//
//   content/    message catalogue and subject index: fixed data, standard C++ only
//   browsing/   MessageBrowser: turns picks and previous/next into message texts
//   ui/         this window, the information dialog, start-up, and the controls both are
//               made of (vcl.h, BevelPanel, Outline, SpinButton, Memo, Label, Notebook)
//   resources/  the window descriptions (.ui), pictures, catalogue and subject tree
//
// The layout, the settings of every component and the wiring of their events to the handlers
// below are in resources/form_principal.ui; the handlers are short and call the browser.

#include "message_browser.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TFormPrincipal;
}
class Announcer;
class TCaixaSobre;

class TFormPrincipal : public QWidget {
    Q_OBJECT

public:
    // `loader` stands in for the catalogue where a test needs it to fail.
    explicit TFormPrincipal(cartivo::MessageBrowser::Loader loader = nullptr);
    ~TFormPrincipal() override;

    void setCaixaSobre(TCaixaSobre* dialog) { CaixaSobre = dialog; }
    const cartivo::MessageBrowser& browser() const { return browser_; }

public slots:
    void FormCreate();
    void tratar_erro();
    void Outline1Click();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void PanelCopiaMouseDown(Qt::MouseButton button);
    void PanelCopiaMouseUp(Qt::MouseButton button);
    void PanelCopiaClick();
    void Panel5MouseDown(Qt::MouseButton button);
    void Panel2Click();
    void Expandir1Click();
    void Comprimir1Click();
    void Copiar1Click();
    void Minimizar1Click();
    void Fechar1Click();
    void Conteudo1Click();
    void SobreoCartivo1Click();

private:
    void show_text(const std::string& windows_1252);

    std::unique_ptr<Ui::TFormPrincipal> ui;
    TCaixaSobre* CaixaSobre = nullptr;
    Announcer* announcer_ = nullptr; // speaks a new message to screen readers
    cartivo::MessageBrowser browser_;
    QString cor_copia;
    QString cor_fonte_copia;
    bool showing_error_ = false; // the "erro" box never nests
};
