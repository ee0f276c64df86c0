#include "form_principal.h"

#include "caixa_sobre.h"
#include "picture.h"
#include "placement.h"
#include "ui_form_principal.h"
#include "vcl.h"

#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

TFormPrincipal::TFormPrincipal(cartivo::MessageBrowser::Loader loader)
    : ui(std::make_unique<Ui::TFormPrincipal>())
    , browser_(std::move(loader))
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ui->setupUi(this);
    setFixedSize(586, 309);
    vcl::align_children(this, rect());
    ui->Outline1->setLines(cartivo::SubjectTree());
    ui->Outline1->setFocus();
    vcl::attach_popup_menu(this, ui->PopupMenu1, { ui->Memo1 });
    // Keyboard users open the menu where the "Menu" button opens it.
    for (const QKeySequence& keys :
        { QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10) })
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
            [this] { Panel5MouseDown(Qt::NoButton); });
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(centred_top_left(frameSize(), screen->availableGeometry()));
    FormCreate();
}

TFormPrincipal::~TFormPrincipal()
{
    vcl::remove_exception_handler(this);
}

void TFormPrincipal::FormCreate()
{
    vcl::set_exception_handler(this, [this] { tratar_erro(); });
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
    ui->Memo1->setText(vcl::from_ansi(windows_1252));
}

void TFormPrincipal::Outline1Click()
{
    vcl::guarded([this] {
        const std::string path = ui->Outline1->selectedFullPath();
        ui->StatusLine->setCaption(" " + vcl::from_ansi(path));
        show_text(browser_.pick(path));
    });
}

void TFormPrincipal::SpinButton1UpClick()
{
    vcl::guarded([this] {
        if (const auto text = browser_.previous())
            show_text(*text);
    });
}

void TFormPrincipal::SpinButton1DownClick()
{
    vcl::guarded([this] {
        if (const auto text = browser_.next())
            show_text(*text);
    });
}

void TFormPrincipal::PanelCopiaMouseDown(Qt::MouseButton)
{
    ui->PanelCopia->setColor("clHighlight");
    ui->PanelCopia->setFontColor("clHighlightText");
}

void TFormPrincipal::PanelCopiaMouseUp(Qt::MouseButton)
{
    ui->PanelCopia->setColor(cor_copia);
    ui->PanelCopia->setFontColor(cor_fonte_copia);
}

void TFormPrincipal::PanelCopiaClick()
{
    vcl::guarded([this] {
        ui->Memo1->selectAll();
        ui->Memo1->copyToClipboard();
    });
}

void TFormPrincipal::Panel5MouseDown(Qt::MouseButton)
{
    ui->Panel5->setColor("clHighlight");
    ui->Panel5->setFontColor("clHighlightText");
    // The bottom bar starts at the window's left edge, so the button's left inside it is also
    // a client x.
    const QPoint corner(ui->Panel5->x(), ui->Panel1->y() + 17);
    ui->PopupMenu1->exec(mapToGlobal(corner));
    ui->Panel5->setColor("clBtnFace");
    ui->Panel5->setFontColor("clBlack");
}

void TFormPrincipal::Panel2Click()
{
    close();
}

void TFormPrincipal::Expandir1Click()
{
    vcl::guarded([this] { ui->Outline1->fullExpand(); });
}

void TFormPrincipal::Comprimir1Click()
{
    vcl::guarded([this] { ui->Outline1->fullCollapse(); });
}

void TFormPrincipal::Copiar1Click()
{
    PanelCopiaClick();
}

void TFormPrincipal::Minimizar1Click()
{
    showMinimized();
}

void TFormPrincipal::Fechar1Click()
{
    close();
}

void TFormPrincipal::Conteudo1Click()
{
    if (CaixaSobre)
        CaixaSobre->showPage("Conteúdo da Ajuda", "pag3");
}

void TFormPrincipal::SobreoCartivo1Click()
{
    if (CaixaSobre)
        CaixaSobre->showPage("Sobre o Cartivo", "pag1");
}
