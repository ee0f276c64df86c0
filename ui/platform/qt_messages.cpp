#include "platform/qt_messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QtMessageHandler qt_default = nullptr;
bool show_qt = false;
// What the platforms Qt tried could not open, in the order tried, for the user.
std::string not_opened;

// The text between the first pair of double quotes.
QString quoted(const QString& message)
{
    const qsizetype from = message.indexOf('"') + 1;
    const qsizetype to = message.indexOf('"', from);
    return from > 0 && to >= from ? message.mid(from, to - from) : QString();
}

void add(const std::string& name)
{
    not_opened += (not_opened.empty() ? "" : " nem ") + name;
}

// Qt 6.4 to 6.11 tell each platform that fails in these words before the fatal message.
void note_platform_failure(const QString& message)
{
    static std::string x11_display;
    const QString connect = QStringLiteral("could not connect to display");
    if (message.startsWith(connect)) {
        x11_display = message.mid(connect.size()).trimmed().toStdString();
    } else if (message.startsWith(QLatin1String("Could not load the Qt platform plugin"))) {
        const QString platform = quoted(message);
        if (platform == QLatin1String("xcb")) {
            if (!x11_display.empty())
                add(x11_display);
            else if (qEnvironmentVariableIsEmpty("DISPLAY"))
                add("(DISPLAY vazio)");
            else // the plugin itself, or a library it needs, did not load
                add("(o módulo \"xcb\" do Qt não carregou)");
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            const QByteArray name = qgetenv("WAYLAND_DISPLAY");
            add(name.isEmpty() ? "wayland-0" : name.toStdString());
        } else {
            add("(plataforma " + platform.toStdString() + ")");
        }
    } else if (message.startsWith(QLatin1String("Could not find the Qt platform plugin"))) {
        // The program's own platforms are known; missing, they are missing from the installation.
        const std::string platform = quoted(message).toStdString();
        if (platform == "xcb" || platform.rfind("wayland", 0) == 0)
            add("(o módulo \"" + platform + "\" do Qt não foi encontrado)");
        else
            add("(plataforma \"" + platform + "\" desconhecida)");
    }
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool ours = context.category && qstrcmp(context.category, "cartivo") == 0;
    if (!ours && type == QtFatalMsg
        && message.startsWith(QLatin1String("This application failed to start because no Qt "
                                            "platform plugin could be initialized"))) {
        std::fprintf(stderr, "cartivo: não foi possível abrir a tela %s\n",
            not_opened.empty() ? "(plataforma vazia)" : not_opened.c_str());
        std::fflush(stderr);
        std::_Exit(1); // Qt is half started: nothing of it is taken down
    }
    // A thread Qt cannot make (the system's limits) would leave a frozen window or none: what
    // waits for the thread waits for good.
    if (!ours && message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        std::fputs(
            "cartivo: o sistema não deixou criar uma linha de execução; o programa termina\n",
            stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (!ours && message.startsWith(QLatin1String("The X11 connection broke")))
        std::fputs("cartivo: a ligação ao servidor X caiu; o programa termina\n", stderr);
    if (!ours && type != QtFatalMsg)
        note_platform_failure(message);
    if (ours || show_qt || type == QtFatalMsg)
        qt_default(type, context, message);
}

} // namespace

void install_qt_message_handler()
{
    show_qt = !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES");
    qt_default = qInstallMessageHandler(handle);
}
