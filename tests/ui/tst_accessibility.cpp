// SPDX-License-Identifier: MIT
// What a screen reader gets from the main window through Qt's accessibility interfaces: roles,
// names, states and actions, and the events that tell it of a change.

#include "window_driver.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QClipboard>

#include <optional>

namespace {

// Every accessibility event Qt sends while a recorder lives, as "type name" lines; a notice that
// shows is "ObjectShow text", any other object that shows "Shown name".
class EventRecorder {
public:
    EventRecorder()
    {
        events().clear();
        recording() = true;
    }
    ~EventRecorder() { recording() = false; }

    // As when a screen reader listens: Qt sends its events only then.
    static void listen()
    {
        QAccessible::installUpdateHandler(&record);
        QAccessible::setActive(true);
    }

    static QStringList& events()
    {
        static QStringList list;
        return list;
    }

    // The shows and announcements so far, in order.
    static QStringList announced()
    {
        QStringList told;
        for (const QString& event : events()) {
            if (event.startsWith("ObjectShow ") || event.startsWith("Announcement "))
                told << event;
        }
        return told;
    }

    // The groups' new states, as "expanded Natal", in order.
    static QStringList expansions()
    {
        QStringList changes;
        for (const QString& event : events()) {
            if (event.startsWith("StateChanged expanded ")
                || event.startsWith("StateChanged collapsed "))
                changes << event.mid(int(qstrlen("StateChanged ")));
        }
        return changes;
    }

    // The last focus told, as "Focus name".
    static QString lastFocus()
    {
        for (qsizetype i = events().size() - 1; i >= 0; --i) {
            if (events()[i].startsWith("Focus "))
                return events()[i];
        }
        return {};
    }

    // Events from the text area: its selection and its caret.
    static QStringList textEvents()
    {
        QStringList told;
        for (const QString& event : events()) {
            if (event.startsWith("TextSelectionChanged ") || event.startsWith("TextCaretMoved "))
                told << event;
        }
        return told;
    }

private:
    static bool& recording()
    {
        static bool on = false;
        return on;
    }

    static void record(QAccessibleEvent* event)
    {
        if (!recording())
            return;
        QAccessibleInterface* iface = event->accessibleInterface();
        const QString type = QString::fromLatin1(
            QMetaEnum::fromType<QAccessible::Event>().valueToKey(event->type()));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            events() << type + " " + static_cast<QAccessibleAnnouncementEvent*>(event)->message();
            return;
        }
#endif
        if (event->type() == QAccessible::ObjectShow && iface
            && iface->role() == QAccessible::Notification)
            events() << "ObjectShow " + iface->text(QAccessible::Name);
        else if (event->type() == QAccessible::ObjectShow)
            events() << "Shown " + (iface ? iface->text(QAccessible::Name) : QString());
        else if (event->type() == QAccessible::StateChanged && iface
            && static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().expanded)
            events() << QString("StateChanged %1 %2")
                            .arg(iface->state().expanded ? "expanded" : "collapsed",
                                iface->text(QAccessible::Name));
        else if (event->type() == QAccessible::Focus && iface
            && iface->role() == QAccessible::PopupMenu)
            events() << "Focus [menu]";
        else
            events() << type + " " + (iface ? iface->text(QAccessible::Name) : QString());
    }
};

