// SPDX-License-Identifier: MIT
// Runs the start-up probe, the three windows it is measured against (the same window from Qt's
// stock widgets, the bare window and the bare window with one line of text) and the gesture
// program on the offscreen platform and on an Xvfb server of its own, and prints one Markdown
// table; with --out it also writes the table into that file between the two marker lines
// (appended when they are missing). Each --variant adds another build of the probe to the
// rounds, and a second table compares them.
//
//   bench --bin DIR [--pairs N] [--idle-seconds S] [--out FILE] [--command TEXT]
//         [--variant NAME=PROBE]...

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const begin_marker = "<!-- bench:begin -->";
const char* const end_marker = "<!-- bench:end -->";

long long now_ns()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// A child process with its standard output on a pipe.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env)
    {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!env.count(entry.substr(0, entry.find('='))))
                environment.push_back(entry);
        }
        for (const auto& [name, value] : env) {
            if (!value.empty()) // an empty value leaves the variable out
                environment.push_back(name + "=" + value);
        }
        std::vector<char*> args, envp;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            fail("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        started_ns = now_ns();
        const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (error != 0)
            fail("cannot start " + argv[0] + ": " + std::strerror(error));
        out_ = fds[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }

    // The next line of output, or nothing at the end of it or after `timeout_ms`.
    std::optional<std::string> line(int timeout_ms = 20000)
    {
        const long long deadline = now_ns() + timeout_ms * 1000000LL;
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string l = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return l;
            }
            const long long left_ms = (deadline - now_ns()) / 1000000;
            pollfd p { out_, POLLIN, 0 };
            if (left_ms <= 0 || poll(&p, 1, int(left_ms)) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            buffer_.append(chunk, std::size_t(n));
        }
    }

    // Waits for the end, which must be a success.
    void wait()
    {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        pid = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fail("a measured program failed");
    }

    pid_t pid = -1;
    long long started_ns = 0;

private:
    int out_ = -1;
    std::string buffer_;
};

// Xvfb on a display number of its choosing, for as long as the object lives; started again
// should it die. Started with -noreset and held by a connection of ours: a server whose last
// client leaves resets itself, and the program started next would pay for the reset.
class Xvfb {
public:
    Xvfb() { start(); }
    ~Xvfb() { stop(); }

