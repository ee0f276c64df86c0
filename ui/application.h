#pragma once

#include <QApplication>
#include <QTranslator>

#include <atomic>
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

// The application object: the faces the window descriptions ask for, the toolkit's own texts in
// Portuguese, and a last net for an exception that escapes an event handler despite
// vcl::guarded.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ToolkitTexts toolkit_texts_;
};
