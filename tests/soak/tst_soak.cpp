// SPDX-License-Identifier: MIT
#include "soak.h"

#include <random>

// Random gestures on the real windows, seeded. CARTIVO_SOAK_SEED replays a run (the same
// gestures in the same order); CARTIVO_SOAK_COUNT and CARTIVO_SOAK_FAILING_COUNT set how many
// gestures the two soaks make; CARTIVO_SOAK_SECONDS stops each soak after that many seconds
// even if its count is not reached; CARTIVO_SOAK_TRACE prints every gesture and what it left.
// Every run opens with one gesture of every kind, so that any seed reaches them all.
class TestSoak : public QObject {
    Q_OBJECT

public:
    TestSoak()
    {
        // The soak bounds itself by its count and its time limit; QtTest's default of five
        // minutes a test function would cut the long runs short.
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(24 * 3600 * 1000));
    }

private:
    static quint64 seed()
    {
        bool ok = false;
        const quint64 chosen = qEnvironmentVariable("CARTIVO_SOAK_SEED").toULongLong(&ok);
        return ok ? chosen : (quint64(std::random_device()()) << 32) | std::random_device()();
    }

    static int count(const char* variable, int fallback)
    {
        bool ok = false;
        const int chosen = qEnvironmentVariableIntValue(variable, &ok);
        return ok ? chosen : fallback;
    }

    static void report(const Soak& soak)
    {
        const Soak::Figures& f = soak.figures();
        qInfo("%d gestures in %.1f s (%.0f a second): %d menus, %d dialogs, %d copies checked, "
              "%d presses held across a modal window, %d restarts, %d failed loads, %d erro "
              "boxes; resident %ld kB after the warm-up, %ld kB at the end, %ld kB at most; heap "
              "in use %ld kB after the warm-up, %ld kB at the last check",
            f.gestures, f.seconds, f.gestures / std::max(f.seconds, 0.001), f.menus, f.dialogs,
            f.copies_checked, f.holds_across_modal, f.restarts, f.failures, f.boxes, f.rss_base_kb,
            f.rss_end_kb, f.rss_peak_kb, f.heap_base_kb, f.heap_end_kb);
        if (f.memory_checked)
            qInfo("after the warm-up: %d restarts, %d menus, heap %+ld kB",
                f.restarts - f.restarts_at_rss_base, f.menus - f.menus_at_rss_base,
                f.heap_end_kb - f.heap_base_kb);
        else
            qInfo("memory not checked: the run ended within its warm-up");
    }

    // The kinds of gesture the run did not reach, or empty.
    static QStringList unreached(const Soak& soak)
    {
        QStringList kinds;
        for (int k = 0; k < Soak::kind_count; ++k) {
            if (soak.figures().kinds[k] == 0)
                kinds << Soak::name(Soak::Kind(k));
        }
        return kinds;
    }

    static void run(double failure_rate, const char* count_variable, int fallback)
    {
        const quint64 s = seed();
        const int n = count(count_variable, fallback);
        qInfo("seed %llu, %d gestures; replay with CARTIVO_SOAK_SEED=%llu %s=%d", s, n, s,
            count_variable, n);
        const int seconds = count("CARTIVO_SOAK_SECONDS", 0);
        Soak soak(s, failure_rate);
        const int warm_up = std::min(n / 5, 10000);
        const QString failure = soak.run(n, warm_up, seconds);
        report(soak);
        if (soak.figures().out_of_time)
            qInfo("stopped by the time limit of %d s after %d of %d gestures", seconds,
                soak.figures().gestures, n);
        const QStringList missed = unreached(soak);
        if (!missed.isEmpty())
            qInfo("gestures not reached: %s", qPrintable(missed.join(", ")));
        if (qEnvironmentVariableIsSet("CARTIVO_SOAK_TRACE"))
            qInfo("every gesture:\n%s", qPrintable(soak.lastGestures()));
        if (!failure.isEmpty()) {
            qInfo("the last gestures:\n%s", qPrintable(soak.lastGestures()));
            QFAIL(qPrintable(QString("%1; replay with CARTIVO_SOAK_SEED=%2 %3=%4")
                                 .arg(failure)
                                 .arg(s)
                                 .arg(count_variable)
                                 .arg(soak.figures().gestures)));
        }
        // A run long enough for the opening has made every kind of gesture.
        if (!missed.isEmpty() && soak.figures().gestures >= Soak::opening_limit)
            QFAIL(qPrintable(QString("the opening missed %1").arg(missed.join(", "))));
        // A run that the time limit stopped before its memory could be checked has not shown
        // what it is there for.
        if (soak.figures().out_of_time && !soak.figures().memory_checked)
            QFAIL(qPrintable(QString("stopped by the time limit after %1 gestures, before the "
                                     "memory was checked past the warm-up of %2")
                                 .arg(soak.figures().gestures)
                                 .arg(warm_up)));
    }

private slots:
    void initTestCase()
    {
        // The offscreen platform says so for every popup and raise; nothing is wrong.
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (text.startsWith("This plugin does not support")
                    || text.startsWith("Mouse event at"))
                    return;
                previous(type, context, text);
            });
    }

    void randomGestures() { run(0, "CARTIVO_SOAK_COUNT", 100000); }

    // About one load in seven fails: each failure is answered by an "erro" box, the program goes
    // on, and everything holds once the box is closed.
    void failingLoadsShowErroAndGoOn() { run(0.15, "CARTIVO_SOAK_FAILING_COUNT", 5000); }
};

CARTIVO_TEST_MAIN(TestSoak)
#include "tst_soak.moc"
