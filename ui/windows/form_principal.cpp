// SPDX-License-Identifier: MIT
#include "windows/form_principal.h"

#include "accessibility/announcer.h"
#include "accessibility/menu_opening.h"
#include "accessibility/unheard_selection.h"
#include "controls/note.h"
#include "platform/dialog_frame.h"
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include "platform/window_manager.h"
#endif
#include "ui_form_principal.h"
#include "windows/application.h"
#include "windows/caixa_sobre.h"
#include "windows/popup_menu.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>

// The "Menu" button's menu opens this far below the top of Panel1, the message area's panel.
constexpr int menu_below_panel1 = 17;

TFormPrincipal::TFormPrincipal(cartivo::MessageBrowser::Loader loader)
    : ui(std::make_unique<Ui::TFormPrincipal>())
    , browser_(std::move(loader))
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ui->setupUi(this);
    announcer_ = new Announcer(this);
    setFixedSize(size()); // as its description gives it
    ui->Outline1->setLines(cartivo::SubjectTree());
    ui->Outline1->setFocus();
    attach_popup_menu(this, ui->PopupMenu1, { ui->Memo1 });
    tell_menu_opening(ui->PopupMenu1);

    using T = TFormPrincipal;
    connect_handler(ui->Outline1, &Outline::click, this, &T::Outline1Click);
    connect_handler(ui->SpinButton1, &SpinButton::upClick, this, &T::SpinButton1UpClick);
    connect_handler(ui->SpinButton1, &SpinButton::downClick, this, &T::SpinButton1DownClick);
    connect_handler(ui->PanelCopia, &PanelButton::mouseDown, this, &T::PanelCopiaMouseDown);
    connect_handler(ui->PanelCopia, &PanelButton::mouseUp, this, &T::PanelCopiaMouseUp);
    connect_handler(ui->PanelCopia, &PanelButton::clicked, this, &T::PanelCopiaClick);
    connect_handler(ui->Panel5, &PanelButton::mouseDown, this, &T::Panel5MouseDown);
    connect_handler(ui->Panel2, &PanelButton::clicked, this, &T::Panel2Click);
    connect_handler(ui->Expandir1, &QAction::triggered, this, &T::Expandir1Click);
    connect_handler(ui->Comprimir1, &QAction::triggered, this, &T::Comprimir1Click);
    connect_handler(ui->Copiar1, &QAction::triggered, this, &T::Copiar1Click);
    connect_handler(ui->Minimizar1, &QAction::triggered, this, &T::Minimizar1Click);
    connect_handler(ui->Fechar1, &QAction::triggered, this, &T::Fechar1Click);
    connect_handler(ui->Conteudo1, &QAction::triggered, this, &T::Conteudo1Click);
    connect_handler(ui->SobreoCartivo1, &QAction::triggered, this, &T::SobreoCartivo1Click);
    // Keyboard users open the menu where the "Menu" button opens it.
    for (const QKeySequence& keys :
        { QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10) })
        connect_handler(
            new QShortcut(keys, this), &QShortcut::activated, this, &T::Panel5MouseDown);

    keep_in_dialog_frame(this);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    keep_minimise_allowed(this); // for "Minimizar", though the frame shows no minimise button
    keep_keyboard_without_window_manager(this);
#endif
    guarded([this] { FormCreate(); });
}

TFormPrincipal::~TFormPrincipal() = default;

// The application's exception event goes to tratar_erro; a window made later takes it over.
void TFormPrincipal::FormCreate()
{
    if (auto* app = qobject_cast<Application*>(QCoreApplication::instance())) {
        disconnect(app, &Application::exception, nullptr, nullptr);
        connect(app, &Application::exception, this, &TFormPrincipal::tratar_erro);
    }
    cor_copia = ui->PanelCopia->color();
    cor_fonte_copia = ui->PanelCopia->fontColor();
}

// Shown from a queued call so that it never runs inside the handler that failed, and only
// once at a time.
void TFormPrincipal::tratar_erro()
{
    if (std::exchange(showing_error_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), "erro",
            QMessageBox::Ok, this);
        box.exec();
        showing_error_ = false;
    });
}

