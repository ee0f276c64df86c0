#pragma once

#include "caixa_sobre.h"
#include "form_principal.h"

#include <memory>

// The program's start, shared by main() and the start-up benchmark's probe: the application's
// title and icon, the main window shown, and the information dialog, hidden until a command
// asks for it. The caller runs the event loop.
class Startup {
public:
    Startup();

    TFormPrincipal& mainWindow() { return *FormPrincipal; }

private:
    std::unique_ptr<TFormPrincipal> FormPrincipal;
    std::unique_ptr<TCaixaSobre> CaixaSobre; // a child of the main window, so it goes first
};
