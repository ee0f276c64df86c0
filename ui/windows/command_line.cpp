// SPDX-License-Identifier: MIT
#include "windows/command_line.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

// Reads the command line twice: a Qt parser looks for help and version, then a plain loop picks
// out the two options passed on to Qt. The kept arguments are pointers into the caller's argv, not
// copies, so that array's strings must outlive this object and the QApplication using them.
const char* const help_text = "Uso: cartivo [opções]\n"
                              "Mensagens e pensamentos prontos para copiar em cartões e cartas.\n"
                              "\n"
                              "Opções:\n"
                              "  -h, --help              mostra esta ajuda e termina\n"
                              "  -v, --version           mostra a versão e termina\n"
                              "  -platform PLATAFORMA    o sistema de janelas de Qt a usar\n"
                              "                          (por exemplo xcb ou wayland)\n"
                              "  -display TELA           a tela X11 a usar (por exemplo :0)\n"
                              "\n"
                              "As outras opções de Qt não são lidas.\n";

// Qt's own spelling of the two options that it is still given: one dash or two.
bool is_option(const char* argument, const char* name)
{
    // Skips the first of two dashes: "--platform" becomes "-platform", while a bare "platform"
    // fails the dash test below.
    const char* word = argument[0] == '-' && argument[1] == '-' ? argument + 1 : argument;
    return word[0] == '-' && std::strcmp(word + 1, name) == 0;
}

} // namespace

CommandLine::CommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    // Makes "-help" one long option instead of the letters h, e, l, p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList { "h", "help" });
    const QCommandLineOption version(QStringList { "v", "version" });
    parser.addOptions({ help, version });
    parser.parse(arguments); // what it does not know is set aside, not an error
    // Help wins when both are given.
    if (parser.isSet(help)) {
        std::fputs(help_text, stdout);
        finished_ = 0;
    } else if (parser.isSet(version)) {
        std::printf("cartivo %s\n", CARTIVO_VERSION);
        finished_ = 0;
    }

    if (argc > 0)
        qt_arguments_.push_back(argv[0]);
    // Stopping one short drops an option that comes last without its value.
    for (int i = 1; i + 1 < argc; ++i) {
        if (is_option(argv[i], "platform") || is_option(argv[i], "display")) {
            qt_arguments_.push_back(argv[i]);
            // Stepping over the value keeps it from being read as an option itself.
            qt_arguments_.push_back(argv[++i]);
        }
    }
    argc_ = int(qt_arguments_.size());
    // Added after the count, as argv ends in a null that argc leaves out: "cartivo -platform xcb"
    // gives argc 3 and four entries.
    qt_arguments_.push_back(nullptr);
}
