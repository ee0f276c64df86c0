#include "application.h"

#include "accessibility.h"
#include "controls/presses.h"

#include <QFont>
#include <QLibraryInfo>

#include <exception>

namespace {

// The last word when nobody can show the box: one line on stderr, and the program goes on.
void report(const char* where)
{
    const char* what = "";
    try {
        if (const auto current = std::current_exception())
            std::rethrow_exception(current);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    qWarning("Cartivo: erro %s%s%s", where, *what ? ": " : "", what);
}

Application* application()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

} // namespace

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
    install_accessible_factory();
    installEventFilter(new vcl::LostPresses(this));
}

void Application::setOnException(std::function<void()> handler)
{
    if (Application* app = application())
        app->on_exception_ = std::move(handler);
}

void Application::handleException()
{
    Application* app = application();
    if (!app || !app->on_exception_) {
        report("sem tratador");
        return;
    }
    try {
        app->on_exception_();
    } catch (...) {
        report("no tratador de erros");
    }
}
