// SPDX-License-Identifier: MIT
#include <QtTest>

// Runs the build step that compiles resources/ on small fixtures: bad data must stop it with
// the file, the line and the fault.
class TestCatalogueCompiler : public QObject {
    Q_OBJECT

    struct Run {
        int exit_code;
        QString errors;
        QByteArray output;
    };

    static Run compile(const QByteArray& catalogue, const QByteArray& subjects)
    {
        QTemporaryDir dir;
        const auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write a fixture");
            file.write(bytes);
        };
        write("catalogue.txt", catalogue);
        write("subjects.txt", subjects);
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(CATALOGUE_COMPILER, { "catalogue.txt", "subjects.txt", "out.cpp" });
        if (!process.waitForFinished(10000))
            qFatal("the catalogue compiler did not finish");
        QFile out(dir.filePath("out.cpp"));
        return { process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
            out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray() };
    }

    static constexpr char good_catalogue[] = "# Natal\n101\tFeliz Natal!\n102\tBoas festas.\n"
                                             "201\tAmizade é tudo.\n";
    static constexpr char good_subjects[] = "Natal\n\tGeral\t101-102\nAmizade\t201-201\n";

private slots:
    void goodDataCompilesToWindows1252()
    {
        const Run run = compile(good_catalogue, good_subjects);
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.exit_code, 0);
        QVERIFY(run.output.contains(R"({ 201, "Amizade \351 tudo." })"));
        QVERIFY(run.output.contains(R"({ 1, "Geral", { 101, 102 } })"));
        QVERIFY(run.output.contains(R"({ 0, "Natal", { 0, 0 } })"));
    }

    void badDataStopsTheBuild_data()
    {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<QByteArray>("subjects");
        QTest::addColumn<QString>("message");
        const QByteArray c = good_catalogue;
        const QByteArray s = good_subjects;
        QTest::newRow("identifier 0") << c + "0\tZero.\n"
                                      << s << "catalogue.txt:5: identifier '0' outside 1..65535";
        QTest::newRow("identifier 65536") << c
                + "65536\tGrande.\n" << s << "catalogue.txt:5: identifier '65536' outside 1..65535";
        QTest::newRow("identifier not a number") << c
                + "1O1\tLetra.\n" << s << "catalogue.txt:5: identifier '1O1' outside 1..65535";
        QTest::newRow("no tab") << c + "103 Sem tab.\n"
                                << s
                                << "catalogue.txt:5: expected an identifier, a TAB and the text";
        QTest::newRow("duplicate identifier")
            << c + "102\tDe novo.\n"
            << s << "catalogue.txt:5: duplicate identifier 102 (first on line 3)";
        QTest::newRow("empty text") << c + "103\t\n"
                                    << s << "catalogue.txt:5: empty text for identifier 103";
        QTest::newRow("carriage return") << QByteArray("101\tUma\rDuas.\n102\tx\n201\ty\n") << s
                                         << "catalogue.txt:1: line break inside the text";
        QTest::newRow("line separator") << QByteArray("101\tUma\xe2\x80\xa8"
                                                      "Duas.\n102\tx\n201\ty\n")
                                        << s << "catalogue.txt:1: line break inside the text";
        QTest::newRow("tab inside the text")
            << QByteArray("101\tUma\tDuas.\n102\tx\n201\ty\n") << s
            << "catalogue.txt:1: control character U+0009 inside the text";
        QTest::newRow("not in Windows-1252")
            << QByteArray("101\tSeta \xe2\x86\x92 aqui.\n102\tx\n201\ty\n") << s
            << "catalogue.txt:1: character U+2192 cannot be held in Windows-1252";
        QTest::newRow("invalid UTF-8") << QByteArray("101\tCaf\xe9.\n102\tx\n201\ty\n") << s
                                       << "catalogue.txt:1: invalid UTF-8";
        QTest::newRow("hole in a range")
            << c << QByteArray("Natal\n\tGeral\t101-103\nAmizade\t201-201\n")
            << "subjects.txt:2: range 101-103 has no message 103";
        QTest::newRow("identifier outside every range")
            << c + "150\tSolta.\n"
            << s << "catalogue.txt:5: identifier 150 lies outside every subject range";
        QTest::newRow("indentation skips a level")
            << c << QByteArray("Natal\n\t\tGeral\t101-102\nAmizade\t201-201\n")
            << "subjects.txt:2: indentation skips a level (depth 2 after depth 0)";
        QTest::newRow("first line indented")
            << c << QByteArray("\tNatal\t101-102\nAmizade\t201-201\n")
            << "subjects.txt:1: indentation skips a level (depth 1 after depth -1)";
        QTest::newRow("leaf without range") << c << QByteArray("Natal\n\tGeral\t101-102\nAmizade\n")
                                            << "subjects.txt:3: subject without a message range";
        QTest::newRow("group with range")
            << c << QByteArray("Natal\t201-201\n\tGeral\t101-102\n")
            << "subjects.txt:1: a group has no message range of its own";
        QTest::newRow("reversed range")
            << c << QByteArray("Natal\n\tGeral\t102-101\nAmizade\t201-201\n")
            << "subjects.txt:2: expected a range 'first-last' within 1..65535, first <= last";
        QTest::newRow("duplicate subject")
            << c << QByteArray("Natal\n\tGeral\t101-101\n\tGeral\t102-102\nAmizade\t201-201\n")
            << "subjects.txt:3: duplicate subject \"Natal \\ Geral\" (first on line 2)";
        QTest::newRow("indented with spaces")
            << c << QByteArray("Natal\n  Geral\t101-102\nAmizade\t201-201\n")
            << "subjects.txt:2: subject text empty or starting or ending with a space";
        QTest::newRow("subject not in Windows-1252")
            << c << QByteArray("Natal \xe2\x98\x85\n\tGeral\t101-102\nAmizade\t201-201\n")
            << "subjects.txt:1: character U+2605 cannot be held in Windows-1252";
    }
    void badDataStopsTheBuild()
    {
        QFETCH(QByteArray, catalogue);
        QFETCH(QByteArray, subjects);
        QFETCH(QString, message);
        const Run run = compile(catalogue, subjects);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QCOMPARE(run.exit_code, 1);
        QVERIFY(run.output.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestCatalogueCompiler)
#include "tst_catalogue_compiler.moc"
