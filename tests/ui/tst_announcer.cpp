// SPDX-License-Identifier: MIT
#include "accessibility/announcer.h"
#include "window_driver.h"

#include <QAccessible>

// What a screen reader is told: the notices that show, as their role and name at that moment,
// and from Qt 6.8 the announcements, as their sender's role and message.
struct Notice {
    QAccessible::Event type;
    QAccessible::Role role;
    QString text;
    bool operator==(const Notice&) const = default;
};

static QList<Notice>* shown = nullptr;

static void record(QAccessibleEvent* event)
{
    if (!shown)
        return;
    QAccessibleInterface* sender = event->accessibleInterface();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        shown->append({ event->type(), sender ? sender->role() : QAccessible::NoRole,
            static_cast<QAccessibleAnnouncementEvent*>(event)->message() });
        return;
    }
#endif
    if (event->type() == QAccessible::ObjectShow && sender
        && sender->role() == QAccessible::Notification)
        shown->append({ event->type(), sender->role(), sender->text(QAccessible::Name) });
}

class TestAnnouncer : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    QList<Notice> notices;

    // The announcer's texts as this Qt tells them: announced from Qt 6.8, shown before.
    static QList<Notice> said(const QStringList& texts)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        const QAccessible::Event type = QAccessible::Announcement;
#else
        const QAccessible::Event type = QAccessible::ObjectShow;
#endif
        QList<Notice> out;
        for (const QString& text : texts)
            out.append({ type, QAccessible::Notification, text });
        return out;
    }
    // The copy's note shows on every Qt.
    static Notice copied()
    {
        return { QAccessible::ObjectShow, QAccessible::Notification, "Mensagem copiada" };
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
    void eachAnnouncementIsANotice()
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
    // end do not, though a group that the double click opens says so; a copy is confirmed only
    // when there was something to copy.
    void picksStepsAndCopiesAreAnnounced()
    {
        Outline* outline = w->outline();
        outline->setFocus();
        Memo* memo = w->memo();
        pick(outline, "Natal");
        QCOMPARE(memo->text(), QString());
        w->form->Copiar1Click();
        QCOMPARE(notices, said({}));

        pick(outline, "Natal \\ Geral"); // opens "Natal" with a double click first
        QTest::keyClick(outline, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        w->form->Copiar1Click();
        QCOMPARE(
            notices, said({ "expandido", message(401), message(402), message(403) }) << copied());
    }
};

CARTIVO_TEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
