#include "application.h"

#include "vcl.h"

#include <QFont>
#include <QLibraryInfo>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The faces the descriptions name are not on Linux desktops; these free ones are close.
    for (const char* family : { "MS Sans Serif", "System" })
        QFont::insertSubstitutions(family, { "Liberation Sans", "Arial", "DejaVu Sans" });
    // Every text the user meets is Portuguese, also Qt's own menus and buttons, whatever the
    // desktop's language.
    if (toolkit_texts_.load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&toolkit_texts_);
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
