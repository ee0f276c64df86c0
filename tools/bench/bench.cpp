// Runs the start-up probe, the bare window and the gesture program on the offscreen platform and
// on an Xvfb server of its own, and prints one Markdown table; with --out it also writes the
// table into that file between the two marker lines (appended when they are missing).
//
//   bench --bin DIR [--pairs N] [--idle-seconds S] [--out FILE] [--command TEXT]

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
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
        for (const auto& [name, value] : env)
            environment.push_back(name + "=" + value);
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
        const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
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
// should it die.
class Xvfb {
public:
    Xvfb() { start(); }
    ~Xvfb() { stop(); }

    const std::string& display()
    {
        if (waitpid(pid_, nullptr, WNOHANG) != 0) {
            std::fprintf(stderr, "Xvfb on %s went away; starting another\n", display_.c_str());
            pid_ = -1;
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
            "1024x768x24", "-nolisten", "tcp", nullptr };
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
        char number[32] = {};
        pollfd p { fds[0], POLLIN, 0 };
        const ssize_t n = poll(&p, 1, 10000) > 0 ? read(fds[0], number, sizeof number - 1) : 0;
        close(fds[0]);
        if (n <= 0)
            fail("Xvfb did not start");
        display_ = ":" + std::to_string(std::atoi(number));
    }

    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid_ = -1;
    std::string display_;
};

struct Platform {
    std::string name; // the plugin
    std::string label;
    Xvfb* server = nullptr; // for xcb

    std::map<std::string, std::string> env() const
    {
        if (!server)
            return { { "QT_QPA_PLATFORM", name } };
        return { { "QT_QPA_PLATFORM", name }, { "DISPLAY", server->display() } };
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
        else
            fail("unknown option " + name);
    }
    if (o.bin.empty())
        fail("usage: bench --bin DIR [--pairs N] [--idle-seconds S] [--out FILE] [--command TEXT]");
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

int run(int argc, char** argv)
{
    const Options o = parse(argc, argv);
    const std::string probe = o.bin / "cartivo_probe";
    const std::string bare = o.bin / "bare_window";
    const std::string text_floor = o.bin / "bare_text";
    const std::string gesture_program = o.bin / "gesture_bench";

    Xvfb xvfb;
    const std::vector<Platform> platforms {
        { "offscreen", "offscreen", nullptr },
        { "xcb", "Xvfb", &xvfb },
    };

    std::ostringstream table;
    std::string qt;
    std::ostringstream rows;
    for (const Platform& platform : platforms) {
        std::fprintf(stderr, "%s: first frame, %d rounds\n", platform.label.c_str(), o.pairs);
        for (int i = 0; i < 2; ++i) { // disk caches and fontconfig's cache warm
            first_frame(bare, platform);
            first_frame(text_floor, platform);
            first_frame(probe, platform);
        }
        // Each round runs the three once, in an order that rotates so that a drift of the
        // machine hits them alike.
        const std::string programs[3] = { probe, bare, text_floor };
        std::vector<double> ms[3], mib[3], ratios, text_ratios;
        std::string plugin;
        for (int round = 0; round < o.pairs; ++round) {
            FrameRun run[3] {};
            for (int k = 0; k < 3; ++k) {
                const int which = (round + k) % 3;
                run[which] = first_frame(programs[which], platform);
            }
            for (int which = 0; which < 3; ++which) {
                ms[which].push_back(run[which].ms);
                mib[which].push_back(run[which].mib);
            }
            ratios.push_back(run[0].ms / run[1].ms);
            text_ratios.push_back(run[0].ms / run[2].ms);
            qt = run[0].qt;
            plugin = run[0].plugin;
        }
        std::fprintf(stderr, "%s: idle, %d s each\n", platform.label.c_str(), o.idle_seconds);
        const long long app_idle = idle_wakeups(probe, platform, o.idle_seconds);
        const long long bare_idle = idle_wakeups(bare, platform, o.idle_seconds);
        std::fprintf(stderr, "%s: gestures\n", platform.label.c_str());
        const auto latency = gestures(gesture_program, platform);

        const double ratio = median(ms[0]) / median(ms[1]);
        const double extra = median(mib[0]) - median(mib[1]);
        const std::string p = plugin == platform.label ? "`" + plugin + "`"
                                                       : platform.label + " (`" + plugin + "`)";
        rows << "| " << p << " | first frame, median ms | " << fixed(median(ms[0]), 1) << " | "
             << fixed(median(ms[1]), 1) << " | ratio of medians " << fixed(ratio, 2)
             << ", median of round ratios " << fixed(median(ratios), 2) << " | ≤ 1.10 "
             << (ratio <= 1.10 ? "met" : "**not met**") << " | " << fixed(median(ms[2]), 1) << " | "
             << fixed(median(ms[0]) / median(ms[2]), 2) << " (rounds "
             << fixed(median(text_ratios), 2) << ") |\n";
        rows << "| " << p << " | peak RSS to the end of start-up, median MiB | "
             << fixed(median(mib[0]), 1) << " | " << fixed(median(mib[1]), 1) << " | +"
             << fixed(extra, 1) << " MiB | ≤ +3 MiB " << (extra <= 3 ? "met" : "**not met**")
             << " | " << fixed(median(mib[2]), 1) << " | +"
             << fixed(median(mib[0]) - median(mib[2]), 1) << " MiB |\n";
        std::vector<double> all;
        std::ostringstream counts;
        for (const auto& [kind, values] : latency) {
            all.insert(all.end(), values.begin(), values.end());
            counts << (counts.tellp() ? ", " : "") << values.size() << " " << kind;
            rows << "| " << p << " | gesture `" << kind << "`, µs p50 / p99 / max | "
                 << fixed(percentile(values, 50), 0) << " / " << fixed(percentile(values, 99), 0)
                 << " / " << fixed(percentile(values, 100), 0) << " | | | | | |\n";
        }
        const double p99 = percentile(all, 99);
        rows << "| " << p << " | all gestures (" << counts.str() << "), µs p50 / p99 / max | "
             << fixed(percentile(all, 50), 0) << " / " << fixed(p99, 0) << " / "
             << fixed(percentile(all, 100), 0) << " | | | p99 < 1000 µs "
             << (p99 < 1000 ? "met" : "**not met**") << " | | |\n";
        rows << "| " << p << " | idle wake-ups in " << o.idle_seconds << " s | " << app_idle
             << " | " << bare_idle << " | | 0 " << (app_idle == 0 ? "met" : "**not met**")
             << " | | |\n";
    }

    const unsigned cores = std::thread::hardware_concurrency();
    table << "Machine: " << cpu_model() << ", " << cores << " cores; Qt " << qt << ".\n"
          << "Command: `" << o.command << "` (" << o.pairs << " interleaved rounds per platform"
          << ", idle " << o.idle_seconds << " s).\n\n"
          << "| platform | measure | cartivo | bare window | cartivo against bare | target "
             "| bare window with one line of text | cartivo against it |\n"
          << "|---|---|---|---|---|---|---|---|\n"
          << rows.str();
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
