// SPDX-License-Identifier: MIT
// Gesture latency in one process: the real start-up, then every row of the subject list picked
// with the keyboard and every subject stepped through with the arrows, next to its end and back,
// ten times over.
// Each gesture is timed from delivering its key press until the widgets it changes have been
// repainted, and printed as "row|next|previous <ns>".
//
// Only object names and keys are used, so any list or arrows that answer the same keys will do.

#include "subject_index.h"
#include "windows/application.h"
#include "windows/startup.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

#include <cstdio>
#include <vector>

namespace {

// Records which of the watched widgets have received a paint event.
class PaintWatch : public QObject {
public:
    void watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        watched_.push_back(widget);
    }
    void reset() { painted_.clear(); }
    bool painted(QWidget* widget) const { return painted_.contains(widget); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_.insert(receiver);
        return false;
    }

private:
    std::vector<QWidget*> watched_;
    QSet<QObject*> painted_;
};

QWidget* find(QWidget* window, const char* name)
{
    auto* found = window->findChild<QWidget*>(name);
    if (!found)
        qFatal("no widget named %s", name);
    return found;
}

QTextDocument* document_of(QWidget* memo)
{
    if (auto* edit = qobject_cast<QTextEdit*>(memo))
        return edit->document();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(memo))
        return edit->document();
    qFatal("the message area is no text edit");
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class Gestures {
public:
    explicit Gestures(QWidget* window)
        : memo_(find(window, "Memo1"))
        , memo_area_(qobject_cast<QAbstractScrollArea*>(memo_)->viewport())
        , status_(find(window, "StatusLine"))
        , list_(find(window, "Outline1"))
        , arrows_(find(window, "SpinButton1"))
    {
        watch_.watch(memo_area_);
        watch_.watch(status_);
        QObject::connect(
            document_of(memo_), &QTextDocument::contentsChanged, [this] { memo_changed_ = true; });
    }

    // Walks the list top to bottom, opening each group on the way, and after each subject that
    // shows a message steps with the arrows to its last message and back to its first. The
    // first walk starts on the top row, highlighted but not picked; the next ones on the last.
    void run(bool first)
    {
        const cartivo::SubjectTree tree;
        const auto& nodes = tree.nodes();
        focus(list_);
        if (first)
            pick(Qt::Key_End);
        pick(Qt::Key_Home);
        browse();
        for (std::size_t n = 0; n + 1 < nodes.size(); ++n) {
            if (nodes[n].has_children())
                press_untimed(list_, Qt::Key_Plus);
            pick(Qt::Key_Down);
            browse();
        }
    }

private:
    void pick(int key)
    {
        // Every row has its own path, so the status line always changes.
        timed(list_, key, status_, "row");
    }

    void browse()
    {
        if (document_of(memo_)->isEmpty())
            return;
        focus(arrows_);
        while (timed(arrows_, Qt::Key_Down, nullptr, "next")) { }
        while (timed(arrows_, Qt::Key_Up, nullptr, "previous")) { }
        focus(list_);
    }

    void focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        settle();
    }

    void press_untimed(QWidget* target, int key)
    {
        QTest::keyClick(target, Qt::Key(key));
        settle();
    }

    // Waits for the repaint of the message area when its text changed and of `also`; false
    // when nothing was to be repainted, as at the end of a subject.
    bool timed(QWidget* target, int key, QWidget* also, const char* kind)
    {
        settle();
        watch_.reset();
        memo_changed_ = false;
        QElapsedTimer clock;
        clock.start();
        QTest::keyPress(target, Qt::Key(key));
        const bool changed = memo_changed_ || also;
        if (changed) {
            const auto all_painted = [&] {
                return (!memo_changed_ || watch_.painted(memo_area_))
                    && (!also || watch_.painted(also));
            };
            while (!all_painted()) {
                if (clock.elapsed() > 5000)
                    qFatal("%s: no repaint within 5 s", kind);
                QCoreApplication::processEvents();
            }
            std::printf("%s %lld\n", kind, clock.nsecsElapsed());
        }
        QTest::keyRelease(target, Qt::Key(key));
        return changed;
    }

    QWidget* memo_;
    QWidget* memo_area_;
    QWidget* status_;
    QWidget* list_;
    QWidget* arrows_;
    PaintWatch watch_;
    bool memo_changed_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // what was timed survives a failure
    Application application(argc, argv);
    Startup startup;
    QWidget& window = startup.mainWindow();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the main window was never shown");
    if (!QTest::qWaitForWindowActive(&window, 2000))
        std::fprintf(stderr, "the main window never became active\n");
    // One walk times each row and message once; a few more give the tail of the distribution.
    Gestures gestures(&window);
    for (int pass = 0; pass < 10; ++pass)
        gestures.run(pass == 0);
    std::fflush(stdout);
    return 0;
}
