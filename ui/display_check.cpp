#include "display_check.h"

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An X server whose last client leaves resets itself, and a connection made during the reset
// fails: the one that found the server open is held until Qt has its own.
xcb_connection_t* held = nullptr;

bool x11_opens(const std::string& display)
{
    xcb_connection_t* connection
        = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    held = connection;
    return true;
}

// As libwayland finds the compositor: WAYLAND_DISPLAY (wayland-0 if unset) in XDG_RUNTIME_DIR.
bool wayland_opens(const std::string& name)
{
    if (std::getenv("WAYLAND_SOCKET"))
        return true;
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    const std::string path = name.front() == '/' ? name : runtime + "/" + name;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if ((name.front() != '/' && runtime.empty()) || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool opened
        = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return opened;
}

} // namespace

// Qt ends the program with an abort and a core when no platform it tries can open its display,
// after advising to reinstall. The platforms Qt tries (-platform, else QT_QPA_PLATFORM, else X11,
// Wayland first on a Wayland session) are tried here first; returns the displays that would not
// open, or nothing when one opens or a platform without a display (offscreen, ...) is asked for.
std::string displays_that_fail(int argc, char** argv)
{
    std::string platforms = environment("QT_QPA_PLATFORM");
    std::string display = environment("DISPLAY");
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "-platform" || option == "--platform")
            platforms = argv[i + 1];
        else if (option == "-display" || option == "--display")
            display = argv[i + 1];
    }
    if (platforms.empty())
        platforms = environment("XDG_SESSION_TYPE") == "wayland" ? "wayland;xcb" : "xcb";
    std::string wayland = environment("WAYLAND_DISPLAY");
    if (wayland.empty())
        wayland = "wayland-0";

    std::string failed;
    for (std::string_view rest = platforms; !rest.empty();) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        const std::string_view platform = entry.substr(0, entry.find(':')); // then its options
        std::string name;
        if (platform == "xcb") {
            if (x11_opens(display))
                return {};
            name = display.empty() ? "(DISPLAY vazio)" : display;
        } else if (platform.starts_with("wayland")) {
            if (wayland_opens(wayland))
                return {};
            name = wayland;
        } else {
            return {};
        }
        failed += (failed.empty() ? "" : " nem ") + name;
    }
    return failed;
}

void end_display_check()
{
    if (held)
        xcb_disconnect(std::exchange(held, nullptr));
}
