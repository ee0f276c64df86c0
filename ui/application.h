#pragma once

#include <QApplication>
#include <QTranslator>

#include <atomic>
#include <functional>
#include <mutex>

// Qt's own texts in Portuguese (menus, buttons, scroll bars), from Qt's translation file, which
// is read the first time Qt asks for one of its texts that can show: not at start, where Qt asks
// only for its layout direction and the names of modifier keys, which read the same in that
// file, and the windows for texts of their own.
class ToolkitTexts : public QTranslator {
public:
    QString translate(
        const char* context, const char* source, const char* disambiguation, int n) const override;
    bool isEmpty() const override { return false; }

private:
    mutable QTranslator file_;
    mutable std::once_flag reading_;
    mutable std::atomic<bool> read_ = false;
};

// The application object: the toolkit's own texts in Portuguese, the screen readers' view of our
// controls, the end of presses lost to a menu or a modal window, and the exception event.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    // The exception event runs, with the failure in flight, for whatever an event handler throws
    // (see vcl::guarded). Without one, or when it fails itself, one line goes to stderr.
    static void setOnException(std::function<void()> handler);
    static void handleException();

private:
    ToolkitTexts toolkit_texts_;
    std::function<void()> on_exception_;
};
