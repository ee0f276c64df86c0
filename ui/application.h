#pragma once

#include <QApplication>
#include <QTranslator>

// The application object: the faces the window descriptions ask for, the toolkit's own texts in
// Portuguese, and a last net for an exception that escapes an event handler despite
// vcl::guarded.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator toolkit_texts_;
};
