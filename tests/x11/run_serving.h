// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

// Runs a command while our event loop keeps serving the X server (and the clipboard), and
// gives what it wrote to its standard output. The tools print window names in their locale's
// encoding, so they get a UTF-8 one, whoever started the test.
inline QByteArray run_serving(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return "not started: " + program.toUtf8();
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 30000)
        QTest::qWait(10);
    return process.readAllStandardOutput();
}
