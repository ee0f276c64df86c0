#include "application.h"

#include "accessibility.h"
#include "controls/presses.h"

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
    // Every text the user meets is Portuguese, also Qt's own menus and buttons, whatever the
    // desktop's language.
    installTranslator(&toolkit_texts_);
    install_accessible_factory();
    installEventFilter(new vcl::LostPresses(this));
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
