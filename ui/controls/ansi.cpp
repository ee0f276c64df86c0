#include "ansi.h"

namespace vcl {

namespace {

    // 0x80-0x9F; the five bytes the code page leaves undefined stand for the C1 controls.
    constexpr char16_t high_c1[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
        0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018,
        0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153,
        0x009D, 0x017E, 0x0178 };

    constexpr char substitute = 0x1A;

    // Default-ignorable code points: an encoder drops them rather than show a substitute.
    bool ignorable(char32_t c)
    {
        return c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160
            || (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F)
            || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
            || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F)
            || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8)
            || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A)
            || (c >= 0xE0000 && c <= 0xE0FFF);
    }

    void encode(char32_t c, std::string& out)
    {
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            out += char(c);
            return;
        }
        for (int i = 0; i < 32; ++i) {
            if (high_c1[i] == c) {
                out += char(0x80 + i);
                return;
            }
        }
        if (!ignorable(c))
            out += substitute;
    }

} // namespace

QString from_ansi(const std::string& text)
{
    QString result(qsizetype(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (const unsigned char byte : text)
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? high_c1[byte - 0x80] : char16_t(byte));
    return result;
}

std::string to_ansi(const QString& text)
{
    std::string result;
    result.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode()))
            encode(QChar::surrogateToUcs4(unit, text[++i].unicode()), result);
        else if (QChar::isSurrogate(unit))
            result += substitute; // half of a pair
        else
            encode(unit, result);
    }
    return result;
}

} // namespace vcl
