// SPDX-License-Identifier: MIT
#include "message_browser.h"
#include "message_catalogue.h"
#include "subject_table.h"

#include <QtTest>

#include <stdexcept>

using namespace cartivo;

class TestMessageBrowser : public QObject {
    Q_OBJECT

    static void check_state(const MessageBrowser& b, int inicial, int atual, int final_)
    {
        QCOMPARE(b.mensagem_inicial(), inicial);
        QCOMPARE(b.mensagem_atual(), atual);
        QCOMPARE(b.mensagem_final(), final_);
    }

private slots:
    void walkEverySubject_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        for (const auto& s : expected_subjects)
            QTest::newRow(s.full_path) << QString::fromUtf8(s.full_path) << s.first << s.last;
    }
    // Pick, walk to the end with next, then back to the start with previous.
    void walkEverySubject()
    {
        QFETCH(QString, path);
        QFETCH(int, first);
        QFETCH(int, last);
        MessageBrowser browser;
        browser.pick(cp1252("Dia dos Pais")); // start from another subject's state
        browser.next();

        QCOMPARE(browser.pick(path.toLatin1().toStdString()), load(first));
        QCOMPARE(browser.pick(path.toLatin1().toStdString()).empty(), first == 0);
        check_state(browser, first, first, last);
        for (int id = first + 1; id <= last; ++id) {
            QCOMPARE(browser.next(), std::optional(load(id)));
            check_state(browser, first, id, last);
        }
        QCOMPARE(browser.next(), std::nullopt);
        check_state(browser, first, last, last);
        for (int id = last - 1; id >= first; --id)
            QCOMPARE(browser.previous(), std::optional(load(id)));
        QCOMPARE(browser.previous(), std::nullopt);
        check_state(browser, first, first, last);
    }

    void beforeAnyPickNothingMoves()
    {
        MessageBrowser browser;
        QCOMPARE(browser.next(), std::nullopt);
        QCOMPARE(browser.previous(), std::nullopt);
        check_state(browser, 0, 0, 0);
    }

    void repickStartsAgainAndShortSubjectsStop()
    {
        MessageBrowser browser;
        browser.pick(cp1252("Pensamentos \\ Diversos"));
        for (int i = 0; i < 4; ++i)
            browser.next();
        check_state(browser, 2001, 2005, 2009);
        QCOMPARE(browser.pick(cp1252("Pensamentos \\ Diversos")), load(2001));
        check_state(browser, 2001, 2001, 2009);

        browser.pick("Amizade");
        browser.next();
        browser.next();
        QCOMPARE(browser.pick("Ano Novo"), load(501));
        QCOMPARE(browser.previous(), std::nullopt);
        check_state(browser, 501, 501, 502);
    }

    // Unknown paths keep the range: the message on show is shown again and becomes the start.
    void pathWithoutRowKeepsTheRange()
    {
        MessageBrowser browser;
        browser.pick(cp1252("Dia das Mães"));
        browser.next();
        QCOMPARE(browser.pick("dia das mães"), load(702));
        check_state(browser, 702, 702, 704);
        QCOMPARE(browser.previous(), std::nullopt);
        QCOMPARE(browser.next(), std::optional(load(703)));
    }

    void failingLoadLeavesTheStateAsItWas()
    {
        MessageBrowser browser([](MessageId id) -> std::string {
            if (id == 2003 || id == 2151)
                throw std::runtime_error("unreadable");
            return load(id);
        });
        browser.pick(cp1252("Pensamentos \\ Diversos"));
        browser.next();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, browser.next());
        check_state(browser, 2001, 2002, 2009);
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, browser.pick(cp1252("Pensamentos \\ Amizade")));
        check_state(browser, 2001, 2002, 2009);
        QCOMPARE(browser.previous(), std::optional(load(2001)));
    }
};

QTEST_APPLESS_MAIN(TestMessageBrowser)
#include "tst_message_browser.moc"
