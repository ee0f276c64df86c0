// SPDX-License-Identifier: MIT
#include "controls/spin_button.h"
#include "window_driver.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>

#include <stdexcept>

class TestFormPrincipal : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;

    SpinButton* spin() const { return w->spin(); }
    // The copy's note, made by the first copy; none before.
    QLabel* copy_note() const
    {
        for (QLabel* label : w->form->findChildren<QLabel*>()) {
            if (label->metaObject()->className() == QByteArray("Note"))
                return label;
        }
        return nullptr;
    }
    void next() const { click_half(spin(), SpinButton::Lower); }

    // Timers may fire up to 5% early and late by any amount, and a repeat is noted only after
    // Qt has started the timer for the next one, so a repeat noted late makes the next gap look
    // short. What load cannot break is a lower bound on the time from the press to each repeat.
    // Qt's coarse timers count in whole milliseconds, and so does the clock read here: each
    // timer started since the press may round a millisecond early, and the reading one more.
    // The last click is the release's.
    static void verifyRepeatTimes(const QList<qint64>& clicks)
    {
        for (int k = 0; k + 1 < clicks.size(); ++k) {
            const double earliest
                = 0.95 * (SpinButton::first_repeat_ms + k * SpinButton::repeat_ms) - (k + 2);
            QVERIFY2(clicks[k] >= earliest,
                qPrintable(QString("repeat %1 at %2 ms").arg(k).arg(clicks[k])));
        }
    }

