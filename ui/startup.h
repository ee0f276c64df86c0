#pragma once

#include "caixa_sobre.h"
#include "form_principal.h"

#include <QFont>
#include <QObject>

#include <memory>

// The program's start, shared by main() and the start-up benchmark's probe: the application's
// title and icon, the main window shown, and the information dialog, hidden until a command
// asks for it. The dialog is built once the main window's first frame is out, so that the
// window does not wait for it; nothing can ask for it before then. The caller runs the event
// loop.
class Startup : public QObject {
    Q_OBJECT

public:
    Startup();

    TFormPrincipal& mainWindow() { return *FormPrincipal; }

    // Builds what is left for after the first frame, if that has not happened yet.
    void finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFont desktop_font_;
    std::unique_ptr<TFormPrincipal> FormPrincipal;
    TCaixaSobre* CaixaSobre = nullptr; // a child of the main window, which owns it
};
