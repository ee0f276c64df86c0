#pragma once

#include "message_browser.h"
#include "windows/caixa_sobre.h"
#include "windows/form_principal.h"

#include <memory>

// The program's start, as main(), the tests and the benchmark run it: the application's name
// and icon, the two windows made, and the main window shown. The information dialog stays
// hidden until a command shows it. The caller runs the event loop.
class Startup {
public:
    // `loader` stands in for the catalogue where a test needs it to fail.
    explicit Startup(cartivo::MessageBrowser::Loader loader = nullptr);

    TFormPrincipal& mainWindow() { return *FormPrincipal; }
    TCaixaSobre& caixaSobre() { return *CaixaSobre; }

private:
    std::unique_ptr<TFormPrincipal> FormPrincipal;
    TCaixaSobre* CaixaSobre; // a child of the main window, which owns it
};
