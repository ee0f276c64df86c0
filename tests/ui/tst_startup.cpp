#include "application.h"
#include "form_principal.h"
#include "startup.h"

#include <QMenu>
#include <QtTest>

// Start-up lends the descriptions' face to the application until the main window's first frame
// is out: the window must look as it would without it, and what follows must have the desktop's
// font back.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void firstFrameAsWithTheDesktopFont()
    {
        const QFont desktop = QGuiApplication::font();
        QImage first;
        {
            Startup startup;
            first = startup.mainWindow().grab().toImage();
            QVERIFY(QTest::qWaitForWindowExposed(&startup.mainWindow()));
            QTRY_COMPARE(QGuiApplication::font(), desktop);
            auto* menu = startup.mainWindow().findChild<QMenu*>("PopupMenu1");
            QVERIFY(menu);
            QTRY_COMPARE(menu->font(), QMenu().font());
        }
        TFormPrincipal plain;
        QCOMPARE(first, plain.grab().toImage());
    }
};

int main(int argc, char** argv)
{
    Application application(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
