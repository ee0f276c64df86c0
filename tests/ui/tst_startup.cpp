// SPDX-License-Identifier: MIT
#include "window_driver.h"
#include "windows/startup.h"

#include <QMenu>
#include <QMessageBox>
#include <QtTest>

// The windows as the program starts them: ready for every command from the first event, and
// with the desktop's fonts as any Qt program.
class TestStartup : public QObject {
    Q_OBJECT

    // Counts the changes of the application's font, which nothing of the program may make.
    struct FontChanges : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
                ++count;
            return false;
        }
    };

private slots:
    void commandsWorkBeforeTheFirstFrame_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::newRow("F1") << "Conteudo1"
                            << "Conteúdo da Ajuda";
        QTest::newRow("about") << "SobreoCartivo1"
                               << "Sobre o Cartivo";
    }
    void commandsWorkBeforeTheFirstFrame()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        Startup startup;
        // The dialog is no part of the first frame: the first command that shows it makes it.
        QVERIFY(!startup.mainWindow().findChild<TCaixaSobre*>());
        QString shown;
        ModalDriver driver(
            ModalDriver::Dialog, [&](QWidget* dialog) { shown = dialog->windowTitle(); });
        // Before the event loop has run once: no frame is out yet.
        component<QAction>(&startup.mainWindow(), qPrintable(action))->trigger();
        QCOMPARE(shown, caption);

        // Made once: the next command shows the same dialog.
        auto* made = startup.mainWindow().findChild<TCaixaSobre*>();
        QVERIFY(made);
        shown.clear();
        ModalDriver again(
            ModalDriver::Dialog, [&](QWidget* dialog) { shown = dialog->windowTitle(); });
        component<QAction>(&startup.mainWindow(), qPrintable(action))->trigger();
        QCOMPARE(shown, caption);
        QCOMPARE(startup.mainWindow().findChildren<TCaixaSobre*>(), QList<TCaixaSobre*> { made });
    }

    void menuOpensBeforeTheFirstFrame()
    {
        Startup startup;
        bool opened = false;
        ModalDriver driver(ModalDriver::Menu, [&](QWidget*) { opened = true; });
        QTest::mousePress(component<PanelButton>(&startup.mainWindow(), "Panel5"), Qt::LeftButton);
        QVERIFY(opened);
    }

    // The program never sets the application's font, which would stop Qt from taking the
    // desktop's font when it changes; what shows no face of its own (the menus) has Qt's.
    void leavesTheApplicationsFontToTheDesktop()
    {
        FontChanges changes;
        qApp->installEventFilter(&changes);
        const QFont before = QGuiApplication::font();
        {
            Windows w;
            QVERIFY(QTest::qWaitForWindowExposed(w.form));
            QTest::qWait(50); // whatever start-up might still queue after the first frame
            QCOMPARE(changes.count, 0);
            QCOMPARE(QGuiApplication::font(), before);
            QCOMPARE(component<QMenu>(w.form, "PopupMenu1")->font(), QMenu().font());
            // The main window has its texts' face; the windows it owns do not take it.
            QCOMPARE(
                QMessageBox(QMessageBox::NoIcon, "Cartivo", "erro", QMessageBox::Ok, w.form).font(),
                QMessageBox().font());
            QCOMPARE(w.dialog->font(), QDialog().font());
        }
        qApp->removeEventFilter(&changes);
    }
};

CARTIVO_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
