// SPDX-License-Identifier: MIT
#pragma once

#include "message_browser.h"
#include "windows/caixa_sobre.h"
#include "windows/form_principal.h"

#include <memory>

// The program's start, as main(), the tests and the benchmark run it: the application's name
// and icon, the main window made and shown. The information dialog is made by the first command
// that shows it. The caller runs the event loop.
class Startup {
public:
    // `loader` stands in for the catalogue where a test needs it to fail.
    explicit Startup(cartivo::MessageBrowser::Loader loader = nullptr);

    TFormPrincipal& mainWindow() { return *FormPrincipal; }
    TCaixaSobre& caixaSobre() { return FormPrincipal->caixaSobre(); }

private:
    std::unique_ptr<TFormPrincipal> FormPrincipal;
};
