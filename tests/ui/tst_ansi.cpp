#include "ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

// The table must convert exactly as the toolkit's own "windows-1252" codec does, which the
// program used before and which stays the reference here: a fresh codec for every text, since
// one that has seen text before treats a byte-order mark differently.
class TestAnsi : public QObject {
    Q_OBJECT

private slots:
    void everyByteDecodesAsTheCodec()
    {
        for (int byte = 0; byte < 256; ++byte) {
            const char c = char(byte);
            QStringDecoder codec("windows-1252");
            QCOMPARE(vcl::from_ansi(std::string(1, c)), codec(QByteArrayView(&c, 1)));
        }
    }

    void everyCodePointEncodesAsTheCodec()
    {
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c < 0xE000)
                continue;
            // Not QString::fromUcs4, which drops a leading U+FEFF as a byte-order mark.
            QString text;
            if (QChar::requiresSurrogates(c))
                text = QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
            else
                text = QChar(char16_t(c));
            QStringEncoder codec("windows-1252");
            const QByteArray expected = codec(text);
            if (vcl::to_ansi(text) != expected.toStdString())
                QFAIL(qPrintable(QString("U+%1").arg(uint(c), 4, 16, QChar('0'))));
        }
    }

    // Octal escapes, since a hexadecimal one would swallow the letters after it.
    void convertsTexts_data()
    {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QByteArray>("ansi");
        QTest::newRow("accents") << QString("Páscoa, Mães, Bebê")
                                 << QByteArray("P\341scoa, M\343es, Beb\352");
        QTest::newRow("euro and quotes")
            << QString("€ “a” ‘b’ – —") << QByteArray("\200 \223a\224 \221b\222 \226 \227");
        QTest::newRow("undefined bytes")
            << QString("\u0081\u008D\u008F\u0090\u009D") << QByteArray("\201\215\217\220\235");
        QTest::newRow("the separator") << QString(" \\ ") << QByteArray(" \\ ");
        QTest::newRow("nul inside") << QString("a") + QChar(0) + "b" << QByteArray("a\0b", 3);
    }

    void convertsTexts()
    {
        QFETCH(QString, unicode);
        QFETCH(QByteArray, ansi);
        QCOMPARE(vcl::to_ansi(unicode), ansi.toStdString());
        QCOMPARE(vcl::from_ansi(ansi.toStdString()), unicode);
    }

    void unrepresentableCharacters_data()
    {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QByteArray>("ansi");
        QTest::newRow("outside the code page")
            << QString("a\u4E2Db\u0100") << QByteArray("a\032b\032");
        QTest::newRow("a pair is one character")
            << QString("a") + QChar(0xD83D) + QChar(0xDE00) + "b" << QByteArray("a\032b");
        QTest::newRow("a lone half of a pair") << QString("a") + QChar(0xDE00) + "b" + QChar(0xD83D)
                + "c" << QByteArray("a\032b\032c");
        QTest::newRow("a lone half at the end")
            << QString("a") + QChar(0xD83D) << QByteArray("a\032");
        QTest::newRow("invisible ones dropped")
            << QString("a\u200Bb\uFEFFc\uFE0F") << QByteArray("abc");
    }

    void unrepresentableCharacters()
    {
        QFETCH(QString, unicode);
        QFETCH(QByteArray, ansi);
        QCOMPARE(vcl::to_ansi(unicode), ansi.toStdString());
    }
};

QTEST_APPLESS_MAIN(TestAnsi)
#include "tst_ansi.moc"
