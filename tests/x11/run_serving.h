#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

// Runs a command while our event loop keeps serving the X server (and the clipboard), and
// gives what it wrote to its standard output.
inline QByteArray run_serving(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return "not started: " + program.toUtf8();
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 30000)
        QTest::qWait(10);
    return process.readAllStandardOutput();
}
