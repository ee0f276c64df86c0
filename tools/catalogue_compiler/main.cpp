// SPDX-License-Identifier: MIT
// Compiles the message catalogue and the subject tree into C++ tables, so that bad data stops
// the build instead of showing up at run time.
//
//   catalogue_compiler <catalogue.txt> <subjects.txt> <output.cpp>
//
// catalogue.txt: "<id><TAB><text>" per line; subjects.txt: one subject per line, indented by
// one TAB per level, leaves followed by "<TAB><first>-<last>". Both UTF-8; '#' lines and blank
// lines are ignored in the catalogue. Faults are reported as "file:line: what" on stderr.

#include "types.h"
#include "windows_1252.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Fault {
    std::string file;
    int line;
    std::string what;
};

std::vector<Fault> faults;

void report(const std::string& file, int line, const std::string& what)
{
    faults.push_back({ file, line, what });
}

std::string hex_code_point(char32_t c)
{
    std::ostringstream out;
    out << "U+" << std::uppercase << std::hex;
    out.width(4);
    out.fill('0');
    out << static_cast<std::uint32_t>(c);
    return out.str();
}

std::optional<std::u32string> decode_utf8(const std::string& in)
{
    std::u32string out;
    for (std::size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        int extra = b < 0x80   ? 0
            : (b >> 5) == 0x6  ? 1
            : (b >> 4) == 0xE  ? 2
            : (b >> 3) == 0x1E ? 3
                               : -1;
        if (extra < 0 || i + extra >= in.size())
            return std::nullopt;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(in[i + k]);
            if ((cont & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (cont & 0x3F);
        }
        const char32_t smallest[] = { 0, 0x80, 0x800, 0x10000 };
        if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

bool is_line_break(char32_t c)
{
    return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028
        || c == 0x2029;
}

// Checks one text and turns it into Windows-1252 bytes; reports the first fault it meets.
std::optional<std::string> encode_text(const std::string& utf8, const std::string& file, int line)
{
    const auto decoded = decode_utf8(utf8);
    if (!decoded) {
        report(file, line, "invalid UTF-8");
        return std::nullopt;
    }
    std::string bytes;
    for (char32_t c : *decoded) {
        if (is_line_break(c)) {
            report(file, line, "line break inside the text");
            return std::nullopt;
        }
        if (c < 0x20 || c == 0x7F) {
            report(file, line, "control character " + hex_code_point(c) + " inside the text");
            return std::nullopt;
        }
        const auto byte = cartivo::to_windows_1252(c);
        if (!byte) {
            report(
                file, line, "character " + hex_code_point(c) + " cannot be held in Windows-1252");
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

std::optional<long> parse_number(const std::string& s)
{
    if (s.empty() || s.size() > 9
        || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stol(s);
}

bool valid_id(long id)
{
    return id >= 1 && id <= 65535;
}

std::vector<std::string> read_lines(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        report(file, 0, "cannot be read");
        return {};
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct Entry {
    long id;
    std::string text; // Windows-1252
    int line;
};

std::map<long, Entry> read_catalogue(const std::string& file)
{
    std::map<long, Entry> entries;
    const auto lines = read_lines(file);
    for (int n = 1; n <= static_cast<int>(lines.size()); ++n) {
        const std::string& line = lines[n - 1];
        if (line.empty() || line[0] == '#')
            continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) {
            report(file, n, "expected an identifier, a TAB and the text");
            continue;
        }
        const auto id = parse_number(line.substr(0, tab));
        if (!id || !valid_id(*id)) {
            report(file, n, "identifier '" + line.substr(0, tab) + "' outside 1..65535");
            continue;
        }
        if (const auto seen = entries.find(*id); seen != entries.end()) {
            report(file, n,
                "duplicate identifier " + std::to_string(*id) + " (first on line "
                    + std::to_string(seen->second.line) + ")");
            continue;
        }
        const std::string utf8 = line.substr(tab + 1);
        if (utf8.empty()) {
            report(file, n, "empty text for identifier " + std::to_string(*id));
            continue;
        }
        if (auto text = encode_text(utf8, file, n))
            entries[*id] = { *id, *text, n };
    }
    return entries;
}

struct Subject {
    int depth;
    std::string text; // Windows-1252
    std::string full_path; // Windows-1252
    std::string full_path_utf8; // for messages
    std::optional<std::pair<long, long>> range;
    int line;
};

std::optional<std::pair<long, long>> parse_range(const std::string& s)
{
    const auto dash = s.find('-');
    if (dash == std::string::npos)
        return std::nullopt;
    const auto first = parse_number(s.substr(0, dash));
    const auto last = parse_number(s.substr(dash + 1));
    if (!first || !last || !valid_id(*first) || !valid_id(*last) || *first > *last)
        return std::nullopt;
    return std::pair { *first, *last };
}

std::vector<Subject> read_subjects(const std::string& file)
{
    std::vector<Subject> subjects;
    // Full paths of the last subject seen at each level, in both encodings.
    std::vector<std::string> path;
    std::vector<std::string> path_utf8;
    const auto lines = read_lines(file);
    for (int n = 1; n <= static_cast<int>(lines.size()); ++n) {
        std::string rest = lines[n - 1];
        const auto depth = static_cast<int>(rest.find_first_not_of('\t'));
        if (depth < 0) {
            report(file, n, "empty subject line");
            continue;
        }
        rest.erase(0, depth);
        if (depth > static_cast<int>(path.size())) {
            report(file, n,
                "indentation skips a level (depth " + std::to_string(depth) + " after depth "
                    + std::to_string(static_cast<int>(path.size()) - 1) + ")");
            continue;
        }
        Subject subject { depth, {}, {}, {}, std::nullopt, n };
        if (const auto tab = rest.find('\t'); tab != std::string::npos) {
            subject.range = parse_range(rest.substr(tab + 1));
            if (!subject.range) {
                report(file, n, "expected a range 'first-last' within 1..65535, first <= last");
                continue;
            }
            rest.erase(tab);
        }
        if (rest.empty() || rest.front() == ' ' || rest.back() == ' ') {
            report(file, n, "subject text empty or starting or ending with a space");
            continue;
        }
        const auto text = encode_text(rest, file, n);
        if (!text)
            continue;
        subject.text = *text;
        path.resize(depth);
        path_utf8.resize(depth);
        subject.full_path = cartivo::join_path(depth ? path.back() : "", *text);
        subject.full_path_utf8 = cartivo::join_path(depth ? path_utf8.back() : "", rest);
        path.push_back(subject.full_path);
        path_utf8.push_back(subject.full_path_utf8);
        subjects.push_back(subject);
    }
    return subjects;
}

void check_tree(std::vector<Subject>& subjects, const std::map<long, Entry>& catalogue,
    const std::string& subjects_file, const std::string& catalogue_file)
{
    std::map<std::string, int> paths;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const Subject& s = subjects[i];
        const bool group = i + 1 < subjects.size() && subjects[i + 1].depth > s.depth;
        if (auto [seen, fresh] = paths.emplace(s.full_path, s.line); !fresh)
            report(subjects_file, s.line,
                "duplicate subject \"" + s.full_path_utf8 + "\" (first on line "
                    + std::to_string(seen->second) + ")");
        if (group && s.range)
            report(subjects_file, s.line, "a group has no message range of its own");
        if (!group && !s.range)
            report(subjects_file, s.line, "subject without a message range");
        if (!s.range)
            continue;
        for (long id = s.range->first; id <= s.range->second; ++id) {
            if (!catalogue.count(id)) {
                report(subjects_file, s.line,
                    "range " + std::to_string(s.range->first) + "-"
                        + std::to_string(s.range->second) + " has no message "
                        + std::to_string(id));
                break;
            }
        }
    }
    for (const auto& [id, entry] : catalogue) {
        const bool covered
            = std::any_of(subjects.begin(), subjects.end(), [id = id](const Subject& s) {
                  return s.range && s.range->first <= id && id <= s.range->second;
              });
        if (!covered)
            report(catalogue_file, entry.line,
                "identifier " + std::to_string(id) + " lies outside every subject range");
    }
}

// Octal escapes always end after three digits, so no following character can extend them.
std::string c_literal(const std::string& bytes)
{
    std::string out = "\"";
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += ch;
        } else if (b >= 0x80) {
            const char octal[] = { '\\', char('0' + (b >> 6)), char('0' + ((b >> 3) & 7)),
                char('0' + (b & 7)), 0 };
            out += octal;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string generate(const std::map<long, Entry>& catalogue, const std::vector<Subject>& subjects)
{
    std::ostringstream out;
    out << "// Written by the catalogue compiler; edit resources/ instead.\n"
        << "#include \"compiled_data.h\"\n\n"
        << "namespace cartivo::data {\nnamespace {\n\n"
        << "const CatalogueEntry catalogue_table[] = {\n";
    for (const auto& [id, entry] : catalogue)
        out << "    { " << id << ", " << c_literal(entry.text) << " },\n";
    out << "};\n\nconst SubjectLine subject_table[] = {\n";
    for (const Subject& s : subjects) {
        const auto [first, last] = s.range.value_or(std::pair { 0L, 0L });
        out << "    { " << s.depth << ", " << c_literal(s.text) << ", { " << first << ", " << last
            << " } },\n";
    }
    out << "};\n\n} // namespace\n\n"
        << "const std::span<const CatalogueEntry> catalogue { catalogue_table };\n"
        << "const std::span<const SubjectLine> subject_lines { subject_table };\n\n"
        << "} // namespace cartivo::data\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: catalogue_compiler <catalogue.txt> <subjects.txt> <output.cpp>\n";
        return 2;
    }
    const std::string catalogue_file = argv[1];
    const std::string subjects_file = argv[2];
    const auto catalogue = read_catalogue(catalogue_file);
    auto subjects = read_subjects(subjects_file);
    if (faults.empty() && subjects.empty())
        report(subjects_file, 0, "no subjects");
    if (faults.empty())
        check_tree(subjects, catalogue, subjects_file, catalogue_file);
    if (!faults.empty()) {
        for (const Fault& f : faults)
            std::cerr << f.file << ":" << f.line << ": " << f.what << "\n";
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << generate(catalogue, subjects);
    return out.good() ? 0 : 1;
}
