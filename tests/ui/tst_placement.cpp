// SPDX-License-Identifier: MIT
#include "platform/placement.h"

#include <QtTest>

#include <limits>

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void centredButNeverAboveOrLeftOfTheArea_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // The main window's frame is its 586 x 309 client area plus whatever decorations add.
        QTest::newRow("fits: centred")
            << QSize(586, 309) << QRect(0, 0, 1024, 768) << QPoint(219, 229);
        QTest::newRow("odd room rounds down")
            << QSize(585, 310) << QRect(0, 0, 1024, 768) << QPoint(219, 229);
        QTest::newRow("exactly the area")
            << QSize(800, 600) << QRect(0, 0, 800, 600) << QPoint(0, 0);
        QTest::newRow("below a top panel")
            << QSize(586, 309) << QRect(0, 32, 1024, 736) << QPoint(219, 245);
        QTest::newRow("second screen to the right")
            << QSize(586, 309) << QRect(1920, 0, 1280, 1024) << QPoint(2267, 357);
        // Half the spare room is rounded before the origin is added: 459 / 2 gives 229, and -768 +
        // 229 is -539. Halving the summed edges would truncate towards zero, to -538.
        QTest::newRow("screen above and left of the primary")
            << QSize(586, 309) << QRect(-1024, -768, 1024, 768) << QPoint(-805, -539);
        // Twice the size on 1024 x 768 is a 512 x 384 area: centring would put x at -37.
        QTest::newRow("wider than the area")
            << QSize(588, 338) << QRect(0, 0, 512, 384) << QPoint(0, 23);
        // The axes are limited separately: x still centres at (1024 - 415) / 2 = 304 while y stays
        // at the area's top.
        QTest::newRow("taller than the area")
            << QSize(415, 500) << QRect(0, 0, 1024, 400) << QPoint(304, 0);
        QTest::newRow("larger both ways, behind a panel")
            << QSize(900, 700) << QRect(40, 24, 600, 400) << QPoint(40, 24);
    }
    void centredButNeverAboveOrLeftOfTheArea()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        const QPoint at = centred_top_left(frame, available);
        QCOMPARE(at, expected);
        // Only the corner must lie inside, so a frame larger than the area passes too.
        QVERIFY(available.contains(at));
    }

    // What Qt reports for screens it cannot scale, and frames of sizes no window has, at the ends
    // of the int range: no overflow, and still never above or left of the area.
    void extremeGeometriesKeepTheRule_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        constexpr int lowest = std::numeric_limits<int>::min();
        constexpr int highest = std::numeric_limits<int>::max();
        QTest::newRow("a one-pixel area at the lowest coordinates")
            << QSize(586, 309) << QRect(QPoint(lowest, lowest), QPoint(lowest, lowest))
            << QPoint(lowest, lowest);
        QTest::newRow("a frame of the lowest size")
            << QSize(lowest, lowest) << QRect(0, 0, 1024, 768) << QPoint(1073742336, 1073742208);
        QTest::newRow("at the highest coordinates")
            << QSize(lowest, lowest)
            << QRect(QPoint(highest - 99, highest - 99), QPoint(highest, highest))
            << QPoint(highest, highest);
    }
    void extremeGeometriesKeepTheRule()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        const QPoint at = centred_top_left(frame, available);
        QCOMPARE(at, expected);
        QVERIFY(at.x() >= available.x() && at.y() >= available.y());
    }
};

QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