void TFormPrincipal::show_text(const std::string& windows_1252)
{
    const QString text = from_ansi(windows_1252);
    ui->Memo1->replaceText(text);
    if (!text.isEmpty())
        announcer_->announce(text);
}

void TFormPrincipal::Outline1Click()
{
    const std::string path = ui->Outline1->selectedFullPath();
    ui->StatusLine->setCaption(" " + from_ansi(path));
    show_text(browser_.pick(path));
}

void TFormPrincipal::SpinButton1UpClick()
{
    if (const auto text = browser_.previous())
        show_text(*text);
}

void TFormPrincipal::SpinButton1DownClick()
{
    if (const auto text = browser_.next())
        show_text(*text);
}

void TFormPrincipal::PanelCopiaMouseDown()
{
    ui->PanelCopia->setColor(vcl::clHighlight);
    ui->PanelCopia->setFontColor(vcl::clHighlightText);
}

void TFormPrincipal::PanelCopiaMouseUp()
{
    ui->PanelCopia->setColor(cor_copia);
    ui->PanelCopia->setFontColor(cor_fonte_copia);
}

void TFormPrincipal::PanelCopiaClick()
{
    select_all_unheard(*ui->Memo1);
    ui->Memo1->copyToClipboard();
    if (!ui->Memo1->text().isEmpty())
        copy_note().showAt(copy_note_corner(), "Mensagem copiada");
}

// In the empty band below the message and the arrows, two pixels above the bottom bar and
// clear of the subject list, so that it hides nothing that is read or clicked.
QPoint TFormPrincipal::copy_note_corner() const
{
    return { ui->Outline1->mapTo(this, QPoint()).x() - 3, ui->Panel3->y() - 3 };
}

// Made for the first copy, not with the window.
Note& TFormPrincipal::copy_note()
{
    if (!copy_note_) {
        copy_note_ = new Note(this);
        copy_note_->setFont(ui->StatusLine->font());
    }
    return *copy_note_;
}

void TFormPrincipal::Panel5MouseDown()
{
    // A press queued behind "Fechar" opens nothing: a menu shown now would keep the program
    // from ending.
    if (!isVisible())
        return;
    ui->Panel5->setColor(vcl::clHighlight);
    ui->Panel5->setFontColor(vcl::clHighlightText);
    // The bottom bar starts at the window's left edge, so the button's left inside it is also
    // a client x.
    const QPoint corner(ui->Panel5->x(), ui->Panel1->y() + menu_below_panel1);
    // Qt runs a chosen command before exec() returns, but just after the menu begins to hide:
    // restoring the button there lets the command find it restored, as the old menus did.
    connect(ui->PopupMenu1, &QMenu::aboutToHide, this, &TFormPrincipal::restore_menu_button,
        Qt::SingleShotConnection);
    ui->PopupMenu1->exec(menu_point(mapToGlobal(corner)));
    restore_menu_button();
}

void TFormPrincipal::restore_menu_button()
{
    ui->Panel5->setColor(vcl::clBtnFace);
    ui->Panel5->setFontColor(vcl::clBlack);
}

void TFormPrincipal::Panel2Click()
{
    close();
}

void TFormPrincipal::Expandir1Click()
{
    ui->Outline1->fullExpand();
}

void TFormPrincipal::Comprimir1Click()
{
    ui->Outline1->fullCollapse();
}

void TFormPrincipal::Copiar1Click()
{
    PanelCopiaClick();
}

// A Copy key that no control took and the shortcut did not match (sent to the window while
// another is the active one, or Ctrl+Insert) copies the message too.
void TFormPrincipal::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        guarded([this] { Copiar1Click(); });
    else
        QWidget::keyPressEvent(event);
}

void TFormPrincipal::Minimizar1Click()
{
    showMinimized();
}

void TFormPrincipal::Fechar1Click()
{
    close();
}

TCaixaSobre& TFormPrincipal::caixaSobre()
{
    if (!CaixaSobre)
        CaixaSobre = new TCaixaSobre(this);
    return *CaixaSobre;
}

void TFormPrincipal::Conteudo1Click()
{
    caixaSobre().showPage("Conteúdo da Ajuda", "pag3");
}

void TFormPrincipal::SobreoCartivo1Click()
{
    caixaSobre().showPage("Sobre o Cartivo", "pag1");
}
