#include "startup.h"

#include <QApplication>
#include <QIcon>

Startup::Startup()
{
    QApplication::setApplicationName("Cartivo");
    QApplication::setWindowIcon(QIcon(":/pictures/icon.png"));
    FormPrincipal = std::make_unique<TFormPrincipal>();
    CaixaSobre = std::make_unique<TCaixaSobre>(FormPrincipal.get());
    FormPrincipal->setCaixaSobre(CaixaSobre.get());
    FormPrincipal->show();
}