    const std::string& display()
    {
        if (waitpid(pid_, nullptr, WNOHANG) != 0) {
            std::fprintf(stderr, "Xvfb on %s went away; starting another\n", display_.c_str());
            pid_ = -1;
            stop();
            start();
        }
        return display_;
    }

private:
    void start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            fail("pipe");
        const std::string fd = std::to_string(fds[1]);
        std::vector<const char*> args { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
            "1024x768x24", "-nolisten", "tcp", "-noreset", nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int error = posix_spawnp(
            &pid_, "Xvfb", &actions, nullptr, const_cast<char**>(args.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (error != 0)
            fail("cannot start Xvfb");
        // To the newline: Xvfb writes it apart from the number and dies when the pipe is closed
        // in between.
        std::string number;
        const long long deadline = now_ns() + 10000000000LL;
        while (number.find('\n') == std::string::npos) {
            const long long left_ms = (deadline - now_ns()) / 1000000;
            pollfd p { fds[0], POLLIN, 0 };
            char chunk[32];
            const ssize_t n = left_ms > 0 && poll(&p, 1, int(left_ms)) > 0
                ? read(fds[0], chunk, sizeof chunk)
                : 0;
            if (n <= 0)
                break;
            number.append(chunk, std::size_t(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            stop();
            fail("Xvfb did not start");
        }
        display_ = ":" + std::to_string(std::atoi(number.c_str()));
        held_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(held_)) {
            stop();
            fail("cannot connect to Xvfb on " + display_);
        }
    }

    void stop()
    {
        if (held_) {
            xcb_disconnect(held_);
            held_ = nullptr;
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid_ = -1;
    std::string display_;
    xcb_connection_t* held_ = nullptr;
};

// Every measured program gets the same environment: no session bus (without an address, the
// first start would launch a bus daemon that then stays), so no accessibility bus either, and a
// runtime folder of the benchmark's own.
struct Platform {
    std::string name; // the plugin
    std::string label;
    Xvfb* server = nullptr; // for xcb
    std::string runtime_dir;

    std::map<std::string, std::string> env() const
    {
        std::map<std::string, std::string> e { { "QT_QPA_PLATFORM", name },
            { "DBUS_SESSION_BUS_ADDRESS", "disabled:" }, { "NO_AT_BRIDGE", "1" },
            { "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "" }, { "XDG_RUNTIME_DIR", runtime_dir } };
        if (server)
            e["DISPLAY"] = server->display();
        return e;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Nearest rank.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const std::size_t rank = std::size_t(std::ceil(p / 100 * double(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct FrameRun {
    double ms;
    double mib;
    std::string qt, plugin;
};

FrameRun first_frame(const std::string& program, const Platform& platform)
{
    Child child({ program }, platform.env());
    const auto line = child.line();
    std::istringstream words(line.value_or(""));
    std::string tag;
    long long frame_ns = 0;
    FrameRun run {};
    long peak_kib = 0;
    words >> tag >> frame_ns >> run.qt >> run.plugin >> peak_kib;
    if (tag != "frame")
        fail(program + " printed no frame on " + platform.label);
    run.ms = double(frame_ns - child.started_ns) / 1e6;
    // The peak until start-up is over; the exit is left out, as Qt's font database sets up
    // fontconfig when it goes, even in a program that never drew text.
    while (const auto more = child.line()) {
        std::istringstream rest(*more);
        long kib = 0;
        if (rest >> tag >> kib && tag == "started")
            peak_kib = std::max(peak_kib, kib);
    }
    child.wait();
    run.mib = double(peak_kib) / 1024;
    return run;
}

// Voluntary and involuntary context switches of every thread: each one a wake-up or a
// preemption.
long long context_switches(pid_t pid)
{
    long long total = 0;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string l; std::getline(status, l);) {
            if (l.rfind("voluntary_ctxt_switches:", 0) == 0
                || l.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::atoll(l.substr(l.find(':') + 1).c_str());
        }
    }
    return total;
}

long long idle_wakeups(const std::string& program, const Platform& platform, int seconds)
{
    Child child({ program, "--stay" }, platform.env());
    if (!child.line())
        fail(program + " printed no frame on " + platform.label);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long long before = context_switches(child.pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long long after = context_switches(child.pid);
    return after - before;
}

std::map<std::string, std::vector<double>> gestures(
    const std::string& program, const Platform& platform)
{
    Child child({ program }, platform.env());
    std::map<std::string, std::vector<double>> us;
    while (const auto line = child.line(120000)) {
        std::istringstream words(*line);
        std::string kind;
        long long ns = 0;
        if (words >> kind >> ns)
            us[kind].push_back(double(ns) / 1000);
    }
    child.wait();
    if (us.empty())
        fail("the gesture program timed nothing on " + platform.label);
    return us;
}

std::string cpu_model()
{
    std::ifstream info("/proc/cpuinfo");
    for (std::string l; std::getline(info, l);) {
        if (l.rfind("model name", 0) == 0)
            return l.substr(l.find(':') + 2);
    }
    return "unknown";
}

struct Options {
    fs::path bin;
    int pairs = 20;
    int idle_seconds = 10;
    std::string out;
    std::string command = "tools/bench/run.sh";
    std::vector<std::pair<std::string, std::string>> variants; // other builds of the probe
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--bin")
            o.bin = value;
        else if (name == "--pairs")
            o.pairs = std::max(1, std::atoi(value.c_str()));
        else if (name == "--idle-seconds")
            o.idle_seconds = std::max(1, std::atoi(value.c_str()));
        else if (name == "--out")
            o.out = value;
        else if (name == "--command")
            o.command = value;
        else if (name == "--variant" && value.find('=') != std::string::npos)
            o.variants.emplace_back(value.substr(0, value.find('=')),
                fs::absolute(value.substr(value.find('=') + 1)).string());
        else
            fail("unknown option " + name);
    }
    if (o.bin.empty())
        fail("usage: bench --bin DIR [--pairs N] [--idle-seconds S] [--out FILE] [--command TEXT]"
             " [--variant NAME=PROBE]...");
    return o;
}

void write_between_markers(const std::string& file, const std::string& table)
{
    std::string text;
    if (std::ifstream in(file); in)
        text.assign(std::istreambuf_iterator<char>(in), {});
    const std::string block = std::string(begin_marker) + "\n" + table + end_marker;
    const auto b = text.find(begin_marker);
    const auto e = text.find(end_marker);
    if (b != std::string::npos && e != std::string::npos && e > b)
        text.replace(b, e + std::strlen(end_marker) - b, block);
    else
        text += (text.empty() ? "" : "\n") + block + "\n";
    std::ofstream(file) << text;
}

// Instructions from the process's start to its first frame, as callgrind counts them (they
// repeat to within 0.1 %): the part it writes when the first frame is about to be reported.
double instructions(const std::string& program, const Platform& platform, const fs::path& dir)
{
    const fs::path out = dir / "callgrind.out";
    {
        Child child({ "valgrind", "--tool=callgrind", "-q", "--dump-before=FirstFrame::painted*",
                        "--callgrind-out-file=" + out.string(), program },
            platform.env());
        while (child.line(300000)) { }
        child.wait();
    }
    double count = -1;
    std::ifstream part(out.string() + ".1");
    for (std::string l; std::getline(part, l);) {
        if (l.rfind("summary:", 0) == 0)
            count = std::stod(l.substr(8));
    }
    fs::remove(out.string() + ".1");
    fs::remove(out);
    if (count < 0)
        fail("callgrind counted nothing for " + program + " on " + platform.label);
    return count;
}

struct Program {
    Program(std::string name, std::string file)
        : label(std::move(name))
        , path(std::move(file))
    {
    }

    std::string label;
    std::string path;
    std::vector<double> ms, mib, ratio; // ratio: to the stock window in the same round
    double instructions = 0;
    long long idle = -1;
};

std::string met(bool ok)
{
    return ok ? "met" : "**not met**";
}

int run(int argc, char** argv)
{
    const Options o = parse(argc, argv);
    const std::string gesture_program = o.bin / "gesture_bench";
    std::string dir_template = (fs::temp_directory_path() / "cartivo-bench-XXXXXX").string();
    if (!mkdtemp(dir_template.data()))
        fail("no temporary folder");
    const fs::path dir = dir_template;

    Xvfb xvfb;
    const std::vector<Platform> platforms {
        { "offscreen", "offscreen", nullptr, dir.string() },
        { "xcb", "Xvfb", &xvfb, dir.string() },
    };

    std::string qt;
    std::ostringstream rows, variant_rows;
    std::ostringstream counts_against_stock, memory_against_stock;
    bool counts_met = true, memory_met = true;
    double time_on_x = 0;
    for (const Platform& platform : platforms) {
        // cartivo, then the three it is measured against, then other builds of the probe.
        std::vector<Program> programs { { "cartivo", o.bin / "cartivo_probe" },
            { "stock window", o.bin / "stock_window" }, { "bare window", o.bin / "bare_window" },
            { "bare window with text", o.bin / "bare_text" } };
        for (const auto& [name, path] : o.variants)
            programs.push_back({ name, path });
        const std::size_t n = programs.size();
        enum { app, stock, bare, text };

        std::fprintf(stderr, "%s: first frame, %d rounds\n", platform.label.c_str(), o.pairs);
        for (int i = 0; i < 2; ++i) { // disk caches and fontconfig's cache warm
            for (const Program& p : programs)
                first_frame(p.path, platform);
        }
        // Each round runs every program once, in an order that rotates so that a drift of the
        // machine hits them alike.
        std::string plugin;
        for (int round = 0; round < o.pairs; ++round) {
            std::vector<FrameRun> run(n);
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t which = (std::size_t(round) + k) % n;
                run[which] = first_frame(programs[which].path, platform);
            }
            for (std::size_t which = 0; which < n; ++which) {
                programs[which].ms.push_back(run[which].ms);
                programs[which].mib.push_back(run[which].mib);
                programs[which].ratio.push_back(run[which].ms / run[stock].ms);
            }
            qt = run[app].qt;
            plugin = run[app].plugin;
        }
        std::fprintf(stderr, "%s: instructions\n", platform.label.c_str());
        for (Program& p : programs)
            p.instructions = instructions(p.path, platform, dir);
        std::fprintf(stderr, "%s: idle, %d s each\n", platform.label.c_str(), o.idle_seconds);
        for (std::size_t which = 0; which <= text; ++which)
            programs[which].idle = idle_wakeups(programs[which].path, platform, o.idle_seconds);
        std::fprintf(stderr, "%s: gestures\n", platform.label.c_str());
        const auto latency = gestures(gesture_program, platform);

        const std::string p = plugin == platform.label ? "`" + plugin + "`"
                                                       : platform.label + " (`" + plugin + "`)";
        const Program& a = programs[app];
        const auto row = [&](const std::string& measure, auto cell, const std::string& target) {
            rows << "| " << p << " | " << measure;
            for (std::size_t which = app; which <= text; ++which)
                rows << " | " << cell(programs[which]);
            rows << " | " << target << " |\n";
        };
        // The time of cartivo against each: the median of the round-by-round ratios, then the
        // ratio of the medians.
        std::vector<double> against[4];
        for (int round = 0; round < o.pairs; ++round) {
            for (std::size_t which = stock; which <= text; ++which)
                against[which].push_back(a.ms[round] / programs[which].ms[round]);
        }
        const double time_ratio = median(against[stock]);
        const double count_ratio = a.instructions / programs[stock].instructions;
        const double memory_extra = median(a.mib) - median(programs[stock].mib);
        const double time_bound = 1.00;
        counts_against_stock << (counts_against_stock.tellp() ? ", " : "") << p << " "
                             << fixed(count_ratio, 3);
        counts_met = counts_met && count_ratio <= 1.00;
        memory_against_stock << (memory_against_stock.tellp() ? ", " : "") << p << " "
                             << (memory_extra >= 0 ? "+" : "") << fixed(memory_extra, 1) << " MiB";
        memory_met = memory_met && memory_extra <= 0;
        if (platform.server)
            time_on_x = time_ratio;
        row(
            "first frame, median ms", [](const Program& q) { return fixed(median(q.ms), 1); }, "");
        row(
            "first frame, cartivo against it: median of round ratios (ratio of medians)",
            [&](const Program& q) {
                if (&q == &a)
                    return std::string();
                const auto which = std::size_t(&q - programs.data());
                return fixed(median(against[which]), 2) + " ("
                    + fixed(median(a.ms) / median(q.ms), 2) + ")";
            },
            "≤ " + fixed(time_bound, 2) + " × stock window " + met(time_ratio <= time_bound));
        row(
            "instructions to the first frame, M",
            [](const Program& q) { return fixed(q.instructions / 1e6, 1); }, "");
        row(
            "instructions, cartivo against it",
            [&](const Program& q) {
                return &q == &a ? std::string() : fixed(a.instructions / q.instructions, 3);
            },
            "≤ 1.00 × stock window " + met(count_ratio <= 1.00));
        row(
            "peak RSS to the end of start-up, median MiB",
            [](const Program& q) { return fixed(median(q.mib), 1); }, "");
        row(
            "peak RSS, cartivo − it, MiB",
            [&](const Program& q) {
                if (&q == &a)
                    return std::string();
                const double d = median(a.mib) - median(q.mib);
                return (d >= 0 ? "+" : "") + fixed(d, 1);
            },
            "≤ stock window " + met(memory_extra <= 0));
        row(
            "idle wake-ups in " + std::to_string(o.idle_seconds) + " s",
            [](const Program& q) { return std::to_string(q.idle); }, "0 " + met(a.idle == 0));
        std::vector<double> all;
        std::ostringstream counts;
        for (const auto& [kind, values] : latency) {
            all.insert(all.end(), values.begin(), values.end());
            counts << (counts.tellp() ? ", " : "") << values.size() << " " << kind;
            rows << "| " << p << " | gesture `" << kind << "`, µs p50 / p99 / max | "
                 << fixed(percentile(values, 50), 0) << " / " << fixed(percentile(values, 99), 0)
                 << " / " << fixed(percentile(values, 100), 0) << " | | | | |\n";
        }
        const double p99 = percentile(all, 99);
        rows << "| " << p << " | all gestures (" << counts.str() << "), µs p50 / p99 / max | "
             << fixed(percentile(all, 50), 0) << " / " << fixed(p99, 0) << " / "
             << fixed(percentile(all, 100), 0) << " | | | | p99 < 1000 µs " << met(p99 < 1000)
             << " |\n";

        for (std::size_t which = 0; which < n; ++which) {
            if (which != app && which < programs.size() - o.variants.size())
                continue;
            const Program& q = programs[which];
            variant_rows << "| " << p << " | " << q.label << " | " << fixed(median(q.ms), 1)
                         << " | " << fixed(median(q.ratio), 3) << " | "
                         << fixed(q.instructions / 1e6, 2) << " | "
                         << fixed(q.instructions / programs[stock].instructions, 3) << " | "
                         << fixed(q.instructions / programs[text].instructions, 3) << " | "
                         << fixed(median(q.mib), 2) << " |\n";
        }
    }
    fs::remove_all(dir);

    const unsigned cores = std::thread::hardware_concurrency();
    std::ostringstream table;
    table << "Machine: " << cpu_model() << ", " << cores << " cores; Qt " << qt << ".\n"
          << "Command: `" << o.command << "` (" << o.pairs << " interleaved rounds per platform"
          << ", idle " << o.idle_seconds << " s).\n\n"
          << "| platform | measure | cartivo | stock window | bare window "
             "| bare window with text | target |\n"
          << "|---|---|---|---|---|---|---|\n"
          << rows.str() << "\nTargets: instructions to the first frame ≤ 1.00 × the stock window: "
          << met(counts_met) << " (" << counts_against_stock.str()
          << "); first frame on Xvfb ≤ 1.00 × the stock window (median of round ratios): "
          << met(time_on_x <= 1.00) << " (" << fixed(time_on_x, 2)
          << "); peak memory ≤ the stock window's: " << met(memory_met) << " ("
          << memory_against_stock.str() << ").\n";
    if (!o.variants.empty())
        table << "\n| platform | build | first frame, median ms | against the stock window, "
                 "median of round ratios | instructions to the first frame, M | against the "
                 "stock window | against the bare window with text | peak RSS, median MiB |\n"
              << "|---|---|---|---|---|---|---|---|\n"
              << variant_rows.str();
    std::fputs(table.str().c_str(), stdout);
    if (!o.out.empty())
        write_between_markers(o.out, table.str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 1;
    }
}
