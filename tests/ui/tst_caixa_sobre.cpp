// SPDX-License-Identifier: MIT
#include "controls/bevel_panel.h"
#include "controls/bit_btn.h"
#include "controls/label.h"
#include "window_driver.h"

#include <QScrollBar>

class TestCaixaSobre : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    TCaixaSobre* dialog() const { return w->dialog; }

private slots:
    void init() { w = std::make_unique<Windows>(); }
    void cleanup() { w.reset(); }

    void createdHiddenWithAFixedDialogFrame()
    {
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(dialog()->objectName(), QString("CaixaSobre"));
        QCOMPARE(dialog()->size(), QSize(415, 237));
        QCOMPARE(dialog()->minimumSize(), dialog()->maximumSize());
        const Qt::WindowFlags flags = dialog()->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint)));
        QVERIFY(
            dialog()->screen()->geometry().center().x() - dialog()->geometry().center().x() <= 1);
    }

    void componentsHaveTheirBounds_data()
    {
        add_bounds_rows({
            { "Panel1", "CaixaSobre", { 4, 3, 406, 191 } },
            { "Notebook1", "Panel1", { 6, 8, 394, 177 } },
            { "Comments", "pag1", { 32, 26, 329, 16 } },
            { "Label1", "pag1", { 45, 128, 304, 25 } },
            { "Label5", "pag3", { 32, 8, 331, 16 } },
            { "Memo1", "pag3", { 0, 40, 394, 137 } },
            { "OKButton", "CaixaSobre", { 159, 199, 96, 33 } },
        });
    }
    void componentsHaveTheirBounds() { check_bounds(dialog()); }

    void pagesAndLabels()
    {
        auto* notebook = component<Notebook>(dialog(), "Notebook1");
        QCOMPARE(notebook->count(), 2);
        QCOMPARE(notebook->widget(0)->objectName(), QString("pag1"));
        QCOMPARE(notebook->widget(1)->objectName(), QString("pag3"));
        const auto* panel = component<BevelPanel>(dialog(), "Panel1");
        QCOMPARE(panel->bevelInner(), vcl::bvRaised);
        QCOMPARE(panel->bevelOuter(), vcl::bvLowered);

        const auto* title = component<Label>(dialog(), "Comments");
        QCOMPARE(title->text(), QString("CARTIVO - 1.0"));
        QVERIFY(!component<Label>(dialog(), "Label1")->text().isEmpty());
        const auto* heading = component<Label>(dialog(), "Label5");
        QCOMPARE(heading->text(), QString("Conteúdo da Ajuda do Cartivo"));
        QCOMPARE(heading->palette().color(QPalette::Window), QColor(255, 255, 128));
        QVERIFY(heading->autoFillBackground());
        for (const char* name : { "Comments", "Label1", "Label5" }) {
            const auto* label = component<Label>(dialog(), name);
            QVERIFY(label->wordWrap());
            QVERIFY(label->alignment() & Qt::AlignHCenter);
            QCOMPARE(label->font().pixelSize(), 13);
            QVERIFY(label->font().bold());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 0));
            QCOMPARE(label->autoFillBackground(), QByteArray(name) == "Label5");
        }

        auto* ok = component<BitBtn>(dialog(), "OKButton");
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(ok->isDefault());
        QVERIFY(!ok->icon().isNull());
        QCOMPARE(ok->font().pixelSize(), 15);
    }

    void helpTextLineByLine()
    {
        const QStringList expected = {
            "Para acessar as mensagens clique no assunto ",
            "desejado.   Com as setas de movimentação ",
            "( para esquerda = anterior / para direita = próxima  ) ",
            "você avança entre as mensagens.",
            "",
            "* * * * *",
            "",
            "( Botões )",
            "",
            "COPIAR:",
            "  Copia a mensagem para a Área de Transferência do ",
            "Windows.",
            "",
            "MENU:",
            "  Acessa o Menu Suspenso  (pode ser acessado ",
            "também através do botão direito do mouse).",
            "",
            "FECHAR:",
            "  Sai do Cartivo.",
            "",
            "* * * * *",
            "",
            "Opções do MENU:",
            "",
            "< Expandir >",
            " Expande a relação de assuntos.",
            "",
            "< Comprimir > ",
            " Comprime a relação de assuntos.",
            "",
            "< Copiar - Ctrl C >",
            "  Copia a mensagem para a Área de Transferência do ",
            "Windows.",
            "",
            "< Minimizar - Ctrl M > ",
            " Minimiza o aplicativo.",
            "",
            "< Fechar >",
            " Sai do Cartivo.",
            "",
            "< Ajuda >",
            " - Conteúdo (F1) -",
            "     Informações sobre como utilizar o ",
            "Cartivo.",
            " - Sobre o Cartivo -",
            "     Informações sobre o produto.",
        };
        const auto* memo = component<Memo>(dialog(), "Memo1");
        QCOMPARE(memo->lines(), expected);
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->focusPolicy(), Qt::StrongFocus); // reachable from the keyboard
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->textAlignment(), Qt::AlignHCenter);
        QCOMPARE(memo->palette().color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(memo->palette().color(QPalette::Text), QColor(0, 128, 0));
        QCOMPARE(memo->font().pixelSize(), 13);
    }

    // The close box, Enter and OK each close it; the next showing is the same object again.
    void closesAndIsReused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "OK";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("close box") << "close box";
    }
    void closesAndIsReused()
    {
        QFETCH(QString, how);
        for (int showing = 0; showing < 2; ++showing) {
            QWidget* seen = nullptr;
            ModalDriver driver(ModalDriver::Dialog, [&](QWidget* shown) {
                seen = shown;
                if (how == "OK")
                    QTest::mouseClick(component(shown, "OKButton"), Qt::LeftButton);
                else if (how == "Enter") {
                    QTRY_VERIFY(shown->isAncestorOf(QApplication::focusWidget()));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                } else
                    shown->close();
                QVERIFY(!shown->isVisible());
            });
            w->form->Conteudo1Click();
            QVERIFY(driver.seen());
            QCOMPARE(seen, dialog());
            QVERIFY(!dialog()->isVisible());
        }
    }

    // OK has the first focus; Tab reaches the help text, which the keys scroll and walk line by
    // line, and Tab leaves it for OK again, where Enter closes.
    void helpTextIsReachedAndScrolledFromTheKeyboard()
    {
        QWidget* focus_first = nullptr;
        int top_before = -1, top_after = -1, line_after_down = -1;
        QWidget* focus_after_tabs = nullptr;
        ModalDriver driver(ModalDriver::Dialog, [&](QWidget* shown) {
            auto* memo = component<Memo>(shown, "Memo1");
            // The focus comes with the activation, which a slow machine delivers late.
            QTRY_VERIFY(shown->isAncestorOf(QApplication::focusWidget()));
            focus_first = QApplication::focusWidget();
            QTest::keyClick(focus_first, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), memo);
            top_before = memo->verticalScrollBar()->value();
            QTest::keyClick(memo, Qt::Key_Down);
            line_after_down = memo->textCursor().blockNumber();
            QTest::keyClick(memo, Qt::Key_PageDown);
            top_after = memo->verticalScrollBar()->value();
            QTest::keyClick(memo, Qt::Key_Tab);
            focus_after_tabs = QApplication::focusWidget();
            QTest::keyClick(focus_after_tabs, Qt::Key_Return);
        });
        w->form->Conteudo1Click();
        QVERIFY(driver.seen());
        QCOMPARE(focus_first, component(dialog(), "OKButton"));
        QCOMPARE(line_after_down, 1);
        QVERIFY2(top_after > top_before, qPrintable(QString::number(top_after)));
        QCOMPARE(focus_after_tabs, component(dialog(), "OKButton"));
        QVERIFY(!dialog()->isVisible());
    }
};

CARTIVO_TEST_MAIN(TestCaixaSobre)
#include "tst_caixa_sobre.moc"
