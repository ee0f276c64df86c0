// SPDX-License-Identifier: MIT
#include "controls/spin_button.h"
#include "window_driver.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>

// Tests the commands of the main window's menu, chosen by access letter, by shortcut or by the
// Menu key, and what they do to the message, the status line, the clipboard and the window. A test
// usually picks a subject, steps through its messages with next, runs a command and compares the
// result, often as a State taken before and after. Where a menu or dialog opens, a ModalDriver set
// up beforehand acts on it and stores what it saw. init builds new windows for each test.
class TestCommandMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;

    QMenu* menu() const { return component<QMenu>(w->form, "PopupMenu1"); }
    // The lower half steps forward: from message 1201, the first of "Amizade", one call shows
    // 1202.
    void next() { click_half(w->spin(), SpinButton::Lower); }
    void previous() { click_half(w->spin(), SpinButton::Upper); }

    // The keys are access letters typed one after the other, one for each menu level: A then S
    // opens "Ajuda" and picks "Sobre o Cartivo".
    bool choose(const QList<Qt::Key>& keys) { return w->chooseFromMenuButton(keys); }

    // Every control of the main window that can hold the keyboard focus.
    static void add_focus_rows()
    {
        // The values are object names, which the tests look up in the form; renaming a control
        // means changing its row here.
        QTest::addColumn<QString>("focus");
        QTest::newRow("subject list") << "Outline1";
        QTest::newRow("arrows") << "SpinButton1";
        QTest::newRow("message area") << "Memo1";
    }

    // What the user sees together with the browser's own numbers. Equality covers all five fields,
    // so a command that moved the position without redrawing the message is caught as well.
    struct State {
        QString text, status;
        int inicial, atual, final_;
        friend bool operator==(const State&, const State&) = default;
    };
    State state() const
    {
        const auto& b = w->form->browser();
        return { w->memo()->text(), w->status(), b.mensagem_inicial(), b.mensagem_atual(),
            b.mensagem_final() };
    }

