// SPDX-License-Identifier: MIT
#include "platform/qt_messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

} // namespace

// Linux: the arguments from /proc, as the application object is not made yet.
std::string requested_platform()
{
    std::string platform = qgetenv("QT_QPA_PLATFORM").toStdString();
#ifdef Q_OS_LINUX
    if (FILE* file = std::fopen("/proc/self/cmdline", "rb")) {
        std::string arguments(4096, '\0');
        arguments.resize(std::fread(arguments.data(), 1, arguments.size(), file));
        std::fclose(file);
        std::string previous;
        for (std::size_t from = 0; from < arguments.size();) {
            const std::size_t to = std::min(arguments.find('\0', from), arguments.size());
            const std::string argument = arguments.substr(from, to - from);
            if (previous == "-platform" || previous == "--platform")
                platform = argument;
            previous = argument;
            from = to + 1;
        }
    }
#endif
    return platform;
}

namespace {

// Platforms that draw on the machine's own screen (DRM, framebuffer, EGL, Vulkan), with no
// display server: Qt ends with its own message where there is none of that hardware.
bool needs_hardware(const std::string& platform)
{
    for (const char* name : { "eglfs", "linuxfb", "minimalegl", "vkkhrdisplay" })
        if (platform.rfind(name, 0) == 0
            && (platform.size() == std::strlen(name) || platform[std::strlen(name)] == ':'))
            return true;
    return false;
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
    static const std::string platform = requested_platform();
    if (!ours && type == QtFatalMsg && needs_hardware(platform)) {
        std::fprintf(stderr,
            "cartivo: a plataforma \"%s\" precisa de uma placa gráfica e de um ecrã ligados a "
            "esta máquina, que não respondem; o programa termina\n",
            platform.c_str());
        std::fflush(stderr);
        std::_Exit(1);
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
    // Who makes Qt's warnings fatal wants to see the one that ends the program.
    show_qt = !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")
        || !qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS")
        || !qEnvironmentVariableIsEmpty("QT_FATAL_CRITICALS");
    qt_default = qInstallMessageHandler(handle);
}
