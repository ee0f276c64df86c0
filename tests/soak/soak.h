// SPDX-License-Identifier: MIT
#pragma once

// A random user on the real windows. Every gesture goes in through the window, as the window
// system would deliver it (so popups take the pointer, modal windows block the main one and a
// release goes to the widget that took the press); menus, dialogs and message boxes that open
// a loop of their own are driven from timers inside that loop. After every gesture the whole
// program is checked against what it may show.

#include "window_driver.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <deque>
#include <memory>
#include <random>
#include <set>

class SpinButton;

class Soak : public QObject {
public:
    // What the hand does, counted so that a run shows which gestures it reached: on the main
    // window, then steps inside a popup menu, then inside a modal window. A run opens with one
    // gesture of every kind, whatever its seed, and goes random from there.
    enum Kind {
        ClickSomewhere,
        DoubleClickSomewhere,
        PressReleaseElsewhere,
        ClickRow,
        DoubleClickRow,
        ClickArrow,
        HoldArrow,
        HoldArrowPastRepeat,
        HoldAcrossModal,
        Key,
        CtrlC,
        ClickCopiar,
        Help,
        MenuButton,
        RightClickMenu,
        Minimise,
        Restore,
        CloseBox,
        Wait,
        MenuEscape,
        MenuLetter,
        MenuItem,
        MenuMove,
        MenuEnter,
        MenuClickOutside,
        ModalOk,
        ModalClosingKey,
        ModalCloseBox,
        ModalMovingKey,
        ModalClick,
        ModalDoubleClick,
        ModalCopy,
        BlockedClick,
        BlockedKey,
        ReleaseOnModal,
        ReleaseOnBlocked,
        kind_count
    };
    static const char* name(Kind kind);

    struct Figures {
        int gestures = 0;
        int restarts = 0; // the main window closed, so the program started again
        int menus = 0; // popup menus shown
        int dialogs = 0; // the information dialog shown
        int boxes = 0; // "erro" boxes shown
        int failures = 0; // loads that failed on purpose
        int copies_checked = 0;
        int holds_across_modal = 0;
        long rss_base_kb = 0, rss_peak_kb = 0, rss_end_kb = 0;
        long heap_base_kb = 0, heap_end_kb = 0;
        int menus_at_rss_base = 0, restarts_at_rss_base = 0;
        bool memory_checked = false; // past the warm-up, at least once
        bool out_of_time = false; // stopped by the time limit before the count
        double seconds = 0;
        std::array<int, kind_count> kinds {};
    };

    // With `failing_loads`, one load in `1 / failure_rate` throws.
    Soak(quint64 seed, double failure_rate = 0);
    ~Soak() override;

    // Runs gestures until `count` are done, `seconds` have passed (0: no limit) or an invariant
    // fails; returns the failure, empty when every check held. The memory is checked at the end
    // too, so a run cut short by the time limit still has its memory checked.
    QString run(int count, int warm_up, double seconds = 0);

    const Figures& figures() const { return figures_; }
    QString lastGestures() const { return log_.join('\n'); }

    // After the warm-up the heap in use and resident memory may grow by their slack, plus for
    // each start of the program what Qt's pixmap cache keeps before Qt 6.8 (the string key of
    // every style picture, new with each start's new palettes), plus for each popup menu the
    // running program showed what Qt keeps until that menu goes (a connection on its window per
    // showing; on the offscreen platform, two hash entries too). See docs/performance.md.
    static constexpr long heap_slack_kb = 1024;
    static constexpr long rss_slack_kb = 2048;
    static constexpr long per_start_bytes = QT_VERSION < QT_VERSION_CHECK(6, 8, 0) ? 8192 : 256;
    static constexpr long per_menu_bytes = 200;
    static constexpr int pixmap_cache_kb = 256;
    // The opening reaches every kind well within this many gestures; past it the hand goes
    // random even if a kind is still missing, and the test says which.
    static constexpr int opening_limit = 100;

private:
    struct State {
        QString memo, status;
        int inicial = 0, atual = 0, final_ = 0;
        friend bool operator==(const State&, const State&) = default;
    };
    struct Release {
        Qt::MouseButton button = Qt::NoButton;
        QPointer<QWindow> window;
        QPoint at;
        bool in_modal = false; // release while the modal window is up
        bool on_modal = false; // ... on the modal window rather than the blocked main one
    };