private slots:
    void init() { w = std::make_unique<Windows>(); }
    void cleanup() { w.reset(); }

    void itemsInOrderWithAccessLettersAndShortcuts()
    {
        QStringList items;
        // Text and shortcut are joined by a bar, so an item without a shortcut ends in one, as
        // "&Expandir|" does. The letter after "&" is the one choose types; the six E, M, C, Z, F
        // and A must stay distinct, or a letter would no longer pick its item at once.
        for (QAction* a : menu()->actions())
            items << a->text() + "|" + a->shortcut().toString();
        QCOMPARE(items,
            QStringList({ "&Expandir|", "Co&mprimir|", "&Copiar|Ctrl+C", "Minimi&zar|Ctrl+M",
                "&Fechar|", "&Ajuda|" }));
        // This needs "Ajuda" to stay last; an action without a submenu returns null here.
        QMenu* ajuda = menu()->actions().last()->menu();
        QVERIFY(ajuda);
        QCOMPARE(ajuda->objectName(), QString("Ajuda1"));
        QStringList sub;
        for (QAction* a : ajuda->actions())
            sub << a->objectName() + "|" + a->text() + "|" + a->shortcut().toString();
        QCOMPARE(
            sub, QStringList({ "Conteudo1|&Conteúdo|F1", "SobreoCartivo1|&Sobre o Cartivo|" }));
        for (QAction* a : menu()->actions())
            QVERIFY(a->isEnabled() && !a->isCheckable() && a->isVisible());
    }

    // The menu opens at (416, 148) of the client area; the button shows the highlight meanwhile.
    void menuButtonOpensAboveTheBottomBar_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void menuButtonOpensAboveTheBottomBar()
    {
        QFETCH(int, button);
        PanelButton* button_panel = w->button("Panel5");
        QPoint at;
        QString color, font_color;
        // Position and colours can be read just while the menu is open, so they are stored here
        // and compared later. Escape then closes the menu without a command.
        ModalDriver driver(ModalDriver::Menu, [&](QWidget* shown) {
            at = shown->pos();
            color = color_name(button_panel->color());
            font_color = color_name(button_panel->fontColor());
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        // The press alone opens the menu, with whichever mouse button; no release has been sent
        // when the checks below run.
        QTest::mousePress(button_panel, Qt::MouseButton(button));
        QVERIFY(driver.seen());
        QCOMPARE(at, w->form->mapToGlobal(QPoint(416, 148)));
        QCOMPARE(color, QString("clHighlight"));
        QCOMPARE(font_color, QString("clHighlightText"));
        // The normal colours are back as soon as the menu has closed, while the mouse button still
        // counts as pressed.
        QCOMPARE(color_name(button_panel->color()), QString("clBtnFace"));
        QCOMPARE(color_name(button_panel->fontColor()), QString("clBlack"));
        QTest::mouseRelease(button_panel, Qt::MouseButton(button));
    }

    void ctrlCCopiesWithoutOpeningTheMenu_data() { add_focus_rows(); }
    void ctrlCCopiesWithoutOpeningTheMenu()
    {
        QFETCH(QString, focus);
        click_row(w->outline(), "Amizade");
        // One step on, so that the copy must be the message shown, 1202, and not the subject's
        // first, 1201.
        next();
        QWidget* target = component(w->form, qPrintable(focus));
        target->setFocus();
        // A known text in the clipboard, so that what an earlier test copied cannot pass for this
        // copy.
        QGuiApplication::clipboard()->setText("antes");
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), message(1202));
        QVERIFY(!menu()->isVisible());
        QCOMPARE(color_name(w->button("PanelCopia")->color()), QString("clBtnFace"));
        QCOMPARE(w->memo()->text(), message(1202));
    }

    // A part of the message selected with the mouse does not change what the command copies.
    void ctrlCCopiesTheWholeMessageOverASelection()
    {
        click_row(w->outline(), "Amizade");
        Memo* memo = w->memo();
        memo->setFocus();
        QTextCursor part(memo->document());
        // Selects the seven characters from position 2 to 9. A text area's own Ctrl+C would copy
        // just those, so the whole message in the clipboard shows that the window's command took
        // the key.
        part.setPosition(2);
        part.setPosition(9, QTextCursor::KeepAnchor);
        // The cursor made above is separate from the memo's; nothing is selected on screen until
        // it is set.
        memo->setTextCursor(part);
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), message(1201));
    }

    void copiarFromTheMenu()
    {
        click_row(w->outline(), "Amizade");
        QGuiApplication::clipboard()->setText("antes");
        QVERIFY(choose({ Qt::Key_C }));
        QCOMPARE(QGuiApplication::clipboard()->text(), message(1201));
    }

    void comprimirMovesTheHighlightToTheGroup()
    {
        pick(w->outline(), "Natal \\ Geral");
        next();
        QVERIFY(choose({ Qt::Key_M }));
        // Closing "Natal" hides the row "Geral" that was picked, so the highlight goes to the
        // group. A group has no message of its own: the memo empties and the current number
        // becomes 0.
        QCOMPARE(w->outline()->selectedItem(), node_of(w->outline(), "Natal"));
        QCOMPARE(w->status(), QString(" Natal"));
        QCOMPARE(w->memo()->text(), QString());
        const State after = state();
        // With a group picked the arrows have nothing to step through, and must leave the state
        // alone.
        next();
        previous();
        QCOMPARE(state(), after);
        QCOMPARE(after.atual, 0);
    }

    void expandirWithAmizadeChangesNothing()
    {
        click_row(w->outline(), "Amizade");
        next();
        const State before = state();
        // Made after the click on "Amizade", so it counts just the clicks that the command itself
        // causes.
        QSignalSpy clicks(w->outline(), &Outline::click);
        QVERIFY(choose({ Qt::Key_E }));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(state(), before);
        // The number of rows that show with the groups open; it changes when the list of subjects
        // does.
        QCOMPARE(int(w->outline()->rows().size()), 21);
    }

    void expandirAbovePascoaPicksItAgain()
    {
        click_row(w->outline(), "Páscoa");
        next();
        next();
        QCOMPARE(w->memo()->text(), message(1003));
        // Unlike with "Amizade" above, expanding picks the subject again here, which goes from the
        // third message, 1003, back to the first, 1001.
        QVERIFY(choose({ Qt::Key_E }));
        QCOMPARE(w->memo()->text(), message(1001));
        QCOMPARE(w->status(), QString(" Páscoa"));
    }

    void minimizarThenRestoreKeepsEverything()
    {
        pick(w->outline(), "Pensamentos \\ Diversos");
        next();
        next();
        const State before = state();
        QTest::keyClick(w->outline(), Qt::Key_M, Qt::ControlModifier);
        // The window system may report the new state later, so the check is repeated until it
        // holds.
        QTRY_VERIFY(w->form->isMinimized());
        w->form->showNormal();
        QTRY_VERIFY(!w->form->isMinimized());
        QCOMPARE(state(), before);
        QCOMPARE(w->form->size(), QSize(586, 309));
        // The second time the command comes from the menu, which also shows that the restored
        // window still takes commands.
        QVERIFY(choose({ Qt::Key_Z }));
        QTRY_VERIFY(w->form->isMinimized());
    }

    void fecharClosesTheWindow()
    {
        QVERIFY(choose({ Qt::Key_F }));
        QVERIFY(!w->form->isVisible());
    }

    void menuKeyOpensTheMenuWhereTheButtonDoes()
    {
        QPoint at;
        ModalDriver driver(ModalDriver::Menu, [&](QWidget* shown) { at = shown->pos(); });
        // The key goes to the subject list, yet the menu opens at the button's place and not
        // beside the highlighted row.
        QTest::keyClick(w->outline(), Qt::Key_Menu);
        QVERIFY(driver.seen());
        QCOMPARE(at, w->form->mapToGlobal(QPoint(416, 148)));
    }

    // F1 from every control that can hold the focus shows the help; OK, then the about command
    // shows the about page.
    void f1ShowsHelpFromEveryControl_data() { add_focus_rows(); }
    void f1ShowsHelpFromEveryControl()
    {
        QFETCH(QString, focus);
        pick(w->outline(), "Natal \\ Geral");
        next();
        const State before = state();
        QWidget* target = component(w->form, qPrintable(focus));
        target->setFocus();

        // Both drivers write to these two variables. The about values differ from the help ones,
        // so a leftover from the first showing would fail the second comparison.
        QString caption, page;
        QWidget* focused = nullptr;
        ModalDriver help(ModalDriver::Dialog, [&](QWidget* shown) {
            caption = shown->windowTitle();
            page = component<Notebook>(shown, "Notebook1")->activePage();
            // The focus comes with the activation, which a slow machine delivers late.
            QTRY_VERIFY(shown->isAncestorOf(QApplication::focusWidget()));
            focused = QApplication::focusWidget();
            QTest::mouseClick(component(shown, "OKButton"), Qt::LeftButton);
        });
        QTest::keyClick(target, Qt::Key_F1);
        QVERIFY(help.seen());
        QCOMPARE(caption, QString("Conteúdo da Ajuda"));
        QCOMPARE(page, QString("pag3"));
        QCOMPARE(focused, component(w->dialog, "OKButton"));
        QVERIFY(!w->dialog->isVisible());
        QCOMPARE(state(), before);

        // Made after the help has closed, so that the first driver has already done its work. The
        // same dialog object now shows pag1 in place of pag3.
        ModalDriver about(ModalDriver::Dialog, [&](QWidget* shown) {
            caption = shown->windowTitle();
            page = component<Notebook>(shown, "Notebook1")->activePage();
            QTest::keyClick(shown, Qt::Key_Return);
        });
        QVERIFY(choose({ Qt::Key_A, Qt::Key_S }));
        QVERIFY(about.seen());
        QCOMPARE(caption, QString("Sobre o Cartivo"));
        QCOMPARE(page, QString("pag1"));
        QVERIFY(!w->dialog->isVisible());
        // Neither showing may disturb the subject or the message that the user was reading.
        QCOMPARE(state(), before);
    }

    void conteudoFromTheMenu()
    {
        QString caption;
        // Here the dialog opens from within the menu choice, so its driver has to be waiting
        // before choose is called.
        ModalDriver help(ModalDriver::Dialog, [&](QWidget* shown) {
            caption = shown->windowTitle();
            shown->close();
        });
        QVERIFY(choose({ Qt::Key_A, Qt::Key_C }));
        QVERIFY(help.seen());
        QCOMPARE(caption, QString("Conteúdo da Ajuda"));
        QVERIFY(!w->dialog->isVisible());
    }
};

CARTIVO_TEST_MAIN(TestCommandMenu)
#include "tst_command_menu.moc"
