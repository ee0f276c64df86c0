#include "guard.h"

#include "application.h"

namespace vcl {

void guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        Application::handleException();
    }
}

} // namespace vcl
