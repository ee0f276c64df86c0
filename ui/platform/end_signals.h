// SPDX-License-Identifier: MIT
#pragma once

class QEventLoop;
class QWidget;

// Unix: SIGTERM, SIGINT and SIGHUP (a session ending, a kill, Ctrl+C in a terminal) end the
// program as "Fechar" does, so that the copy still goes to a clipboard manager and the status is
// 0. The signal handler only writes a byte to a pipe, which the event loop reads.
//
// Closes `window` on such a signal, an open menu or dialog first.
void close_on_end_signals(QWidget* window);
// Whether such a signal came, and a call of `quit` on `loop` when one comes later: for what runs
// after the window has closed.
bool end_signal_received();
void quit_on_end_signals(QEventLoop* loop);
