// SPDX-License-Identifier: MIT
#include "window_driver.h"

#include <QAction>

// Run at a device pixel ratio of 2 (QT_SCALE_FACTOR=2): every picture must reach the window's
// pixels from its 2x artwork, one artwork pixel to one device pixel, not from the 1x picture
// enlarged.
class TestSharpPictures : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;

    // Whether `art` lies somewhere in `shot` inside `area`: every opaque artwork pixel equal
    // to the painted one (the see-through ones show whatever is behind).
    static bool contains(const QImage& shot, QRect area, const QImage& art)
    {
        // QRect::bottom() and right() name the last pixel inside, so the + 1 turns them into
        // exclusive edges. Artwork exactly as large as the area gets one position to try, and
        // larger artwork gets none and yields false.
        for (int top = area.top(); top + art.height() <= area.bottom() + 1; ++top) {
            for (int left = area.left(); left + art.width() <= area.right() + 1; ++left) {
                if (matchesAt(shot, QPoint(left, top), art))
                    return true;
            }
        }
        return false;
    }
    static bool matchesAt(const QImage& shot, QPoint at, const QImage& art)
    {
        // There is no bounds check here: contains() keeps the artwork inside its area, and that
        // area must itself lie inside the shot.
        for (int y = 0; y < art.height(); ++y) {
            for (int x = 0; x < art.width(); ++x) {
                const QRgb pixel = art.pixel(x, y);
                if (qAlpha(pixel) == 255 && shot.pixel(at.x() + x, at.y() + y) != pixel)
                    return false;
            }
        }
        return true;
    }
    static QImage artwork(const QString& path)
    {
        // Both sides of the comparison are brought to ARGB32, so that pixel() values can be
        // compared exactly.
        return QImage(path).convertToFormat(QImage::Format_ARGB32);
    }

private slots:
    // When this fails, Qt Test skips the other test functions, whose factors of 2 hold only at
    // this ratio.
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }
    // Each data row gets new windows, so the group expanded for the open folder does not stay open
    // for a later row.
    void init() { w = std::make_unique<Windows>(); }
    void cleanup() { w.reset(); }

    void paintedFrom2xArtwork_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture");
        QTest::newRow("banner") << "Image1"
                                << "banner";
        QTest::newRow("left arrow") << "SpinButton1"
                                    << "arrow_left";
        QTest::newRow("right arrow") << "SpinButton1"
                                     << "arrow_right";
        QTest::newRow("page") << "Outline1"
                              << "leaf";
        QTest::newRow("closed folder") << "Outline1"
                                       << "folder_closed";
        QTest::newRow("open folder") << "Outline1"
                                     << "folder_open";
        QTest::newRow("check mark") << "OKButton"
                                    << "check";
    }
    void paintedFrom2xArtwork()
    {
        QFETCH(QString, name);
        QFETCH(QString, picture);
        // The check mark is looked up on the dialog, everything else on the main window.
        QWidget* window = name == "OKButton" ? static_cast<QWidget*>(w->dialog) : w->form;
        // This has to come before the grab, which captures the outline as it stands at that
        // moment.
        if (picture == "folder_open")
            component<QAction>(w->form, "Expandir1")->trigger();
        QWidget* target = component_of(window, name);

        const QPixmap grabbed = window->grab();
        QCOMPARE(grabbed.devicePixelRatio(), 2.0);
        const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_ARGB32);
        // Widget geometry is in device-independent pixels and the shot in device pixels: a 30 x 15
        // widget at (10, 20) becomes a 60 x 30 area at (20, 40).
        const QRect area(target->mapTo(window, QPoint(0, 0)) * 2, target->size() * 2);

        const QImage sharp = artwork(":/pictures/" + picture + "@2x.png");
        const QImage one = artwork(":/pictures/" + picture + ".png");
        QCOMPARE(sharp.size(), one.size() * 2);
        QVERIFY2(contains(shot, area, sharp), "the 2x artwork is not on the window, 1:1");
        // The 1x picture enlarged must look different, or the check above proves nothing.
        QVERIFY(!contains(shot, area, one.scaled(one.size() * 2)));
    }

    void glyphsStayCentredInTheirHalves()
    {
        // The arrows are placed by their size in device-independent pixels: 16, not 32.
        QWidget* spin = component_of(w->form, "SpinButton1");
        const QImage shot = spin->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The division comes first, in whole device-independent pixels: a height of 25 gives 12 *
        // 2 = 24 device pixels, and the lower half takes the remaining 26.
        const int half = spin->height() / 2 * 2;
        const QImage up = artwork(":/pictures/arrow_left@2x.png");
        const QImage down = artwork(":/pictures/arrow_right@2x.png");
        const QRect upper(0, 0, shot.width(), half);
        const QRect lower(0, half, shot.width(), shot.height() - half);
        const auto middle = [](QRect r, QSize art) {
            return r.topLeft()
                + QPoint((r.width() - art.width()) / 2, (r.height() - art.height()) / 2);
        };
        // The slack lets the arrow sit up to 4 device pixels off centre in each direction. With 32
        // x 32 artwork in a 60 x 50 half, the middle is (14, 9) and contains() tries x from 10 to
        // 18. Placing by 32 instead of 16 would shift the arrow by 16 device pixels and fail.
        const QRect upper_slack(middle(upper, up.size()) - QPoint(4, 4), QSize(8, 8) + up.size());
        const QRect lower_slack(
            middle(lower, down.size()) - QPoint(4, 4), QSize(8, 8) + down.size());
        QVERIFY(contains(shot, upper_slack, up));
        QVERIFY(contains(shot, lower_slack, down));
    }

private:
    static QWidget* component_of(QWidget* window, const QString& name)
    {
        // An unknown name ends the run inside component(), so callers need no null check.
        return component<QWidget>(window, qPrintable(name));
    }
};

CARTIVO_TEST_MAIN(TestSharpPictures)
#include "tst_sharp_pictures.moc"
