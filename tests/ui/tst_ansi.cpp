// SPDX-License-Identifier: MIT
#include "controls/ansi.h"
#include "windows_1252.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

#include <optional>

namespace {

// The bytes for a text, or nothing when one of its characters has none.
std::optional<std::string> encode(const QString& text)
{
    std::string bytes;
    for (const char32_t c : text.toUcs4()) {
        const auto byte = cartivo::to_windows_1252(c);
        if (!byte)
            return std::nullopt;
        bytes += char(*byte);
    }
    return bytes;
}

} // namespace

// The core's table must convert exactly as the toolkit's own "windows-1252" codec does, which
// the program used before and which stays the reference here: a fresh codec for every text,
// since one that has seen text before treats a byte-order mark differently. The build encodes
// with the table and refuses what the code page cannot hold.
class TestAnsi : public QObject {
    Q_OBJECT

private slots:
    // Qt for Windows without ICU, as built here, has no codec of that name to compare with; the
    // table is the same on every system.
    void init()
    {
        const QByteArray test = QTest::currentTestFunction();
        if (test.startsWith("every") && !QStringDecoder("windows-1252").isValid())
            QSKIP("this Qt has no windows-1252 codec (built without ICU)");
    }

    void everyByteDecodesAsTheCodec()
    {
        for (int byte = 0; byte < 256; ++byte) {
            const char c = char(byte);
            QStringDecoder codec("windows-1252");
            QCOMPARE(from_ansi(std::string(1, c)), codec(QByteArrayView(&c, 1)));
        }
    }

    // The codec writes a substitute for what it cannot hold, drops the invisible characters,
    // and lets the C1 controls through as the five undefined bytes; the build takes none of
    // those, and every other character as the codec does.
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
            const bool held = expected.size() == 1 && (expected[0] != '\x1A' || c == 0x1A)
                && !(c >= 0x80 && c < 0xA0);
            const auto byte = cartivo::to_windows_1252(c);
            if (byte.has_value() != held || (held && char(*byte) != expected[0]))
                QFAIL(qPrintable(QString("U+%1").arg(uint(c), 4, 16, QChar('0'))));
        }
    }

    // Octal escapes, since a hexadecimal one would swallow the letters after it.
    void convertsTexts_data()
    {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QByteArray>("ansi");
        QTest::addColumn<bool>("held");
        QTest::newRow("accents") << QString("Páscoa, Mães, Bebê")
                                 << QByteArray("P\341scoa, M\343es, Beb\352") << true;
        QTest::newRow("euro and quotes")
            << QString("€ “a” ‘b’ – —") << QByteArray("\200 \223a\224 \221b\222 \226 \227") << true;
        QTest::newRow("undefined bytes") << QString("\u0081\u008D\u008F\u0090\u009D")
                                         << QByteArray("\201\215\217\220\235") << false;
        QTest::newRow("the separator") << QString(" \\ ") << QByteArray(" \\ ") << true;
        QTest::newRow("nul inside")
            << QString("a") + QChar(0) + "b" << QByteArray("a\0b", 3) << true;
    }

    void convertsTexts()
    {
        QFETCH(QString, unicode);
        QFETCH(QByteArray, ansi);
        QFETCH(bool, held);
        QVERIFY(encode(unicode) == (held ? std::optional(ansi.toStdString()) : std::nullopt));
        QCOMPARE(from_ansi(ansi.toStdString()), unicode);
    }

    void unrepresentableCharacters_data()
    {
        QTest::addColumn<QString>("unicode");
        QTest::newRow("outside the code page") << QString("a\u4E2Db\u0100");
        QTest::newRow("a pair is one character") << QString("a") + QChar(0xD83D) + QChar(0xDE00);
        QTest::newRow("invisible ones") << QString("a\u200Bb\uFEFFc\uFE0F");
    }

    void unrepresentableCharacters()
    {
        QFETCH(QString, unicode);
        QVERIFY(!encode(unicode));
    }
};

QTEST_APPLESS_MAIN(TestAnsi)
#include "tst_ansi.moc"
