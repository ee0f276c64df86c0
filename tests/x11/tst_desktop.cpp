// SPDX-License-Identifier: MIT
#include "window_driver.h"
#include "x11/cartivo_process.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <utility>

// The program as it lives on an X11 desktop: the copy that outlives the window on a desktop
// without a clipboard manager, the hand-over to one where there is, and both windows centred
// by their frames under a window manager. The program itself runs as a separate process here,
// driven with xdotool, as a user's program would be.
class TestDesktop : public QObject {
    Q_OBJECT

    // Every wake-up of any of the process's threads, as the kernel counts them.
    static qint64 context_switches(qint64 pid)
    {
        qint64 total = 0;
        const QDir tasks(QString("/proc/%1/task").arg(pid));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks.filePath(task + "/status"));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:")) // preemptions are not wake-ups
                    total += line.split('\t').last().trimmed().toLongLong();
            }
        }
        return total;
    }

    // The window's pixels as the X server has them, once two looks a moment apart agree.
    static QImage settled_look(const QString& window)
    {
        QImage last, now;
        const bool settled = QTest::qWaitFor(
            [&] {
                last = std::exchange(now,
                    QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage());
                QTest::qWait(100);
                return !now.isNull() && now == last;
            },
            30000);
        return settled ? now : QImage();
    }

    // Whether, and when, another program copied after the program.
    enum Since { NoCopySince, LaterCopy, CopyAtTheSameTime };

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QString("xcb")); }

    // Help and the version are answered in Portuguese on the standard output, and the program
    // ends without a window, although a display is there.
    void helpAndVersionAnswerAndEnd_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("answer");
        const QString help = QString::fromUtf8("Uso: cartivo [opções]\n");
        QTest::newRow("--help") << "--help" << help;
        QTest::newRow("-h") << "-h" << help;
        QTest::newRow("--version") << "--version"
                                   << "cartivo 1.0\n";
        QTest::newRow("-v") << "-v"
                            << "cartivo 1.0\n";
    }
    void helpAndVersionAnswerAndEnd()
    {
        QFETCH(QString, option);
        QFETCH(QString, answer);
        QProcess cartivo;
        cartivo.start(CARTIVO, { option });
        QVERIFY(cartivo.waitForStarted(5000));
        QVERIFY2(QTest::qWaitFor([&] { return cartivo.state() == QProcess::NotRunning; }, 30000),
            "still running");
        QCOMPARE(cartivo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cartivo.exitCode(), 0);
        const QString out = QString::fromUtf8(cartivo.readAllStandardOutput());
        QVERIFY2(out.startsWith(answer), qPrintable(out));
        if (option.contains('h'))
            QVERIFY2(out.contains(QString::fromUtf8("Opções:")), qPrintable(out));
    }

    // Qt's options that would change the window (its title, place and size, style, style
    // sheet, direction) leave it as its description has it: named, sized and drawn as without
    // them. Those that choose the platform and the display still work.
    void qtOptionsLeaveTheWindowAsDescribed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-title") << QStringList { "-title", "Outro" };
        QTest::newRow("-qwindowtitle") << QStringList { "-qwindowtitle", "Outro" };
        QTest::newRow("-geometry") << QStringList { "-geometry", "300x200+5+5" };
        QTest::newRow("-qwindowgeometry") << QStringList { "-qwindowgeometry", "300x200+5+5" };
        QTest::newRow("-reverse") << QStringList { "-reverse" };
        QTest::newRow("-style") << QStringList { "-style", "windows" };
        QTest::newRow("-stylesheet") << QStringList { "-stylesheet", "STYLE" };
        QTest::newRow("-platform") << QStringList { "-platform", "xcb" };
        QTest::newRow("-display") << QStringList { "-display", "DISPLAY" };
    }
    void qtOptionsLeaveTheWindowAsDescribed()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QFile style(dir.filePath("red.qss"));
        QVERIFY(style.open(QIODevice::WriteOnly) && style.write("* { background: red; }") > 0);
        style.close();
        arguments.replaceInStrings("STYLE", style.fileName());
        arguments.replaceInStrings("DISPLAY", qEnvironmentVariable("DISPLAY"));

        QImage look;
        {
            Program plain;
            QVERIFY(plain.start());
            look = settled_look(plain.window);
        }
        Program cartivo;
        // The platform and the display from the command line alone.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (arguments.first() == "-platform")
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        if (arguments.first() == "-display")
            environment.remove("DISPLAY");
        QVERIFY2(cartivo.start(environment, arguments), "no window");
        QCOMPARE(
            run_serving("xdotool", { "getwindowname", cartivo.window }), QByteArray("Cartivo\n"));
        QVERIFY(look.size() == QSize(586, 309));
        QVERIFY2(settled_look(cartivo.window) == look, "drawn otherwise");
    }

    // The copy stays after "Fechar": the window goes at once, the program stays without a window
    // or a wake-up until another program copies, and then ends within a second.
    void copyOutlivesTheWindow()
    {
        Program cartivo;
        QVERIFY(cartivo.start());
        QVERIFY(cartivo.copyAmizade());
        cartivo.clickFechar();
        QVERIFY(cartivo.windowGone());
        QCOMPARE(cartivo.process.state(), QProcess::Running);
        QCOMPARE(paste("UTF8_STRING"), amizade().toUtf8());
        QCOMPARE(paste("STRING"), amizade().toLatin1());

        const qint64 before = context_switches(cartivo.process.processId());
        QTest::qWait(1000);
        QCOMPARE(context_switches(cartivo.process.processId()), before);

        QGuiApplication::clipboard()->setText("outra");
        QVERIFY(cartivo.ended(ends_within_ms));
        QCOMPARE(cartivo.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cartivo.process.exitCode(), 0);
        QCOMPARE(paste("UTF8_STRING"), QByteArray("outra"));
    }

    // Nothing to keep: someone else has copied since, or there was no copy at all.
    void nothingToKeepEndsWithTheWindow_data()
    {
        QTest::addColumn<bool>("copied");
        QTest::newRow("another program copied since") << true;
        QTest::newRow("nothing copied") << false;
    }
    void nothingToKeepEndsWithTheWindow()
    {
        QFETCH(bool, copied);
        Program cartivo;
        QVERIFY(cartivo.start());
        if (copied) {
            QVERIFY(cartivo.copyAmizade());
            QGuiApplication::clipboard()->setText("outra");
            QTRY_COMPARE(paste("UTF8_STRING"), QByteArray("outra"));
        }
        cartivo.clickFechar();
        QVERIFY(cartivo.windowGone());
        QVERIFY(cartivo.ended(5000));
        QCOMPARE(cartivo.process.exitCode(), 0);
    }

    // A clipboard manager (here one that only says it saved) takes the copy as the program ends.
    void clipboardManagerTakesTheCopy()
    {
        SelectionOwner manager("CLIPBOARD_MANAGER");
        QVERIFY(manager.owns());
        Program cartivo;
        QVERIFY(cartivo.start());
        QVERIFY(cartivo.copyAmizade());
        cartivo.clickFechar();
        QVERIFY(cartivo.ended(4000));
        QCOMPARE(cartivo.process.exitCode(), 0);
        QVERIFY(manager.asked_to_save);
    }

    // The clipboard managers of desktops: xfsettingsd saves the copy when asked and takes the
    // clipboard; xfce4-clipman fetches each copy as it is made, never answers the request to save
    // it, and takes the clipboard up once its owner lets go of it. Either way the program ends at
    // once, well before the 5 s Qt waits for an answer, and the copy stays. With another
    // program's copy on the clipboard there is nothing to hand over, also when that program took
    // the clipboard at the very time of the program's copy.
    void desktopClipboardManagerKeepsTheCopy_data()
    {
        QTest::addColumn<QStringList>("manager");
        QTest::addColumn<bool>("fetchesEachCopy");
        QTest::addColumn<int>("since");
        const QStringList xfsettingsd { "xfsettingsd", "--disable-wm-check" };
        const QStringList clipman { "xfce4-clipman" };
        QTest::newRow("xfsettingsd, which answers") << xfsettingsd << false << int(NoCopySince);
        QTest::newRow("xfsettingsd, another program copied since")
            << xfsettingsd << false << int(LaterCopy);
        QTest::newRow("xfce4-clipman, which does not answer")
            << clipman << true << int(NoCopySince);
        QTest::newRow("xfce4-clipman, another program copied since")
            << clipman << true << int(LaterCopy);
        QTest::newRow("xfce4-clipman, another program copied at the same time")
            << clipman << true << int(CopyAtTheSameTime);
    }
    void desktopClipboardManagerKeepsTheCopy()
    {
        QFETCH(QStringList, manager);
        QFETCH(bool, fetchesEachCopy);
        QFETCH(int, since);
        DesktopManager desktop;
        QVERIFY(desktop.start(manager));
        if (fetchesEachCopy) { // it fetches copies only once it watches the clipboard
            TextFetches fetches;
            QGuiApplication::clipboard()->setText("pronto");
            QVERIFY(QTest::qWaitFor([&] { return fetches.seen; }, 30000));
        }
        Program cartivo;
        QVERIFY(cartivo.start());
        QVERIFY(cartivo.copyAmizade());
        std::unique_ptr<SelectionOwner> other;
        if (since != NoCopySince) {
            xcb_timestamp_t copied = XCB_CURRENT_TIME;
            if (since == CopyAtTheSameTime) {
                const QByteArray stamp
                    = QGuiApplication::clipboard()->mimeData()->data("TIMESTAMP");
                QCOMPARE(stamp.size(), qsizetype(sizeof copied));
                std::memcpy(&copied, stamp.constData(), sizeof copied);
            }
            other = std::make_unique<SelectionOwner>("CLIPBOARD", copied, "outra");
            QVERIFY(other->owns());
        }
        const QByteArray kept = other ? QByteArray("outra") : amizade().toUtf8();
        cartivo.clickFechar();
        QVERIFY(cartivo.ended(4000));
        QCOMPARE(cartivo.process.exitCode(), 0);
        QTRY_COMPARE(paste("UTF8_STRING"), kept);
        if (other)
            QVERIFY(other->owns());
    }

    // Under a window manager the whole frame, title bar included, sits in the middle of the
    // screen: the main window at start, and the dialog each time it shows.
    void framesCentredUnderAWindowManager()
    {
        QProcess openbox;
        openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        openbox.start("openbox", { "--config-file", "/dev/null" });
        QVERIFY(openbox.waitForStarted(5000));
        QVERIFY(QTest::qWaitFor(
            [] {
                return run_serving("xprop", { "-root", "_NET_SUPPORTING_WM_CHECK" })
                    .contains("window id");
            },
            30000));
        {
            Windows w;
            QVERIFY(QTest::qWaitForWindowExposed(w.form));
            const QPoint centre = w.form->screen()->availableGeometry().center();
            QTRY_VERIFY2(near(frame_of(w.form).center(), centre),
                qPrintable(QString("frame %1").arg(rect_text(frame_of(w.form)))));
            QRect dialog_frame;
            ModalDriver driver(ModalDriver::Dialog, [&](QWidget* shown) {
                QVERIFY(QTest::qWaitForWindowExposed(shown));
                // The window manager may still be framing it; the check below tells.
                [[maybe_unused]] const bool settled = QTest::qWaitFor(
                    [&] { return near(frame_of(shown).center(), centre); }, 30000);
                dialog_frame = frame_of(shown);
            });
            QTest::keyClick(w.outline(), Qt::Key_F1);
            QVERIFY(driver.seen());
            QVERIFY2(near(dialog_frame.center(), centre), qPrintable(rect_text(dialog_frame)));
            QVERIFY(dialog_frame.height() > 237); // the frame was measured, not the client
        }
        openbox.terminate();
        QVERIFY(openbox.waitForFinished(5000));
    }

