// SPDX-License-Identifier: MIT
#include "controls/ansi.h"

#include "windows_1252.h"

QString from_ansi(const std::string& text)
{
    QString result(qsizetype(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (const unsigned char byte : text)
        *out++ = QChar(cartivo::from_windows_1252(byte));
    return result;
}
