#include "application.h"

#include "vcl.h"

#include <QFont>
#include <QLibraryInfo>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The descriptions name Liberation Sans, installed with the program, so that Qt finds it
    // without asking fontconfig for fallbacks; the old program's faces, should a description
    // name them, are not on Linux desktops, and these free ones are close.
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