private:
    static bool near(QPoint a, QPoint b)
    {
        return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
    }
    static QString rect_text(const QRect& r)
    {
        return QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    }

    // The window manager's frame around a window, as the X server has it: the window's
    // ancestor just below the root.
    static QRect frame_of(QWidget* window)
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        auto id = xcb_window_t(window->winId());
        QRect frame;
        for (;;) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr);
            if (!tree)
                break;
            const xcb_window_t parent = tree->parent, root = tree->root;
            std::free(tree);
            if (parent == root || parent == XCB_WINDOW_NONE)
                break;
            id = parent;
        }
        if (auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr)) {
            frame = QRect(
                g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
            std::free(g);
        }
        xcb_disconnect(c);
        return frame;
    }

    class TextFetches : public QAbstractNativeEventFilter {
    public:
        TextFetches() { QCoreApplication::instance()->installNativeEventFilter(this); }
        bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
        {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
                if (request->target == utf8_)
                    seen = true;
            }
            return false;
        }
        bool seen = false;

    private:
        xcb_atom_t utf8_ = [] {
            xcb_connection_t* c = xcb_connect(nullptr, nullptr);
            auto* reply
                = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, 11, "UTF8_STRING"), nullptr);
            const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            xcb_disconnect(c);
            return atom;
        }();
    };

    // Owns a selection on a connection of its own, from the time given, and answers every
    // request for it: with the text given for UTF8_STRING, and otherwise as a clipboard manager
    // that only says it saved.
    class SelectionOwner {
    public:
        explicit SelectionOwner(const char* selection, xcb_timestamp_t since = XCB_CURRENT_TIME,
            const QByteArray& text = {})
            : c_(xcb_connect(nullptr, nullptr))
            , text_(text)
        {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
            window_ = xcb_generate_id(c_);
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
            selection_ = atom(selection);
            save_targets_ = atom("SAVE_TARGETS");
            utf8_ = atom("UTF8_STRING");
            xcb_set_selection_owner(c_, window_, selection_, since);
            xcb_flush(c_);
            notifier_ = std::make_unique<QSocketNotifier>(
                xcb_get_file_descriptor(c_), QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { serve(); });
        }
        ~SelectionOwner()
        {
            notifier_.reset();
            xcb_disconnect(c_);
        }
        bool owns()
        {
            auto* reply = xcb_get_selection_owner_reply(
                c_, xcb_get_selection_owner(c_, selection_), nullptr);
            const bool ours = reply && reply->owner == window_;
            std::free(reply);
            return ours;
        }

        bool asked_to_save = false;

    private:
        xcb_atom_t atom(const char* name)
        {
            auto* reply = xcb_intern_atom_reply(
                c_, xcb_intern_atom(c_, false, uint16_t(std::strlen(name)), name), nullptr);
            const xcb_atom_t a = reply->atom;
            std::free(reply);
            return a;
        }
        void serve()
        {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                    const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
                    if (request->target == save_targets_)
                        asked_to_save = true;
                    if (request->target == utf8_ && !text_.isEmpty())
                        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request->requestor,
                            request->property, utf8_, 8, uint32_t(text_.size()), text_.constData());
                    xcb_selection_notify_event_t notify {};
                    notify.response_type = XCB_SELECTION_NOTIFY;
                    notify.time = request->time;
                    notify.requestor = request->requestor;
                    notify.selection = request->selection;
                    notify.target = request->target;
                    notify.property = request->property;
                    xcb_send_event(c_, false, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                        reinterpret_cast<const char*>(&notify));
                    xcb_flush(c_);
                }
                std::free(event);
            }
        }

        xcb_connection_t* c_;
        QByteArray text_;
        xcb_window_t window_ = 0;
        xcb_atom_t selection_ = 0, save_targets_ = 0, utf8_ = 0;
        std::unique_ptr<QSocketNotifier> notifier_;
    };
};

CARTIVO_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