    // The program.
    void start();
    void end_of_program();
    QWidget* form() const { return w_->form; }
    QWindow* form_window() const;
    SpinButton* spin() const;
    State state() const;

    // The hand.
    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    QPoint point_in(QRect r);
    QWidget* any_control();
    QPoint window_point(QWidget* widget, QPoint local) const;
    void press(QWindow* window, QPoint at, Qt::MouseButton button);
    void release(QWindow* window, QPoint at, Qt::MouseButton button);
    void click(QWindow* window, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers = {});
    void key(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    QWindow* key_window();
    void give_activation_back();
    void settle();
    void wait(int ms);

    // The opening: each choice goes to a kind not reached yet, until every kind has been or
    // the opening has run out; opening_aim() is then kind_count, and the choices are random.
    bool unreached(Kind kind) const;
    Kind opening_aim() const;
    bool aiming(Kind kind) const { return aim_ == kind; }
    void opening_gesture();

    // Gestures on the main window.
    void gesture();
    void click_somewhere();
    void double_click_somewhere();
    void press_and_release_elsewhere();
    void click_row();
    void click_arrow();
    void hold_arrow();
    void hold_across_modal();
    void press_a_key();
    void copy();
    void open_help();
    void open_menu_with_button();
    void right_click_menu();
    void minimise_and_restore();

    // Inside modal loops and open popups.
    void watch();
    void tick();
    void step_in_popup(QWidget* popup);
    void step_in_modal(QWidget* modal);
    void release_pending_in_modal(QWidget* modal);
    void release_pending();

    // The checks.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fail(const QString& what);
    void check();
    void check_windows(bool at_rest);
    void check_browser();
    void check_presses();
    void check_memory();
    void note(const QString& gesture);
    void reached(Kind kind) { ++figures_.kinds[kind]; }

    std::mt19937_64 rng_;
    std::mt19937_64 failure_rng_;
    double failure_rate_;
    std::unique_ptr<Windows> w_;
    QList<QWidget*> controls_;
    std::set<std::pair<int, int>> ranges_; // every subject's (first, last)
    Figures figures_;
    QString failure_;
    QStringList log_;
    QElapsedTimer clock_;
    int warm_up_ = 0;
    Kind aim_ = kind_count; // in the opening, the kind the hand goes for
    bool trace_
        = qEnvironmentVariableIsSet("CARTIVO_SOAK_TRACE"); // each gesture's outcome in the log

    // The hand's state.
    Release pending_;
    Qt::MouseButtons held_; // what the user holds down
    Qt::MouseButtons sent_down_; // presses sent without their release
    bool selection_copy_ = false; // the user copied a selection with a text area's own means
    bool setting_clipboard_ = false;

    // Modal loops.
    QTimer watcher_;
    int base_level_ = 0;
    bool tick_pending_ = false;
    int steps_in_modal_ = 0;
    QElapsedTimer idle_in_modal_;

    // Bookkeeping for the checks.
    bool ended_ = false; // the main window closed during this gesture
    int picks_ = 0; // click events of the subject list since the program started
    bool lagging_ = false; // a failed pick leaves the browser on the previous subject
    int failures_at_gesture_ = 0, boxes_at_gesture_ = 0;
    struct Copy {
        QString copied, shown, selected; // the clipboard, the message on show, its selection
    };
    QList<Copy> copies_; // one per change of the clipboard
    int top_levels_at_start_ = 0;
    int menus_at_start_ = 0; // figures_.menus when the running program started
};
