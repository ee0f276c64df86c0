// SPDX-License-Identifier: MIT
// Memory with the accessibility bus up, as on a desktop that starts it or beside a screen
// reader: Qt's bridge to the bus is live, so every pick's events go out through the interfaces a
// screen reader reads, and whatever those interfaces keep stays on the heap.

#include "heap_in_use.h"
#include "window_driver.h"

#include <QAccessible>

class TestAccessibilityMemory : public QObject {
    Q_OBJECT

private slots:
    // Qt turns its bridge on once it has found the bus.
    void initTestCase() { QTRY_VERIFY(QAccessible::isActive()); }

    // Up and down the list, a group open, one row at a time: each key a pick. After the warm-up
    // every row has been met, so whatever a row needs is made; the picks after it add nothing.
    // The bound leaves room for small growths of the allocator's and Qt's own, and is a tenth
    // of what Qt's own tree kept: eight new interfaces a pick, 5.6 MB over the 6,000.
    void picksKeepTheHeapFlat()
    {
        constexpr int warm_up = 1000, picks = 6000;
        constexpr qint64 bound = 512 * 1024;
        Windows w;
        Outline* outline = w.outline();
        outline->setFocus();
        QVERIFY(outline->hasFocus());
        QTest::keyClick(outline, Qt::Key_End);
        QTest::keyClick(outline, Qt::Key_Plus);
        QCOMPARE(outline->rows().size(), std::size_t(15));

        int moved = 0;
        Qt::Key key = Qt::Key_Up;
        auto pick = [&] {
            const int row = outline->rowOf(outline->selectedItem());
            if (row == 0)
                key = Qt::Key_Down;
            else if (row == int(outline->rows().size()) - 1)
                key = Qt::Key_Up;
            QTest::keyClick(outline, key);
            // As the program's own loop would, between one key and the next.
            QCoreApplication::processEvents();
            moved += outline->rowOf(outline->selectedItem()) != row;
        };
        // What the last picks left queued (the bus's messages among them) is sent first.
        auto settled_heap = [] {
            QTest::qWait(20);
            return heap_in_use();
        };
        for (int n = 0; n < warm_up; ++n)
            pick();
        const qint64 before = settled_heap();
        for (int n = 0; n < picks; ++n)
            pick();
        const qint64 grown = settled_heap() - before;
        qInfo("heap in use: %lld bytes after %d picks, then %+lld bytes over %d picks", before,
            warm_up, grown, picks);
        QCOMPARE(moved, warm_up + picks);
        QVERIFY2(grown <= bound,
            qPrintable(QString("the heap grew by %1 bytes, %2 a pick")
                           .arg(grown)
                           .arg(double(grown) / picks, 0, 'f', 1)));
    }
};

CARTIVO_TEST_MAIN(TestAccessibilityMemory)
#include "tst_accessibility_memory.moc"
