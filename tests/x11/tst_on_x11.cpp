// SPDX-License-Identifier: MIT
#include "controls/spin_button.h"
#include "platform/x11.h"
#include "window_driver.h"
#include "x11/run_serving.h"

#include <QClipboard>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

namespace {

// The paints a widget has had.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// What only a real X server tells: the clipboard as other programs read it, the size hints a
// window manager sees, and the colours that reach the screen.
class TestOnX11 : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;

    QColor pixel(QWidget* widget, QPoint at) const
    {
        const QPoint global = widget->mapToGlobal(at);
        const QImage shot = widget->screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
        return shot.pixelColor(0, 0);
    }

    // The widget's pixels on the screen, in the screen's own pixels.
    QImage on_screen(QWidget* widget) const
    {
        const QPoint global = widget->mapToGlobal(QPoint());
        return widget->screen()
            ->grabWindow(0, global.x(), global.y(), widget->width(), widget->height())
            .toImage();
    }

    // Each size the window manager is given, with its pixels as the picture maker drew them.
    static void check_icon(QWidget* window, const QList<int>& drawn)
    {
        xcb_connection_t* c = x11_connection();
        const auto cookie = xcb_get_property(c, false, xcb_window_t(window->winId()),
            x11_atom(c, "_NET_WM_ICON"), XCB_ATOM_CARDINAL, 0, 1 << 20);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
        QVERIFY(reply && reply->format == 32);
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        const int length = xcb_get_property_value_length(reply) / 4;
        QList<int> given;
        for (int at = 0; at + 2 <= length;) {
            const int width = int(data[at]), height = int(data[at + 1]);
            QCOMPARE(width, height);
            QVERIFY(at + 2 + width * height <= length);
            const QString file = width == 32 ? ":/pictures/icon.png"
                : width == 64                ? ":/pictures/icon@2x.png"
                                             : QString(":/pictures/icon_%1.png").arg(width);
            const QImage picture = QImage(file).convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(picture.size(), QSize(width, height));
            for (int y = 0; y < height; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
                QVERIFY2(std::equal(row, row + width, data + at + 2 + y * width),
                    qPrintable(QString("%1 px icon differs at row %2").arg(width).arg(y)));
            }
            given << width;
            at += 2 + width * height;
        }
        std::free(reply);
        std::sort(given.begin(), given.end());
        QCOMPARE(given, drawn);
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QString("xcb")); }
    void init()
    {
        w = std::make_unique<Windows>();
        QVERIFY(QTest::qWaitForWindowExposed(w->form));
    }
    void cleanup() { w.reset(); }

    // The middle click's selection gets it too, as "Copiar" shows the whole message selected,
    // whatever was selected before.
    void anotherProgramPastesTheAccentedMessage()
    {
        QGuiApplication::clipboard()->setText("antes", QClipboard::Selection);
        click_row(w->outline(), "Amizade");
        QTest::mouseClick(w->button("PanelCopia"), Qt::LeftButton);
        const QByteArray amizade
            = QString::fromUtf8("A amizade é como as flores...   É preciso cultivá-las.").toUtf8();
        QCOMPARE(run_serving("xclip", { "-o", "-selection", "clipboard" }), amizade);
        QCOMPARE(run_serving("xclip", { "-o", "-selection", "primary" }), amizade);
        QCOMPARE(w->memo()->text(), message(1201));
    }

    void windowManagerSeesAFixedSize()
    {
        const QString id = QString::number(w->form->winId());
        const QByteArray hints
            = run_serving("xprop", { "-id", id, "WM_NORMAL_HINTS", "_NET_WM_NAME" });
        QVERIFY2(hints.contains("program specified minimum size: 586 by 309"), hints);
        QVERIFY2(hints.contains("program specified maximum size: 586 by 309"), hints);
        QVERIFY2(hints.contains("_NET_WM_NAME(UTF8_STRING) = \"Cartivo\""), hints);
    }

    // The window manager gets every size of the icon that was drawn, each as drawn, for both
    // windows: _NET_WM_ICON holds width, height and the pixels of each in turn.
    void windowManagerGetsEveryIconSize()
    {
        const QList<int> drawn { 16, 24, 32, 48, 64, 128, 256 };
        QList<QWidget*> windows { w->form };
        ModalDriver driver(ModalDriver::Dialog, [&](QWidget* shown) {
            windows << shown;
            check_icon(shown, drawn);
            shown->close();
        });
        QTest::keyClick(w->outline(), Qt::Key_F1);
        QVERIFY(driver.seen());
        check_icon(w->form, drawn);
        QCOMPARE(windows.size(), 2);
    }

    void copiarShowsTheHighlightWhilePressed()
    {
        PanelButton* copia = w->button("PanelCopia");
        const QPalette& pal = copia->palette();
        const QPoint face(5, 14); // inside both bevels, left of the caption
        QTRY_COMPARE(pixel(copia, face), pal.color(QPalette::Button));
        QTest::mousePress(copia, Qt::LeftButton, {}, face);
        QTRY_COMPARE(pixel(copia, face), pal.color(QPalette::Highlight));
        QTest::mouseRelease(copia, Qt::LeftButton, {}, QPoint(-20, 14));
        QTRY_COMPARE(pixel(copia, face), pal.color(QPalette::Button));
    }

    void screenShowsTheDesignedColours()
    {
        const QPalette& pal = w->form->palette();
        // The highlighted first row, the message area's face, the banner's orange rays.
        QTRY_COMPARE(
            pixel(w->outline()->viewport(), QPoint(19, 2)), pal.color(QPalette::Highlight));
        QCOMPARE(pixel(w->memo()->viewport(), QPoint(10, 10)), pal.color(QPalette::Button));
        const QColor banner = pixel(component(w->form, "Image1"), QPoint(2, 100));
        QVERIFY2(banner.red() > 200 && banner.blue() < 80, qPrintable(banner.name()));
    }

    // A move of the highlight repaints the rows it left and took, and nothing of it stays on
    // any other row: after each step down the list and back up, the screen shows what a paint of
    // the whole list shows. Also run at the scales 1.25, 1.5 and 2, where a row's device pixels
    // are not those of 1.
    void highlightLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("clicks");
        QTest::newRow("keys") << false;
        QTest::newRow("clicks") << true;
    }
    void highlightLeavesNothingBehind()
    {
        QFETCH(bool, clicks);
        Outline* outline = w->outline();
        QWidget* viewport = outline->viewport();
        const std::vector<int> rows = outline->rows();
        std::vector<int> walk(rows.begin() + 1, rows.end());
        walk.insert(walk.end(), rows.rbegin() + 1, rows.rend());
        PaintCounter counter(viewport);
        for (const int node : walk) {
            const QString name = from_ansi(outline->lines().full_path(node));
            const int paints = counter.paints;
            if (clicks)
                click_row(outline, name);
            else
                QTest::keyClick(w->form->windowHandle(),
                    outline->rowOf(node) > outline->rowOf(outline->selectedItem()) ? Qt::Key_Down
                                                                                   : Qt::Key_Up);
            QCOMPARE(outline->selectedItem(), node);
            QTRY_VERIFY(counter.paints > paints);
            const QImage walked = on_screen(viewport);
            viewport->repaint();
            const QImage fresh = on_screen(viewport);
            QCOMPARE(walked.size(), fresh.size());
            for (int y = 0; y < walked.height(); ++y) {
                int differ = 0;
                for (int x = 0; x < walked.width(); ++x)
                    differ += walked.pixel(x, y) != fresh.pixel(x, y);
                QVERIFY2(!differ,
                    qPrintable(QString("on %1, %2 pixels differ in the list's pixel row %3 of %4")
                                   .arg(name)
                                   .arg(differ)
                                   .arg(y)
                                   .arg(walked.height())));
            }
        }
    }

    void f1MapsTheHelpDialog()
    {
        QByteArray tree, info;
        ModalDriver driver(ModalDriver::Dialog, [&](QWidget* shown) {
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            tree = run_serving("xwininfo", { "-root", "-tree" });
            info = run_serving("xwininfo", { "-id", QString::number(shown->winId()) });
            shown->close();
        });
        QTest::keyClick(w->outline(), Qt::Key_F1);
        QVERIFY(driver.seen());
        const QRegularExpression mapped(R"("Conteúdo da Ajuda": \([^)]*\)  415x237\+)");
        QVERIFY2(mapped.match(QString::fromUtf8(tree)).hasMatch(), tree);
        QVERIFY2(info.contains("Map State: IsViewable"), info);
    }
};

CARTIVO_TEST_MAIN(TestOnX11)
#include "tst_on_x11.moc"
