// SPDX-License-Identifier: MIT
#include "platform/start_checks.h"

#include "platform/qt_messages.h"

#include <QByteArrayList>
#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

constexpr double smallest_scale = 0.1, largest_scale = 10;

// Workaround(all, Qt 6.4–6.11): Qt takes any QT_SCALE_FACTOR — docs/qt-workarounds.md#start
//
// Zero, not a number or 1e9 give no window or one of 1 x 1 or 32767 x 32767 pixels.
void check_scale_factor()
{
    const QByteArray text = qgetenv("QT_SCALE_FACTOR");
    if (text.isEmpty())
        return;
    bool number = false;
    const double factor = text.toDouble(&number);
    if (number && std::isfinite(factor) && factor >= smallest_scale && factor <= largest_scale)
        return;
    std::fprintf(stderr,
        "cartivo: QT_SCALE_FACTOR=%s não serve (vai de 0,1 a 10); a janela abre no seu tamanho\n",
        text.constData());
    qunsetenv("QT_SCALE_FACTOR");
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// Workaround(Linux, Qt 6.4–6.11): Qt's bridge waits on a stuck bus — docs/qt-workarounds.md#start
constexpr int bus_answer_ms = 3000;

// The value of `key` in a D-Bus address's "unix:key=value,..." part, or nothing.
std::string address_value(const std::string& address, const std::string& key)
{
    for (std::size_t from = address.find(':') + 1; from != 0 && from < address.size();) {
        std::size_t to = address.find(',', from);
        if (to == std::string::npos)
            to = address.size();
        const std::string pair = address.substr(from, to - from);
        if (pair.compare(0, key.size() + 1, key + "=") == 0)
            return pair.substr(key.size() + 1);
        from = to + 1;
    }
    return {};
}

// Whether the bus at a "unix:path=" or "unix:abstract=" address answers the start of a
// connection within the time given. A bus that is not there, or an address of another kind,
// counts as answering: D-Bus then fails at once by itself.
bool bus_answers(const std::string& address, int ms)
{
    if (address.compare(0, 5, "unix:") != 0)
        return true;
    sockaddr_un where {};
    where.sun_family = AF_UNIX;
    const std::string path = address_value(address, "path");
    const std::string abstract = address_value(address, "abstract");
    const std::string& name = path.empty() ? abstract : path;
    if (name.empty() || name.size() + 1 >= sizeof where.sun_path)
        return true;
    const std::size_t offset = path.empty() ? 1 : 0; // abstract names start with a zero byte
    std::memcpy(where.sun_path + offset, name.data(), name.size());
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + name.size());
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return true;
    bool answered = true;
    // A bus asks nothing first: the client sends a zero byte and a command, which any bus
    // answers, if only to refuse it.
    static const char hello[] = "\0AUTH\r\n";
    if (connect(s, reinterpret_cast<const sockaddr*>(&where), length) == 0
        && send(s, hello, sizeof hello - 1, MSG_NOSIGNAL) == ssize_t(sizeof hello - 1)) {
        pollfd answer { s, POLLIN, 0 };
        answered = poll(&answer, 1, ms) > 0;
    }
    close(s);
    return answered;
}

void check_session_bus()
{
    const QByteArray addresses = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (addresses.isEmpty())
        return;
    const std::string first = addresses.split(';').first().toStdString();
    if (bus_answers(first, bus_answer_ms))
        return;
    std::fprintf(stderr,
        "cartivo: o barramento de sessão (D-Bus) não responde; a janela abre sem o acesso dos "
        "leitores de tela\n");
    // An address of no kind D-Bus knows: Qt's bridge gives up at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// The program holds 13 or 14 files once its window shows (X connection, D-Bus, GLib's wakeups,
// Qt's pipes); with fewer allowed, GLib stops it with SIGTRAP or it hangs, depending on which of
// them is refused — docs/qt-workarounds.md#start
constexpr rlim_t fewest_open_files = 32;

void check_open_files()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= fewest_open_files)
        return;
    std::fprintf(stderr,
        "cartivo: o limite de ficheiros abertos (ulimit -n %llu) é pequeno demais; são precisos "
        "pelo menos %llu; o programa termina\n",
        static_cast<unsigned long long>(limit.rlim_cur),
        static_cast<unsigned long long>(fewest_open_files));
    std::exit(1);
}

// libwayland looks for its socket in XDG_RUNTIME_DIR unless given a path or a socket itself;
// without one, every try of Wayland fails with its own English line.
bool wayland_reachable()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")
        || qgetenv("WAYLAND_DISPLAY").startsWith('/') || qgetenv("XDG_RUNTIME_DIR").startsWith('/');
}

bool is_wayland(const QByteArray& platform)
{
    return platform.startsWith("wayland");
}

// Wayland that cannot be reached is left out of the platforms Qt tries, and where it was the
// only one, the program says so and ends.
void check_wayland_runtime_dir()
{
    if (wayland_reachable())
        return;
    const QByteArray asked = QByteArray::fromStdString(requested_platform());
    const bool from_environment = asked == qgetenv("QT_QPA_PLATFORM");
    QByteArrayList platforms = asked.split(';');
    platforms.removeAll(QByteArray());
    if (from_environment && platforms.isEmpty() && qgetenv("XDG_SESSION_TYPE") == "wayland")
        platforms = { "wayland", "xcb" }; // as Qt puts the session's own first
    if (std::none_of(platforms.begin(), platforms.end(), is_wayland))
        return;
    platforms.erase(
        std::remove_if(platforms.begin(), platforms.end(), is_wayland), platforms.end());
    if (platforms.isEmpty()) {
        const QByteArray name = qgetenv("WAYLAND_DISPLAY");
        std::fprintf(stderr,
            "cartivo: não foi possível abrir a tela %s (XDG_RUNTIME_DIR vazio ou inválido)\n",
            name.isEmpty() ? "wayland-0" : name.constData());
        std::exit(1);
    }
    if (from_environment) // an argument, Qt takes as it is
        qputenv("QT_QPA_PLATFORM", platforms.join(';'));
}
#endif

} // namespace

void check_start_environment()
{
    check_scale_factor();
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    check_open_files();
    check_wayland_runtime_dir();
    check_session_bus();
#endif
}

// Workaround(X11, Qt 6.4): a screen of 8 bits gets a black window — docs/qt-workarounds.md#start
bool screen_has_colours()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !screen || screen->depth() >= 15)
        return true;
    std::fprintf(stderr,
        "cartivo: a tela tem cores a menos (%d bits); são precisos pelo menos 15; o programa "
        "termina\n",
        screen->depth());
    return false;
}