private slots:
    void init() { w = std::make_unique<Windows>(); }
    void cleanup()
    {
        w.reset();
        QGuiApplication::clipboard()->clear();
    }

    void windowIsFixedAndTitled()
    {
        QWidget* form = w->form;
        QCOMPARE(form->size(), QSize(586, 309));
        QCOMPARE(form->minimumSize(), QSize(586, 309));
        QCOMPARE(form->maximumSize(), QSize(586, 309));
        QCOMPARE(form->windowTitle(), QString("Cartivo"));
        QCOMPARE(form->objectName(), QString("FormPrincipal"));
        QVERIFY(!form->windowIcon().pixmap(32, 32).isNull());
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
#ifdef Q_OS_WIN
        // Windows' task bar and Win+Down minimise only a window with the minimise box.
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
#else
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
#endif
        // The old face is not on Linux; its free look-alike must be what draws the captions.
        QCOMPARE(QFontInfo(w->panel("StatusLine")->font()).family(), QString("Liberation Sans"));
    }

    void componentsHaveTheirBounds_data()
    {
        add_bounds_rows({
            { "Panel6", "FormPrincipal", { 1, 8, 354, 114 } },
            { "Image1", "Panel6", { 2, 2, 350, 110 } },
            { "Panel1", "FormPrincipal", { 0, 131, 586, 134 } },
            { "Memo1", "Panel1", { 8, 19, 305, 97 } },
            { "SpinButton1", "Panel1", { 328, 34, 49, 65 } },
            { "Outline1", "Panel1", { 391, 2, 193, 130 } },
            { "Panel3", "FormPrincipal", { 0, 276, 586, 33 } },
            { "StatusLine", "Panel3", { 2, 2, 342, 29 } },
            { "PanelCopia", "Panel3", { 344, 2, 72, 29 } },
            { "Panel5", "Panel3", { 416, 2, 92, 29 } },
            { "Panel2", "Panel3", { 508, 2, 76, 29 } },
        });
    }
    void componentsHaveTheirBounds()
    {
        check_bounds(w->form);
    }

    void panelsLookAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("border");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("fontColor");
        namespace B = vcl;
        QTest::newRow("Panel6") << "Panel6" << int(B::bvLowered) << int(B::bvLowered) << 0 << ""
                                << "clOrange"
                                << "clWindowText";
        QTest::newRow("Panel1") << "Panel1" << int(B::bvRaised) << int(B::bvLowered) << 0 << ""
                                << "clBtnFace"
                                << "clWindowText";
        QTest::newRow("Panel3") << "Panel3" << int(B::bvRaised) << int(B::bvNone) << 1 << ""
                                << "clBtnFace"
                                << "clWindowText";
        QTest::newRow("StatusLine")
            << "StatusLine" << int(B::bvLowered) << int(B::bvNone) << 1 << "F1 = Ajuda"
            << "clBtnFace"
            << "clBlack";
        QTest::newRow("PanelCopia")
            << "PanelCopia" << int(B::bvLowered) << int(B::bvRaised) << 0 << "Copiar"
            << "clBtnFace"
            << "clBlack";
        QTest::newRow("Panel5") << "Panel5" << int(B::bvLowered) << int(B::bvRaised) << 0 << "Menu"
                                << "clBtnFace"
                                << "clBlack";
        QTest::newRow("Panel2") << "Panel2" << int(B::bvLowered) << int(B::bvRaised) << 0
                                << "Fechar"
                                << "clBtnFace"
                                << "clBlack";
    }
    void panelsLookAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(int, outer);
        QFETCH(int, inner);
        QFETCH(int, border);
        QFETCH(QString, caption);
        QFETCH(QString, color);
        QFETCH(QString, fontColor);
        const PanelView p = panel_view(w->form, qPrintable(name));
        QCOMPARE(int(p.look.bevel_outer), outer);
        QCOMPARE(int(p.look.bevel_inner), inner);
        QCOMPARE(p.look.bevel_width, 1);
        QCOMPARE(p.look.border_width, border);
        QCOMPARE(p.caption, caption);
        QCOMPARE(color_name(p.look.color), color);
        QCOMPARE(color_name(p.look.font_color), fontColor);
        if (!caption.isEmpty()) {
            QCOMPARE(p.font.pixelSize(), 13);
            QVERIFY(p.font.bold());
        }
    }

    void startsWithAmizadeHighlightedAndNothingShown()
    {
        Outline* outline = w->outline();
        QCOMPARE(QApplication::focusWidget(), outline);
        QCOMPARE(outline->selectedItem(), 0);
        QCOMPARE(int(outline->rows().size()), 12);
        QCOMPARE(w->status(), QString("F1 = Ajuda"));
        QCOMPARE(w->memo()->text(), QString());
        QCOMPARE(outline->itemHeight(), 16);
        QVERIFY(outline->verticalScrollBar()->isVisible()); // 12 rows, room for 8
        // Tab goes between the arrows and the subject list; the message area is no stop.
        // The arrows' focus is on the half used last, the upper one at first.
        QTest::keyClick(outline, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), spin()->button(SpinButton::Upper));
        QVERIFY(spin()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), spin()->button(SpinButton::Lower));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), outline);
        QTest::keyClick(outline, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), spin()->button(SpinButton::Lower));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), outline);
        QCOMPARE(w->memo()->focusPolicy(), Qt::ClickFocus);
        QVERIFY(w->memo()->isReadOnly());
        QCOMPARE(w->memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // Double-click "Natal", pick "Geral", step to the end, copy, close.
    void typicalUse()
    {
        Outline* outline = w->outline();
        QSignalSpy clicks(outline, &Outline::click);
        double_click_row(outline, "Natal");
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(w->status(), QString(" Natal"));
        QCOMPARE(w->memo()->text(), QString());
        QVERIFY(outline->isOpen(node_of(outline, "Natal")));

        click_row(outline, "Natal \\ Geral");
        QCOMPARE(w->status(), QString(" Natal \\ Geral"));
        QCOMPARE(w->memo()->text(), message(401));

        for (int expected : { 402, 403, 403 }) {
            next();
            QCOMPARE(w->memo()->text(), message(expected));
        }
        QTest::mouseClick(w->button("PanelCopia"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), message(403));

        QTest::mouseClick(w->button("Panel2"), Qt::LeftButton);
        QVERIFY(!w->form->isVisible());
    }

    void clickOnTheHighlightedRowPicksAgain()
    {
        Outline* outline = w->outline();
        click_row(outline, "Amizade");
        next();
        QCOMPARE(w->memo()->text(), message(1202));
        click_row(outline, "Amizade");
        QCOMPARE(w->memo()->text(), message(1201));
        QCOMPARE(w->status(), QString(" Amizade"));
    }

    // The list joins the path with its own separator; any other makes level-2 picks miss.
    void itemSeparatorMakesThePath_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("found");
        QTest::newRow("space, backslash, space") << " \\ " << true;
        QTest::newRow("backslash") << "\\" << false;
        QTest::newRow("backslash, space") << "\\ " << false;
    }
    void itemSeparatorMakesThePath()
    {
        QFETCH(QString, separator);
        QFETCH(bool, found);
        w->outline()->setItemSeparator(separator);
        pick(w->outline(), "Natal \\ Geral");
        QCOMPARE(w->status(), " Natal" + separator + "Geral");
        QCOMPARE(w->memo()->text(), found ? message(401) : QString());
    }

    // The list is built with every group closed; opening and closing groups changes which rows
    // it shows, and only groups ever show as open.
    void expandAndCollapseChangeWhatIsVisible()
    {
        Outline* outline = w->outline();
        const auto& nodes = outline->lines().nodes();
        const auto visible_texts = [&] {
            QStringList texts;
            for (int n : outline->rows())
                texts << from_ansi(nodes[n].text);
            return texts;
        };
        for (int n = 0; n < int(nodes.size()); ++n)
            QVERIFY(!outline->isOpen(n));
        QCOMPARE(visible_texts(),
            QStringList(
                { "Amizade", "Aniversário", "Ano Novo", "Casamento", "Dia das Mães", "Dia dos Pais",
                    "Melhoras", "Namoro", "Natal", "Novo Bebê", "Páscoa", "Pensamentos" }));
        outline->fullExpand();
        QCOMPARE(int(outline->rows().size()), 21);
        for (int n = 0; n < int(nodes.size()); ++n)
            QCOMPARE(outline->isOpen(n), nodes[n].has_children());
        outline->fullCollapse();
        QCOMPARE(int(outline->rows().size()), 12);

        outline->expandItem(12); // Natal
        QCOMPARE(visible_texts().mid(8, 4),
            QStringList({ "Natal", "Agradecimentos", "Geral", "Novo Bebê" }));
        outline->expandItem(0); // a leaf never shows as expanded
        QVERIFY(!outline->isOpen(0));
        outline->expandItem(1, true);
        QVERIFY(outline->isOpen(1));
        QCOMPARE(int(outline->rows().size()), 16);
    }

    void keysMoveTheHighlightAndPick_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("shown");
        QTest::newRow("down") << QList<int> { Qt::Key_Down } << " Aniversário" << 1 << 0;
        QTest::newRow("up at the top") << QList<int> { Qt::Key_Up } << "F1 = Ajuda" << 0 << 0;
        QTest::newRow("end") << QList<int> { Qt::Key_End } << " Pensamentos" << 1 << 0;
        QTest::newRow("end, home")
            << QList<int> { Qt::Key_End, Qt::Key_Home } << " Amizade" << 2 << 1201;
        QTest::newRow("page down") << QList<int> { Qt::Key_PageDown } << " Natal" << 1 << 0;
        QTest::newRow("page down, up")
            << QList<int> { Qt::Key_PageDown, Qt::Key_PageUp } << " Amizade" << 2 << 1201;
        QTest::newRow("down, plus, down") << QList<int> { Qt::Key_Down, Qt::Key_Plus, Qt::Key_Down }
                                          << " Aniversário \\ de Casamento" << 2 << 251;
        QTest::newRow("enter opens")
            << QList<int> { Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Down }
            << " Aniversário \\ Geral" << 3 << 101;
        QTest::newRow("enter closes")
            << QList<int> { Qt::Key_Down, Qt::Key_Plus, Qt::Key_Return, Qt::Key_Down }
            << " Ano Novo" << 2 << 501;
        QTest::newRow("minus") << QList<int> { Qt::Key_Down, Qt::Key_Plus, Qt::Key_Minus,
            Qt::Key_Down } << " Ano Novo"
                               << 2 << 501;
        QTest::newRow("plus on a leaf")
            << QList<int> { Qt::Key_Plus, Qt::Key_Down } << " Aniversário" << 1 << 0;
        QTest::newRow("asterisk") << QList<int> { Qt::Key_End, Qt::Key_Asterisk, Qt::Key_End }
                                  << " Pensamentos \\ Diversos" << 2 << 2001;
        // At start "Amizade" is highlighted but not picked: these keys take it, once.
        QTest::newRow("return at start")
            << QList<int> { Qt::Key_Return } << " Amizade" << 1 << 1201;
        QTest::newRow("enter at start") << QList<int> { Qt::Key_Enter } << " Amizade" << 1 << 1201;
        QTest::newRow("space at start") << QList<int> { Qt::Key_Space } << " Amizade" << 1 << 1201;
        // Each press on the subject picked takes it again, as a click on its row does.
        QTest::newRow("return, space on the subject picked")
            << QList<int> { Qt::Key_Return, Qt::Key_Space, Qt::Key_Return } << " Amizade" << 3
            << 1201;
        QTest::newRow("space on a group picked")
            << QList<int> { Qt::Key_Down, Qt::Key_Space } << " Aniversário" << 2 << 0;
    }
    void keysMoveTheHighlightAndPick()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, status);
        QFETCH(int, clicks);
        QFETCH(int, shown);
        Outline* outline = w->outline();
        QSignalSpy spy(outline, &Outline::click);
        for (int key : keys)
            QTest::keyClick(outline, Qt::Key(key));
        QCOMPARE(spy.count(), clicks);
        QCOMPARE(w->status(), status);
        QCOMPARE(w->memo()->text(), shown ? message(shown) : QString());
    }

    // Return and Space on the subject being read start it again from its first message, as a
    // click on its row does.
    void keysOnTheSubjectReadStartItAgain_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keysOnTheSubjectReadStartItAgain()
    {
        QFETCH(int, key);
        Outline* outline = w->outline();
        pick(outline, "Natal \\ Geral");
        next();
        next();
        QCOMPARE(w->memo()->text(), message(403));
        outline->setFocus();
        QTest::keyClick(outline, Qt::Key(key));
        QCOMPARE(w->status(), QString(" Natal \\ Geral"));
        QCOMPARE(w->memo()->text(), message(401));
        next();
        QCOMPARE(w->memo()->text(), message(402));
    }

    // Opening or closing a group above the highlighted row moves it: the list says so.
    void expansionThatMovesTheHighlightPicksAgain()
    {
        Outline* outline = w->outline();
        click_row(outline, "Páscoa");
        next();
        QSignalSpy clicks(outline, &Outline::click);
        outline->fullExpand();
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(w->memo()->text(), message(1001));

        pick(outline, "Pensamentos \\ Amor");
        clicks.clear();
        outline->fullCollapse();
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(outline->selectedItem(), node_of(outline, "Pensamentos"));
        QCOMPARE(w->status(), QString(" Pensamentos"));
        QCOMPARE(w->memo()->text(), QString());

        clicks.clear();
        outline->fullCollapse();
        click_row(outline, "Amizade");
        outline->fullExpand();
        QCOMPARE(clicks.count(), 1); // the click on the row, none from the expansion
    }

    void copiarPressedAndReleasedOutsideCopiesNothing()
    {
        click_row(w->outline(), "Amizade");
        QGuiApplication::clipboard()->setText("antes");
        PanelButton* copia = w->button("PanelCopia");
        QTest::mousePress(copia, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(color_name(copia->color()), QString("clHighlight"));
        QCOMPARE(color_name(copia->fontColor()), QString("clHighlightText"));
        QTest::mouseRelease(copia, Qt::LeftButton, {}, QPoint(-30, 10));
        QCOMPARE(color_name(copia->color()), QString("clBtnFace"));
        QCOMPARE(color_name(copia->fontColor()), QString("clBlack"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("antes"));
    }

    void copiarCopiesWhileHighlighted()
    {
        click_row(w->outline(), "Amizade");
        PanelButton* copia = w->button("PanelCopia");
        QString color_during_copy;
        QObject watch;
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &watch,
            [&] { color_during_copy = color_name(copia->color()); });
        QTest::mouseClick(copia, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
            QString::fromUtf8("A amizade é como as flores...   É preciso cultivá-las."));
        QCOMPARE(color_during_copy, QString("clHighlight"));
        QCOMPARE(color_name(copia->color()), QString("clBtnFace"));
        QCOMPARE(w->memo()->text(), message(1201));
        QVERIFY(!w->memo()->textCursor().hasSelection() || !w->memo()->hasFocus());
    }

    void copyingNothingLeavesTheClipboard()
    {
        QGuiApplication::clipboard()->setText("antes");
        QTest::mouseClick(w->button("PanelCopia"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("antes"));
        QVERIFY(!copy_note() || !copy_note()->isVisible()); // and nothing says that it did
    }

    // Every copy says so for a moment above "Copiar", whichever way it was asked for, without
    // taking the focus or touching the status line and the panels' colours.
    void copyShowsANoteThatGoesByItself_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Copiar") << "Copiar";
        QTest::newRow("Ctrl+C") << "Ctrl+C";
        QTest::newRow("menu") << "menu";
    }
    void copyShowsANoteThatGoesByItself()
    {
        QFETCH(QString, how);
        click_row(w->outline(), "Amizade");
        QWidget* focus = QApplication::focusWidget();
        QElapsedTimer since_copy;
        since_copy.start();
        if (how == "Copiar")
            QTest::mouseClick(w->button("PanelCopia"), Qt::LeftButton);
        else if (how == "Ctrl+C")
            QTest::keyClick(w->outline(), Qt::Key_C, Qt::ControlModifier);
        else
            QVERIFY(w->chooseFromMenuButton({ Qt::Key_C }));
        QCOMPARE(QGuiApplication::clipboard()->text(), message(1201));
        QLabel* note = copy_note();
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QString("Mensagem copiada"));
        QCOMPARE(QApplication::focusWidget(), focus);
        QCOMPARE(w->status(), QString(" Amizade"));
        QCOMPARE(color_name(w->button("PanelCopia")->color()), QString("clBtnFace"));
        // Inside the window, over nothing that is read or clicked.
        QVERIFY(w->form->rect().contains(note->geometry()));
        for (const char* name : { "Image1", "Memo1", "SpinButton1", "Outline1", "StatusLine",
                 "PanelCopia", "Panel5", "Panel2" }) {
            const QWidget* under = component<QWidget>(w->form, name);
            const QRect rect(under->mapTo(w->form, QPoint()), under->size());
            QVERIFY2(!note->geometry().intersects(rect),
                qPrintable(QString("the note covers %1").arg(name)));
        }
        // It goes by itself, and not before its two seconds: a timer fires at most 5% early, and
        // it and the clock read here may each round a millisecond down.
        QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 10000);
        QVERIFY(since_copy.elapsed() >= 0.95 * 2000 - 2);
    }

    // Every Copy key in the subject list copies what "Copiar" copies: the message, or nothing
    // before a pick; never the highlighted row's name. So does one sent to the list while the
    // window is not the active one (by a script or an assistive tool), which the window's own
    // shortcut does not take.
    void copyKeysInTheListCopyTheMessage_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<bool>("active");
        for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Copy)) {
            for (bool active : { false, true }) {
                for (bool picked : { false, true }) {
                    QTest::newRow(qPrintable(keys.toString() + (active ? ", active" : ", inactive")
                        + (picked ? ", Amizade picked" : "")))
                        << keys << picked << active;
                }
            }
        }
    }
    void copyKeysInTheListCopyTheMessage()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, picked);
        QFETCH(bool, active);
        if (picked)
            click_row(w->outline(), "Amizade");
        QGuiApplication::clipboard()->setText("antes");
        QWidget other;
        if (!active) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        QCOMPARE(w->form->isActiveWindow(), active);
        QTest::keyClick(w->outline(), keys[0].key(), keys[0].keyboardModifiers());
        QCOMPARE(QGuiApplication::clipboard()->text(), picked ? message(1201) : QString("antes"));
        QCOMPARE(copy_note() && copy_note()->isVisible(), picked);
        QCOMPARE(w->outline()->selectedItem(), 0);
    }

    void holdingTheLowerArrowStepsToTheEnd()
    {
        pick(w->outline(), "Pensamentos \\ Diversos");
        QCOMPARE(w->memo()->text(), message(2001));
        QElapsedTimer held;
        QList<qint64> repeats;
        connect(spin(), &SpinButton::downClick, w->form, [&] { repeats << held.elapsed(); });
        held.start();
        QAbstractButton* lower = spin()->button(SpinButton::Lower);
        QTest::mousePress(lower, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->memo()->text(), message(2009), 30000);
        // Held on at the end, it goes on repeating and nothing changes.
        QTRY_VERIFY_WITH_TIMEOUT(repeats.size() >= 9, 30000);
        QTest::mouseRelease(lower, Qt::LeftButton);
        QCOMPARE(w->memo()->text(), message(2009));
        QCOMPARE(w->form->browser().mensagem_atual(), 2009);

        QVERIFY(repeats.size() >= 10); // eight steps, repeats at the end, the release
        verifyRepeatTimes(repeats);
        // Load may delay a repeat without bound, so the times above bound it from below only;
        // what keeps it from coming too late is the schedule each half is given.
        for (auto half : { SpinButton::Upper, SpinButton::Lower }) {
            QAbstractButton* button = spin()->button(half);
            QVERIFY(button->autoRepeat());
            QCOMPARE(button->autoRepeatDelay(), 400);
            QCOMPARE(button->autoRepeatInterval(), 100);
        }
    }

    // Keys typed while the mouse holds an arrow, through the window as the window system sends
    // them (Ctrl+C copies as it goes), leave it held and repeating on its schedule: a key's
    // release neither stops the repeat nor steps by itself.
    void keysTypedWhileAnArrowIsHeldLeaveItRepeating_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift") << int(Qt::Key_Shift) << int(Qt::NoModifier);
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier);
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void keysTypedWhileAnArrowIsHeldLeaveItRepeating()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        pick(w->outline(), "Pensamentos \\ Diversos");
        QElapsedTimer held;
        QList<qint64> repeats;
        connect(spin(), &SpinButton::downClick, w->form, [&] { repeats << held.elapsed(); });
        QAbstractButton* lower = spin()->button(SpinButton::Lower);
        QWindow* window = w->form->windowHandle();
        const QPoint at = lower->mapTo(w->form, lower->rect().center());
        held.start();
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        for (int k = 0; k < 5; ++k) {
            QTRY_VERIFY_WITH_TIMEOUT(repeats.size() > k, 30000);
            QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QVERIFY(lower->isDown());
            // Its timer still runs: seen at once, where the wait for the next repeat would fail
            // only at its timeout.
            QVERIFY(!QAbstractEventDispatcher::instance()->registeredTimers(lower).isEmpty());
        }
        QTRY_VERIFY_WITH_TIMEOUT(repeats.size() >= 9, 30000);
        QVERIFY(lower->isDown());
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QVERIFY(!lower->isDown());
        QCOMPARE(w->memo()->text(), message(2009));
        verifyRepeatTimes(repeats);
    }

    void arrowsClickOnlyOnTheHalfPressed()
    {
        pick(w->outline(), "Dia das Mães");
        using H = SpinButton::Half;
        QAbstractButton* lower = spin()->button(H::Lower);
        QTest::mousePress(lower, Qt::LeftButton, {}, on_half(spin(), H::Lower, H::Lower));
        QTest::mouseMove(lower, on_half(spin(), H::Lower, H::Upper));
        QTest::mouseRelease(lower, Qt::LeftButton, {}, on_half(spin(), H::Lower, H::Upper));
        QCOMPARE(w->memo()->text(), message(701));

        // The keys reach the half that has the focus, as typed keys do; Left and Right go the way
        // the glyphs point.
        spin()->setFocus();
        for (auto [key, expected] : { std::pair { Qt::Key_Down, 702 }, { Qt::Key_Right, 703 },
                 { Qt::Key_Right, 704 }, { Qt::Key_Right, 704 }, { Qt::Key_Up, 703 },
                 { Qt::Key_Left, 702 }, { Qt::Key_Left, 701 }, { Qt::Key_Left, 701 } }) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(w->memo()->text(), message(expected));
        }
    }

    void rightReleaseOpensTheMenuAtThePointer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        for (const char* name : { "FormPrincipal", "Panel6", "Image1", "Panel1", "Panel3",
                 "StatusLine", "PanelCopia", "Panel2", "SpinButton1", "Outline1" })
            QTest::newRow(name) << name << true;
        QTest::newRow("Memo1") << "Memo1" << false;
        // A control added after the window was built, which keeps its releases to itself.
        QTest::newRow("made later") << "later" << true;
    }
    void rightReleaseOpensTheMenuAtThePointer()
    {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        QWidget* target;
        if (name == "later") {
            target = new QWidget(w->panel("Panel1"));
            target->setAttribute(Qt::WA_NoMousePropagation);
            target->setGeometry(330, 105, 20, 20);
            target->show();
        } else {
            target = name == "FormPrincipal" ? w->form : component(w->form, qPrintable(name));
        }
        if (auto* area = qobject_cast<QAbstractScrollArea*>(target))
            target = area->viewport();
        const QPoint at = name == "FormPrincipal" ? QPoint(400, 60) : QPoint(5, 5);
        auto* menu = component<QMenu>(w->form, "PopupMenu1");
        QTest::mousePress(target, Qt::RightButton, {}, at);
        QVERIFY(!menu->isVisible());
        QTest::mouseRelease(target, Qt::RightButton, {}, at);
        QCOMPARE(menu->isVisible(), opens);
        if (opens) {
            // Qt keeps a menu inside the screen: near its right edge it opens further left.
            const QPoint pointer = target->mapToGlobal(at);
            const int right = target->screen()->geometry().right() + 1;
            QCOMPARE(
                menu->pos(), QPoint(std::min(pointer.x(), right - menu->width()), pointer.y()));
        }
        menu->close();
        QCOMPARE(w->memo()->text(), QString());
        QCOMPARE(w->status(), QString("F1 = Ajuda"));
    }

    // A screen reader sees the visible rows, which one is highlighted, and which groups are open.
    void screenReaderSeesTheRows()
    {
        Outline* outline = w->outline();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(outline);
        QVERIFY(list);
        QAccessibleTableInterface* rows = list->tableInterface();
        QVERIFY(rows);
        const auto row = [rows](int n) { return rows->cellAt(n, 0); };
        QCOMPARE(list->role(), QAccessible::Tree);
        QCOMPARE(list->text(QAccessible::Name), QString("Assuntos"));
        QCOMPARE(rows->rowCount(), 12);
        QCOMPARE(row(0)->text(QAccessible::Name), QString("Amizade"));
        QVERIFY(row(0)->state().selected);
        QCOMPARE(list->focusChild()->text(QAccessible::Name), QString("Amizade"));
        QCOMPARE(list->indexOfChild(list->focusChild()), list->indexOfChild(row(0)));

        QTest::keyClick(outline, Qt::Key_Down);
        QAccessibleInterface* group = row(1);
        QCOMPARE(group->text(QAccessible::Name), QString("Aniversário"));
        QVERIFY(group->state().selected && group->state().focused);
        QVERIFY(group->state().expandable && !group->state().expanded); // closed
        QVERIFY(!row(0)->state().selected);
        QTest::keyClick(outline, Qt::Key_Plus);
        QCOMPARE(rows->rowCount(), 14);
        QVERIFY(row(1)->state().expanded);
        QCOMPARE(row(2)->text(QAccessible::Name), QString("de Casamento"));
        QCOMPARE(list->indexOfChild(row(2)), list->indexOfChild(row(1)) + 1);
        QCOMPARE(row(2)->text(QAccessible::Description), QString("nível 2, em Aniversário"));
        QCOMPARE(row(1)->text(QAccessible::Description), QString());

        // A point left of the list is not on any of its rows.
        const QPoint on_first = outline->viewport()->mapToGlobal(row_point(outline, 0));
        QCOMPARE(
            list->childAt(on_first.x(), on_first.y())->text(QAccessible::Name), QString("Amizade"));
        QCOMPARE(list->childAt(on_first.x() - 300, on_first.y()), nullptr);
    }

    // A failing handler shows one "erro" box and leaves everything as it was.
    void errorInAHandlerShowsErroAndGoesOn()
    {
        w = std::make_unique<Windows>([](cartivo::MessageId id) -> std::string {
            if (id == 2002)
                throw std::runtime_error("unreadable");
            return cartivo::load(id);
        });
        pick(w->outline(), "Pensamentos \\ Diversos");
        QString text, title;
        int boxes = 0;
        QStringList buttons;
        ModalDriver driver(ModalDriver::Dialog, [&](QWidget* shown) {
            auto* box = qobject_cast<QMessageBox*>(shown);
            QVERIFY(box);
            text = box->text();
            title = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text().remove('&');
            const auto windows = QApplication::topLevelWidgets();
            boxes = int(std::count_if(windows.begin(), windows.end(),
                [](QWidget* t) { return qobject_cast<QMessageBox*>(t) && t->isVisible(); }));
            QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
        });
        // Two failures in a row give one box.
        next();
        next();
        QTRY_VERIFY(driver.seen());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(text, QString("erro"));
        QCOMPARE(title, QString("Cartivo"));
        QCOMPARE(buttons, QStringList({ "OK" }));
        QCOMPARE(boxes, 1);
        QCOMPARE(w->memo()->text(), message(2001));
        QCOMPARE(w->form->browser().mensagem_atual(), 2001);
        QCOMPARE(w->status(), QString(" Pensamentos \\ Diversos"));

        click_row(w->outline(), "Ano Novo"); // and the program goes on
        QCOMPARE(w->memo()->text(), message(501));
    }
};

CARTIVO_TEST_MAIN(TestFormPrincipal)
#include "tst_form_principal.moc"
