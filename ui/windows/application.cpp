// SPDX-License-Identifier: MIT
#include "windows/application.h"

#include "accessibility/factory.h"
#include "platform/lost_presses.h"

#include <QLibraryInfo>
#include <QMetaMethod>

#include <exception>

#ifdef Q_OS_WIN
#include "platform/windows_fonts.h"
#endif

Q_LOGGING_CATEGORY(cartivo_log, "cartivo")

namespace {

// The last word when nobody can show the box.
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
    qCWarning(cartivo_log, "Cartivo: erro %s%s%s", where, *what ? ": " : "", what);
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // Every text the user meets is Portuguese, Qt's own menus and buttons too, whatever the
    // desktop's language.
    if (toolkit_texts_.load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&toolkit_texts_);
    else
        qCWarning(cartivo_log, "Cartivo: faltam os textos do Qt em português (qtbase_pt_BR)");
    install_accessible_factory();
#ifdef Q_OS_WIN
    substitute_windows_fonts();
#endif
    installEventFilter(new LostPresses(this));
}

void guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        auto* app = qobject_cast<Application*>(QCoreApplication::instance());
        if (!app || !app->isSignalConnected(QMetaMethod::fromSignal(&Application::exception))) {
            report("sem tratador");
            return;
        }
        try {
            emit app->exception();
        } catch (...) {
            report("no tratador de erros");
        }
    }
}
