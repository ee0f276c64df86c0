#include "controls/announcer.h"
#include "window_driver.h"

#include <QAccessible>

// What a screen reader is told: the notices that show, as their role and name at that moment.
struct Notice {
    QAccessible::Role role;
    QString name;
    bool operator==(const Notice&) const = default;
};

static QList<Notice>* shown = nullptr;

static void record(QAccessibleEvent* event)
{
    if (!shown || event->type() != QAccessible::ObjectShow)
        return;
    if (QAccessibleInterface* shown_one = event->accessibleInterface()) {
        if (shown_one->role() == QAccessible::Notification)
            shown->append({ shown_one->role(), shown_one->text(QAccessible::Name) });
    }
}

class TestAnnouncer : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    QList<Notice> notices;

    static QList<Notice> said(const QStringList& texts)
    {
        QList<Notice> out;
        for (const QString& text : texts)
            out.append({ QAccessible::Notification, text });
        return out;
    }

private slots:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(&record);
        QAccessible::setActive(true);
        QTRY_VERIFY(QAccessible::isActive());
    }
    void init()
    {
        w = std::make_unique<Windows>();
        notices.clear();
        shown = &notices;
    }
    void cleanup()
    {
        shown = nullptr;
        w.reset();
    }

    // The same text twice is two notices: a repeated message or a second copy is heard again.
    void eachAnnouncementShowsANotice()
    {
        Announcer* announcer = w->form->findChild<Announcer*>();
        QVERIFY(announcer);
        announcer->announce("um");
        announcer->announce("um");
        announcer->announce("dois");
        QCOMPARE(notices, said({ "um", "um", "dois" }));
        QCOMPARE(announcer->size(), QSize(0, 0));
        QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
    }

    // A pick and each step that changes the message announce it; a group and a step past the
    // end do not; a copy is confirmed only when there was something to copy.
    void picksStepsAndCopiesAreAnnounced()
    {
        Outline* outline = w->outline();
        outline->setFocus();
        Memo* memo = w->memo();
        pick(outline, "Natal");
        QCOMPARE(memo->text(), QString());
        w->form->Copiar1Click();
        QCOMPARE(notices, said({}));

        pick(outline, "Natal \\ Geral");
        QTest::keyClick(outline, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        w->form->Copiar1Click();
        QCOMPARE(notices, said({ message(401), message(402), message(403), "Mensagem copiada" }));
    }
};

CARTIVO_TEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
