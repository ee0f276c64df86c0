#include "application.h"

#include "vcl.h"

#include <QFont>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The faces the descriptions name are not on Linux desktops; these free ones are close.
    for (const char* family : { "MS Sans Serif", "System" })
        QFont::insertSubstitutions(family, { "Liberation Sans", "Arial", "DejaVu Sans" });
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        vcl::handle_exception();
        return false;
    }
}
