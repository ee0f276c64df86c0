#include "application.h"
#include "caixa_sobre.h"
#include "form_principal.h"

#include <QIcon>

int main(int argc, char** argv)
{
    Application application(argc, argv);
    application.setApplicationName("Cartivo");
    // Wayland compositors find the desktop entry, and with it the icon, by this name.
    application.setDesktopFileName("org.cartivo.Cartivo");
    application.setWindowIcon(QIcon(":/pictures/icon.png"));
    TFormPrincipal FormPrincipal;
    TCaixaSobre CaixaSobre(&FormPrincipal);
    FormPrincipal.setCaixaSobre(&CaixaSobre);
    FormPrincipal.show();
    return application.exec();
}
