#pragma once

#include <QApplication>
#include <QTranslator>

#include <functional>

// The application object: the faces the window descriptions ask for, the toolkit's own texts in
// Portuguese, the screen readers' view of our controls, the end of presses lost to a menu or a
// modal window, and the exception event.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    // The exception event runs, with the failure in flight, for whatever an event handler throws
    // (see vcl::guarded). Without one, or when it fails itself, one line goes to stderr.
    static void setOnException(std::function<void()> handler);
    static void handleException();

private:
    QTranslator toolkit_texts_;
    std::function<void()> on_exception_;
};
