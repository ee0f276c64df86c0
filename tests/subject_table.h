// SPDX-License-Identifier: MIT
#pragma once

// The subject list as users know it, written out independently of resources/ so that a slip
// in the data files shows up as a failing row.

#include "windows_1252.h"

#include <QList>
#include <QString>

#include <string>

struct ExpectedSubject {
    int level;
    const char* text;
    const char* full_path;
    int first;
    int last;
};

inline constexpr ExpectedSubject expected_subjects[] = {
    { 1, "Amizade", "Amizade", 1201, 1203 },
    { 1, "Aniversário", "Aniversário", 0, 0 },
    { 2, "de Casamento", "Aniversário \\ de Casamento", 251, 252 },
    { 2, "Geral", "Aniversário \\ Geral", 101, 103 },
    { 1, "Ano Novo", "Ano Novo", 501, 502 },
    { 1, "Casamento", "Casamento", 601, 603 },
    { 1, "Dia das Mães", "Dia das Mães", 701, 704 },
    { 1, "Dia dos Pais", "Dia dos Pais", 801, 804 },
    { 1, "Melhoras", "Melhoras", 1301, 1303 },
    { 1, "Namoro", "Namoro", 0, 0 },
    { 2, "Dia dos Namorados", "Namoro \\ Dia dos Namorados", 351, 353 },
    { 2, "Geral", "Namoro \\ Geral", 301, 303 },
    { 1, "Natal", "Natal", 0, 0 },
    { 2, "Agradecimentos", "Natal \\ Agradecimentos", 551, 552 },
    { 2, "Geral", "Natal \\ Geral", 401, 403 },
    { 1, "Novo Bebê", "Novo Bebê", 901, 903 },
    { 1, "Páscoa", "Páscoa", 1001, 1003 },
    { 1, "Pensamentos", "Pensamentos", 0, 0 },
    { 2, "Amizade", "Pensamentos \\ Amizade", 2151, 2152 },
    { 2, "Amor", "Pensamentos \\ Amor", 2101, 2103 },
    { 2, "Diversos", "Pensamentos \\ Diversos", 2001, 2009 },
};

// Test sources are UTF-8; the core speaks Windows-1252, through the core's own table.
inline std::string cp1252(const char* utf8)
{
    std::string bytes;
    for (const char32_t c : QString::fromUtf8(utf8).toUcs4())
        bytes += char(cartivo::to_windows_1252(c).value());
    return bytes;
}
inline QString from_cp1252(const std::string& s)
{
    QString text;
    for (const unsigned char byte : s)
        text += QChar(cartivo::from_windows_1252(byte));
    return text;
}