QAccessibleInterface* iface(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// A new message as this Qt tells it: announced from Qt 6.8, shown by the invisible notice before.
QString told(const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return "Announcement " + text;
#else
    return "ObjectShow " + text;
#endif
}

QStringList told(const QStringList& texts)
{
    QStringList out;
    for (const QString& text : texts)
        out << told(text);
    return out;
}

// The copy's note shows on every Qt.
const QString copied = "ObjectShow Mensagem copiada";

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;

    QObject* object(const QString& name) const
    {
        if (name == "FormPrincipal")
            return w->form;
        if (name == "upper arrow")
            return w->spin()->button(SpinButton::Upper);
        if (name == "lower arrow")
            return w->spin()->button(SpinButton::Lower);
        return component(w->form, qPrintable(name));
    }

private slots:
    void initTestCase()
    {
        EventRecorder::listen();
        QTRY_VERIFY(QAccessible::isActive());
    }
    void init()
    {
        w = std::make_unique<Windows>();
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { w.reset(); }

    void controlsHaveRolesNamesAndActions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("accessible_name");
        QTest::addColumn<bool>("press");
        QTest::newRow("window") << "FormPrincipal" << int(QAccessible::Window) << "Cartivo"
                                << false;
        QTest::newRow("subject list")
            << "Outline1" << int(QAccessible::Tree) << "Assuntos" << false;
        QTest::newRow("previous") << "upper arrow" << int(QAccessible::Button)
                                  << "Mensagem anterior" << true;
        QTest::newRow("next") << "lower arrow" << int(QAccessible::Button) << "Próxima mensagem"
                              << true;
        QTest::newRow("Copiar") << "PanelCopia" << int(QAccessible::Button) << "Copiar" << true;
        QTest::newRow("Menu") << "Panel5" << int(QAccessible::Button) << "Menu" << true;
        QTest::newRow("Fechar") << "Panel2" << int(QAccessible::Button) << "Fechar" << true;
        QTest::newRow("status line")
            << "StatusLine" << int(QAccessible::StatusBar) << "F1 = Ajuda" << false;
        QTest::newRow("message area")
            << "Memo1" << int(QAccessible::EditableText) << "Mensagem" << false;
    }
    void controlsHaveRolesNamesAndActions()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, accessible_name);
        QFETCH(bool, press);
        QAccessibleInterface* control = iface(object(name));
        QVERIFY(control);
        QCOMPARE(int(control->role()), role);
        QCOMPARE(control->text(QAccessible::Name), accessible_name);
        const QStringList actions = control->actionInterface()
            ? control->actionInterface()->actionNames()
            : QStringList();
        QCOMPARE(actions.contains(QAccessibleActionInterface::pressAction()), press);
    }

    // The message area holds the whole message, read-only; the status line names the subject.
    void messageAreaHoldsTheWholeMessage()
    {
        pick(w->outline(), "Pensamentos \\ Diversos");
        QAccessibleInterface* memo = iface(w->memo());
        QVERIFY(memo->state().readOnly);
        QAccessibleTextInterface* text = memo->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), message(2001));
        QCOMPARE(iface(w->panel("StatusLine"))->text(QAccessible::Name),
            QString("Pensamentos \\ Diversos"));
    }

    // A sub-subject's row is a tree item at level 2 of its open group.
    void subjectRowsCarryTheirState()
    {
        QTest::keyClick(w->outline(), Qt::Key_End); // Pensamentos
        QTest::keyClick(w->outline(), Qt::Key_Plus);
        QTest::keyClick(w->outline(), Qt::Key_Down); // Pensamentos \ Amizade
        QAccessibleInterface* tree = iface(w->outline());
        QAccessibleInterface* row = tree->focusChild();
        QVERIFY(row);
        QCOMPARE(row->role(), QAccessible::TreeItem);
        QCOMPARE(row->text(QAccessible::Name), QString("Amizade"));
        QVERIFY(row->state().selected && row->state().focused);
        QAccessibleInterface* group = tree->tableInterface()->cellAt(11, 0);
        QCOMPARE(group->text(QAccessible::Name), QString("Pensamentos"));
        QVERIFY(group->state().expandable && group->state().expanded);
        QCOMPARE(row->text(QAccessible::Description), QString("nível 2, em Pensamentos"));
        // The highlighted row has the focus only while the list has the keyboard.
        QTest::keyClick(w->outline(), Qt::Key_Tab);
        QVERIFY(row->state().selected && !row->state().focused);
    }

    // The list holds its visible rows and nothing else: its column header is hidden, so no
    // header cell either. Each row is one interface however it is reached, and stays the same
    // from one pick to the next, so that nothing new is made for a row already met.
    void subjectListHoldsItsRowsOnly()
    {
        Outline* outline = w->outline();
        QTest::keyClick(outline, Qt::Key_End); // Pensamentos
        QTest::keyClick(outline, Qt::Key_Plus);
        QAccessibleInterface* tree = iface(outline);
        QAccessibleTableInterface* table = tree->tableInterface();
        const int rows = int(outline->rows().size());
        QCOMPARE(tree->childCount(), rows);
        QCOMPARE(table->rowCount(), rows);
        QCOMPARE(table->columnCount(), 1);
        QCOMPARE(table->columnDescription(0), QString());
        for (int row = 0; row < rows; ++row) {
            QAccessibleInterface* cell = tree->child(row);
            QVERIFY(cell);
            QCOMPARE(cell->role(), QAccessible::TreeItem);
            QCOMPARE(cell->text(QAccessible::Name),
                outline->indexOf(outline->rows()[row]).data().toString());
            QCOMPARE(tree->indexOfChild(cell), row);
            QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
            QVERIFY(cell->tableCellInterface()->columnHeaderCells().isEmpty());
            QCOMPARE(table->cellAt(row, 0), cell);
            QCOMPARE(tree->child(row), cell);
        }
        QVERIFY(!tree->child(rows));

        QAccessibleInterface* picked = tree->focusChild();
        QCOMPARE(picked, tree->child(rows - 4)); // Pensamentos, above its three
        QTest::keyClick(outline, Qt::Key_Down);
        QTest::keyClick(outline, Qt::Key_Up);
        QCOMPARE(tree->focusChild(), picked);
        QCOMPARE(table->selectedCells(), QList<QAccessibleInterface*>({ picked }));
        const QPoint middle = picked->rect().center();
        QCOMPARE(tree->childAt(middle.x(), middle.y()), picked);
    }

    // A row asked for its place or state while the list waits to lay itself out (all groups just
    // opened or closed) makes the list lay out inside that call; the row lives on through it and
    // stays the row of its subject.
    void rowsOutliveTheLayoutTheyCause_data()
    {
        QTest::addColumn<bool>("expand");
        QTest::newRow("all opened") << true;
        QTest::newRow("all closed") << false;
    }
    void rowsOutliveTheLayoutTheyCause()
    {
        QFETCH(bool, expand);
        Outline* outline = w->outline();
        QAccessibleInterface* tree = iface(outline);
        QList<QAccessibleInterface*> rows;
        for (int row = 0; row < tree->childCount(); ++row)
            rows << tree->child(row);
        for (QAccessibleInterface* row : rows) {
            expand ? outline->expandAll() : outline->collapseAll();
            QVERIFY(!row->rect().isEmpty());
            expand ? outline->collapseAll() : outline->expandAll();
            QVERIFY(row->state().focusable);
        }
        outline->collapseAll();
        QCOMPARE(tree->childCount(), int(rows.size()));
        for (int row = 0; row < tree->childCount(); ++row)
            QCOMPARE(tree->child(row), rows[row]);
    }

    // Only a group opens: a subject without sub-subjects is neither expandable nor expanded,
    // whatever opened the groups around it.
    void leafRowsAreNeverExpanded_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("Expandir") << QStringList({ "Expandir" });
        QTest::newRow("Expandir, then - on Natal") << QStringList({ "Expandir", "-" });
        QTest::newRow("* on Pensamentos") << QStringList({ "*" });
    }
    void leafRowsAreNeverExpanded()
    {
        QFETCH(QStringList, changes);
        Outline* outline = w->outline();
        for (const QString& change : changes) {
            if (change == "Expandir") {
                w->form->Expandir1Click();
            } else if (change == "-") {
                outline->setSelectedItem(node_of(outline, "Natal"));
                QTest::keyClick(outline, Qt::Key_Minus);
            } else {
                QTest::keyClick(outline, Qt::Key_End);
                QTest::keyClick(outline, Qt::Key_Asterisk);
            }
        }
        // A row taking the focus again, so that every row tells its state.
        QTest::keyClick(outline, Qt::Key_Home);
        QAccessibleInterface* tree = iface(outline);
        const std::vector<int> shown = outline->rows();
        QCOMPARE(tree->childCount(), int(shown.size()));
        for (int row = 0; row < int(shown.size()); ++row) {
            const int node = shown[row];
            const bool group = outline->lines().nodes()[node].has_children();
            const QAccessible::State state = tree->child(row)->state();
            const QString subject = outline->indexOf(node).data().toString();
            QVERIFY2(bool(state.expandable) == group, qPrintable(subject));
            QVERIFY2(bool(state.expanded) == (group && outline->isOpen(node)), qPrintable(subject));
        }
    }

    // A group that opens or closes tells its new state, by whatever it changed. The highlighted
    // group also says it: Qt's bridge passes no change of the expanded state on to AT-SPI. A group
    // that closes around the highlight says nothing, as the highlight moves onto it and its row
    // then tells its state as the focus.
    void groupsTellTheirNewState_data()
    {
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<bool>("opened_before");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QStringList>("said");
        const QStringList opened { "expanded Natal" }, closed { "collapsed Natal" };
        const QStringList expandido { "expandido" }, recolhido { "recolhido" };
        QTest::newRow("Return opens") << "Natal" << false << "Return" << opened << expandido;
        QTest::newRow("Return closes") << "Natal" << true << "Return" << closed << recolhido;
        QTest::newRow("+ opens") << "Natal" << false << "+" << opened << expandido;
        QTest::newRow("- closes") << "Natal" << true << "-" << closed << recolhido;
        QTest::newRow("* opens") << "Natal" << false << "*" << opened << expandido;
        QTest::newRow("Right opens") << "Natal" << false << "Right" << opened << expandido;
        QTest::newRow("Left closes") << "Natal" << true << "Left" << closed << recolhido;
        QTest::newRow("a double click opens")
            << "Natal" << false << "double click" << opened << expandido;
        QTest::newRow("a double click closes")
            << "Natal" << true << "double click" << closed << recolhido;
        QTest::newRow("Expandir opens all")
            << "Amizade" << false << "Expandir"
            << QStringList({ "expanded Aniversário", "expanded Namoro", "expanded Natal",
                   "expanded Pensamentos" })
            << QStringList();
        QTest::newRow("Comprimir closes around the highlight")
            << "Natal \\ Geral" << true << "Comprimir" << closed << QStringList();
    }
    void groupsTellTheirNewState()
    {
        QFETCH(QString, highlighted);
        QFETCH(bool, opened_before);
        QFETCH(QString, change);
        QFETCH(QStringList, states);
        QFETCH(QStringList, said);
        Outline* outline = w->outline();
        if (opened_before)
            outline->expandItem(node_of(outline, "Natal"));
        outline->setSelectedItem(node_of(outline, highlighted));
        // Every row shown has been met, as a screen reader reading the list would.
        QAccessibleInterface* tree = iface(outline);
        for (int row = 0; row < tree->childCount(); ++row)
            QVERIFY(tree->child(row)->isValid());
        QVERIFY(outline->hasFocus());

        EventRecorder recorder;
        static const QHash<QString, Qt::Key> keys { { "Return", Qt::Key_Return },
            { "+", Qt::Key_Plus }, { "-", Qt::Key_Minus }, { "*", Qt::Key_Asterisk },
            { "Right", Qt::Key_Right }, { "Left", Qt::Key_Left } };
        if (change == "Expandir")
            w->form->Expandir1Click();
        else if (change == "Comprimir")
            w->form->Comprimir1Click();
        else if (change == "double click")
            double_click_row(outline, "Natal");
        else
            QTest::keyClick(outline, keys.value(change));
        QCOMPARE(EventRecorder::expansions(), states);
        QCOMPARE(EventRecorder::announced(), told(said));
    }

    // The group whose new state the notice has said leaves it out of its row, or Orca, reading
    // late the focus that the double click's first press sent, would say it again in its own
    // words; the next row to take the focus, itself again or another, shows it once more.
    void noticedStateIsLeftOutOfTheRow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("next");
        QTest::newRow("Return, then Down") << "Return"
                                           << "Down";
        QTest::newRow("a double click, then Down") << "double click"
                                                   << "Down";
        QTest::newRow("a double click, then Tab and back") << "double click"
                                                           << "Tab";
    }
    void noticedStateIsLeftOutOfTheRow()
    {
        QFETCH(QString, change);
        QFETCH(QString, next);
        Outline* outline = w->outline();
        outline->setSelectedItem(node_of(outline, "Natal"));
        QAccessibleInterface* row = iface(outline)->focusChild();
        QVERIFY(row && row->state().focused && row->state().expandable && !row->state().expanded);
        if (change == "Return")
            QTest::keyClick(outline, Qt::Key_Return);
        else
            double_click_row(outline, "Natal");
        QVERIFY(outline->isOpen(node_of(outline, "Natal")));
        QVERIFY(row->state().focused && !row->state().expandable && !row->state().expanded);
        if (next == "Down") {
            QTest::keyClick(outline, Qt::Key_Down);
        } else {
            QTest::keyClick(outline, Qt::Key_Tab);
            EventRecorder recorder;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QTRY_COMPARE(EventRecorder::lastFocus(), QString("Focus Natal"));
        }
        QVERIFY(row->state().expandable && row->state().expanded);
    }

    // When the list takes the focus, the highlighted row is told as the focus just after the list
    // itself, and nothing takes the focus after it: at start, back from the arrows, and back
    // from the menu or the help, which Qt tells no focus for.
    void listTakingTheFocusTellsItsRow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("at start") << "start";
        QTest::newRow("Shift+Tab from the arrows") << "Shift+Tab";
        QTest::newRow("the menu closed") << "menu";
        QTest::newRow("the help closed") << "help";
    }
    void listTakingTheFocusTellsItsRow()
    {
        QFETCH(QString, way);
        std::optional<EventRecorder> recorder;
        QString subject = "Amizade";
        if (way == "start") {
            w.reset();
            recorder.emplace();
            w = std::make_unique<Windows>();
        } else {
            pick(w->outline(), "Pensamentos \\ Diversos");
            subject = "Diversos";
            if (way == "Shift+Tab")
                QTest::keyClick(w->outline(), Qt::Key_Tab);
            recorder.emplace();
            if (way == "Shift+Tab") {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            } else {
                bool row_focused = false;
                ModalDriver driver(
                    way == "menu" ? ModalDriver::Menu : ModalDriver::Dialog, [&](QWidget* shown) {
                        row_focused = iface(w->outline())->focusChild()->state().focused;
                        QTest::keyClick(shown, Qt::Key_Escape);
                    });
                QTest::keyClick(w->outline(), way == "menu" ? Qt::Key_F10 : Qt::Key_F1,
                    way == "menu" ? Qt::ShiftModifier : Qt::NoModifier);
                QVERIFY(driver.seen());
                QVERIFY(!row_focused); // the menu or the help had the keyboard
                // What a window manager does when the help closes.
                w->form->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(w->form));
            }
        }
        QVERIFY(w->outline()->hasFocus());
        QTRY_COMPARE(EventRecorder::lastFocus(), "Focus " + subject);
        const QStringList& events = EventRecorder::events();
        QVERIFY(events.lastIndexOf("Focus Assuntos") < events.lastIndexOf("Focus " + subject));
    }

    // The menu's opening is told as the focus moving into it, once the menu has the keyboard, so
    // that the window's own activation does not follow it; while open, the menu is one of the
    // application's children, where a screen reader looks for the focus it was told of.
    void menuOpeningIsTold_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Shift+F10") << "Shift+F10";
        QTest::newRow("the Menu key") << "Menu";
        QTest::newRow("the Menu button's press action") << "press";
        QTest::newRow("a right click") << "right click";
    }
    void menuOpeningIsTold()
    {
        QFETCH(QString, way);
        QAccessibleInterface* application = iface(qApp);
        const int windows = application->childCount();
        EventRecorder recorder;
        int index = -1;
        int children_while_open = -1;
        bool told = false;
        ModalDriver driver(ModalDriver::Menu, [&](QWidget* shown) {
            QAccessibleInterface* menu = iface(shown);
            index = application->indexOfChild(menu);
            children_while_open = application->childCount();
            told = QTest::qWaitFor([] { return EventRecorder::lastFocus() == "Focus [menu]"; });
            QCOMPARE(application->child(index), menu);
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        if (way == "Shift+F10")
            QTest::keyClick(w->outline(), Qt::Key_F10, Qt::ShiftModifier);
        else if (way == "Menu")
            QTest::keyClick(w->outline(), Qt::Key_Menu);
        else if (way == "press")
            iface(w->button("Panel5"))
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
        else
            QTest::mouseClick(w->panel("StatusLine"), Qt::RightButton);
        QTRY_VERIFY(driver.seen());
        QVERIFY(told);
        QCOMPARE(index, windows);
        QCOMPARE(children_while_open, windows + 1);
        const QStringList& events = EventRecorder::events();
        const QStringList open = events.mid(0, events.indexOf("PopupMenuEnd "));
        QCOMPARE(open.count("Focus [menu]"), 1);
        QVERIFY(open.indexOf("Focus [menu]") > open.lastIndexOf("StateChanged Cartivo"));
        QTRY_COMPARE(application->childCount(), windows);
    }

    // A copy is told by its note alone, whether the message area has the focus or not: the
    // selection that shows what was copied is no news, and a screen reader told of it reads the
    // whole message again. The clipboard, and on X11 the selection, still get the message, and the
    // message area holds it selected.
    void copyIsToldByItsNoteAlone_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+C") << "Ctrl+C";
        QTest::newRow("Copiar clicked") << "click";
        QTest::newRow("Copiar's press action") << "press";
        QTest::newRow("the menu's Copiar") << "menu";
        QTest::newRow("Copiar clicked, the message area focused") << "focused";
        QTest::newRow("Copiar clicked twice") << "twice";
    }
    void copyIsToldByItsNoteAlone()
    {
        QFETCH(QString, way);
        pick(w->outline(), "Pensamentos \\ Diversos");
        Memo* memo = w->memo();
        if (way == "focused") {
            QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
            QVERIFY(memo->hasFocus());
        }
        EventRecorder recorder;
        PanelButton* copia = w->button("PanelCopia");
        if (way == "Ctrl+C") {
            QTest::keyClick(w->outline(), Qt::Key_C, Qt::ControlModifier);
        } else if (way == "press") {
            iface(copia)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else if (way == "menu") {
            QVERIFY(w->chooseFromMenuButton({ Qt::Key_C }));
        } else {
            QTest::mouseClick(copia, Qt::LeftButton);
            if (way == "twice")
                QTest::mouseClick(copia, Qt::LeftButton);
        }
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), message(2001));
        if (QGuiApplication::clipboard()->supportsSelection())
            QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), message(2001));
        QCOMPARE(memo->textCursor().selectedText(), message(2001));
        QCOMPARE(EventRecorder::textEvents(), QStringList());
        QCOMPARE(EventRecorder::announced(), QStringList(way == "twice" ? 2 : 1, copied));
    }

    // Each pick and each step is announced with the new message, a copy with a confirmation;
    // the focus stays where it was.
    void changesAwayFromTheFocusAreAnnounced()
    {
        EventRecorder recorder;
        QTest::keyClick(w->outline(), Qt::Key_Home);
        QTest::keyClick(w->outline(), Qt::Key_Down); // Aniversário, a group: nothing to say
        QTest::keyClick(w->outline(), Qt::Key_Up); // Amizade
        QTest::keyClick(w->outline(), Qt::Key_Tab);
        QWidget* arrow = QApplication::focusWidget();
        QTest::keyClick(arrow, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // at the end: nothing new
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(EventRecorder::announced(),
            QStringList({ told(message(1201)), told(message(1202)), told(message(1203)), copied }));
        QCOMPARE(QApplication::focusWidget(), w->spin()->button(SpinButton::Lower));
        QVERIFY(EventRecorder::events().contains("Focus Próxima mensagem"));
    }

    // The press action does what a click does, through the window's handlers.
    void pressActionsWorkAsClicks()
    {
        pick(w->outline(), "Dia das Mães");
        EventRecorder recorder;
        QAccessibleInterface* next = iface(w->spin()->button(SpinButton::Lower));
        next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(w->memo()->text(), message(702));
        QTest::qWait(3 * SpinButton::first_repeat_ms); // and no repeat follows
        QCOMPARE(w->memo()->text(), message(702));
        // Nor is the arrow's repeat timer left running.
        QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(next->object()).isEmpty());

        QAccessibleInterface* copy = iface(w->button("PanelCopia"));
        copy->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), message(702));
        QCOMPARE(color_name(w->button("PanelCopia")->color()), QString("clBtnFace"));
        QCOMPARE(EventRecorder::announced(), QStringList({ told(message(702)), copied }));

        bool menu_seen = false;
        ModalDriver driver(ModalDriver::Menu, [&](QWidget* shown) {
            menu_seen = shown->objectName() == "PopupMenu1";
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        iface(w->button("Panel5"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(driver.seen());
        QVERIFY(menu_seen);
    }

    // The help text can be read line by line.
    void helpTextIsReadLineByLine()
    {
        QAccessibleInterface* help = iface(component(w->dialog, "Memo1"));
        QAccessibleTextInterface* text = help->textInterface();
        QVERIFY(text);
        int start = 0, end = 0;
        QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end).trimmed(),
            QString("Para acessar as mensagens clique no assunto"));
        const QString all = text->text(0, text->characterCount());
        const int copiar = int(all.indexOf("COPIAR:"));
        QCOMPARE(text->textAtOffset(copiar, QAccessible::LineBoundary, &start, &end).trimmed(),
            QString("COPIAR:"));
    }
};

CARTIVO_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
