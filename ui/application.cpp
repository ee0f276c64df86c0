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
    installTranslator(&toolkit_texts_);
}

QString ToolkitTexts::translate(
    const char* context, const char* source, const char* disambiguation, int n) const
{
    if (!read_) {
        // Qt's own classes' names begin with Q.
        if (!context || context[0] != 'Q' || qstrcmp(context, "QGuiApplication") == 0
            || qstrcmp(context, "QShortcut") == 0)
            return {};
        std::call_once(reading_, [this] {
            if (!file_.load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                qWarning("Cartivo: Qt's Portuguese texts are missing");
            read_ = true;
        });
    }
    return file_.translate(context, source, disambiguation, n);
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
