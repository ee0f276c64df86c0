// SPDX-License-Identifier: MIT
#include "subject_index.h"
#include "subject_table.h"
#include "three_levels.h"

#include <QtTest>

using namespace cartivo;

class TestSubjectIndex : public QObject {
    Q_OBJECT

private slots:
    void treeHasTheTwentyOneLinesInOrder()
    {
        const SubjectTree tree;
        QCOMPARE(tree.nodes().size(), std::size(expected_subjects));
        for (std::size_t i = 0; i < tree.nodes().size(); ++i) {
            const auto& node = tree.nodes()[i];
            const auto& expected = expected_subjects[i];
            QCOMPARE(node.text, cp1252(expected.text));
            QCOMPARE(node.level, expected.level);
            QCOMPARE(tree.full_path(int(i)), cp1252(expected.full_path));
            QCOMPARE(node.has_children(), expected.level == 1 && expected.first == 0);
        }
    }

    void everyFullPathResolvesToItsRange()
    {
        const SubjectTree tree;
        for (int n = 0; n < int(tree.nodes().size()); ++n) {
            const auto range = cartivo::resolve(tree.full_path(n));
            QVERIFY(range.has_value());
            QCOMPARE(
                *range, (SubjectRange { expected_subjects[n].first, expected_subjects[n].last }));
        }
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("leaf under a group") << "Natal \\ Geral" << true << 401 << 403;
        QTest::newRow("group is (0, 0)") << "Natal" << true << 0 << 0;
        QTest::newRow("second Geral") << "Namoro \\ Geral" << true << 301 << 303;
        QTest::newRow("accented path") << "Pensamentos \\ Amizade" << true << 2151 << 2152;
        QTest::newRow("accented top level") << "Páscoa" << true << 1001 << 1003;
        QTest::newRow("bare level-2 text") << "Geral" << false << 0 << 0;
        QTest::newRow("lower case") << "natal \\ geral" << false << 0 << 0;
        QTest::newRow("bare backslash") << "Natal\\Geral" << false << 0 << 0;
        QTest::newRow("space before only") << "Natal \\Geral" << false << 0 << 0;
        QTest::newRow("space after only") << "Natal\\ Geral" << false << 0 << 0;
        QTest::newRow("trailing space") << "Natal " << false << 0 << 0;
        QTest::newRow("unaccented") << "Pascoa" << false << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0;
    }
    void resolve()
    {
        QFETCH(QString, path);
        QFETCH(bool, found);
        QFETCH(int, first);
        QFETCH(int, last);
        const auto range = cartivo::resolve(path.toLatin1().toStdString());
        QCOMPARE(range.has_value(), found);
        if (found)
            QCOMPARE(*range, (SubjectRange { first, last }));
    }

    // A small tree of its own: the paths are built from the lines given, not from the shipped ones.
    void resolveReadsTheLinesGiven()
    {
        const cartivo::data::SubjectLine lines[] = {
            { 0, "Geral", { 11, 12 } },
            { 0, "Festas", { 0, 0 } },
            { 1, "Geral", { 21, 23 } },
            { 1, "Fim", { 31, 31 } },
        };
        QCOMPARE(cartivo::resolve("Geral", lines), (SubjectRange { 11, 12 }));
        QCOMPARE(cartivo::resolve("Festas", lines), (SubjectRange { 0, 0 }));
        QCOMPARE(cartivo::resolve("Festas \\ Geral", lines), (SubjectRange { 21, 23 }));
        QCOMPARE(cartivo::resolve("Festas \\ Fim", lines), (SubjectRange { 31, 31 }));
        QVERIFY(!cartivo::resolve("Fim", lines).has_value());
        QVERIFY(!cartivo::resolve("Natal \\ Geral", lines).has_value());
        QVERIFY(!cartivo::resolve("Geral", {}).has_value());
    }

    // Three levels, with steps back up by one level and by two: each line hangs under the
    // nearest line above it one level up.
    void threeLevelsHangUnderTheirParents()
    {
        const SubjectTree tree(three_levels);
        const int parents[] = { -1, 0, 1, 1, 0, -1 };
        const std::vector<int> children[] = { { 1, 4 }, { 2, 3 }, {}, {}, {}, {} };
        QCOMPARE(tree.nodes().size(), std::size(three_levels));
        for (int n = 0; n < int(std::size(three_levels)); ++n) {
            QCOMPARE(tree.nodes()[n].level, three_levels[n].depth + 1);
            QCOMPARE(tree.nodes()[n].parent, parents[n]);
            QCOMPARE(tree.nodes()[n].children, children[n]);
        }
        QCOMPARE(tree.full_path(3), std::string("Festas \\ Natal \\ Presentes"));
        QCOMPARE(cartivo::resolve("Festas \\ Natal \\ Presentes", three_levels),
            (SubjectRange { 13, 14 }));
        QCOMPARE(cartivo::resolve("Festas \\ Ano Novo", three_levels), (SubjectRange { 21, 22 }));
        QVERIFY(!cartivo::resolve("Festas \\ Presentes", three_levels).has_value());
    }

    void utf8PathDoesNotMatchWindows1252()
    {
        QVERIFY(!cartivo::resolve("Páscoa").has_value()); // the literal is UTF-8
    }
};

QTEST_APPLESS_MAIN(TestSubjectIndex)
#include "tst_subject_index.moc"
