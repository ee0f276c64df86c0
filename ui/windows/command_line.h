// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

// What the command line may ask: help or the version, answered in Portuguese, after which the
// program ends; and Qt's choice of platform and X display. Qt's other options would change what
// the window descriptions fix (title, geometry, style, layout direction), so they are set aside,
// as is anything else given.
class CommandLine {
public:
    CommandLine(int argc, char** argv);

    // Set once help or the version was asked for and written: the program ends with it.
    std::optional<int> finished() const { return finished_; }

    // The arguments for QApplication, which keeps them for its whole life.
    int& argc() { return argc_; }
    char** argv() { return qt_arguments_.data(); }

private:
    std::vector<char*> qt_arguments_;
    int argc_ = 0;
    std::optional<int> finished_;
};
