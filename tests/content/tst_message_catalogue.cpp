// SPDX-License-Identifier: MIT
#include "message_catalogue.h"
#include "subject_index.h"
#include "subject_table.h"

#include <QtTest>

using namespace cartivo;

class TestMessageCatalogue : public QObject {
    Q_OBJECT

private slots:
    void quotedEntriesAreExact_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("bytes");
        // Windows-1252 bytes written out, so that no conversion can hide a fault.
        QTest::newRow("2103") << 2103 << QByteArray("Nada do que se faz por amor \xe9 pequeno.");
        QTest::newRow("2003") << 2003
                              << QByteArray("Quem se educa pelo h\xe1"
                                            "bito n\xe3o erra por inexperi\xeancia.");
        QTest::newRow("1201")
            << 1201
            << QByteArray("A amizade \xe9 como as flores...   \xc9 preciso cultiv\xe1-las.");
    }
    void quotedEntriesAreExact()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(load(id)), bytes);
    }

    void missingIdentifiersAreEmpty_data()
    {
        QTest::addColumn<int>("id");
        for (int id : { 0, 100, 104, 1101, 2153, -1, 65535, 65328 })
            QTest::newRow(QByteArray::number(id)) << id;
    }
    void missingIdentifiersAreEmpty()
    {
        QFETCH(int, id);
        QCOMPARE(load(id), std::string());
    }

    void firstAndLastEntriesExist()
    {
        QVERIFY(!load(101).empty());
        QVERIFY(!load(2152).empty());
        QCOMPARE(data::catalogue.front().id, 101);
        QCOMPARE(data::catalogue.back().id, 2152);
    }

    // Every entry: in a range, one Latin-1 line within the shipped lengths, none repeated.
    void entriesKeepTheWritingRules()
    {
        int in_ranges = 0;
        for (const auto& s : expected_subjects)
            in_ranges += s.first ? s.last - s.first + 1 : 0;
        QCOMPARE(int(data::catalogue.size()), 55);
        QCOMPARE(in_ranges, 55);

        QSet<QByteArray> seen;
        for (const auto& entry : data::catalogue) {
            const QByteArray text = QByteArray::fromStdString(load(entry.id));
            const QByteArray tag = QByteArray::number(entry.id);
            QVERIFY2(text.size() >= 38 && text.size() <= 197, tag);
            QVERIFY2(entry.id == 2103 || text.size() > 38, tag);
            QVERIFY2(entry.id == 802 || text.size() < 197, tag);
            for (char c : text) {
                const auto b = static_cast<unsigned char>(c);
                QVERIFY2(b >= 0x20 && b != 0x7f && (b < 0x80 || b >= 0xa0), tag);
            }
            QVERIFY2(!text.endsWith(' ') && !text.startsWith(' '), tag);
            QVERIFY2(!seen.contains(text), tag);
            seen.insert(text);
        }
        QCOMPARE(load(2103).size(), std::size_t(38));
        QCOMPARE(load(802).size(), std::size_t(197));
    }

    void everyIdentifierOfEveryRangeHasText()
    {
        for (const auto& s : expected_subjects) {
            for (int id = s.first; s.first && id <= s.last; ++id)
                QVERIFY2(!load(id).empty(), QByteArray::number(id));
        }
    }

    void longEntriesAreCutAt1023Characters()
    {
        const std::string long_text(1100, 'a');
        const data::CatalogueEntry table[] = { { 7, "short" }, { 9, long_text.c_str() } };
        QCOMPARE(load_from(table, 9), std::string(1023, 'a'));
        QCOMPARE(load_from(table, 7), std::string("short"));
        QCOMPARE(load_from(table, 8), std::string());
        QCOMPARE(load_from(table, 10), std::string());
    }
};

QTEST_APPLESS_MAIN(TestMessageCatalogue)
#include "tst_message_catalogue.moc"
