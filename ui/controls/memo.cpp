// SPDX-License-Identifier: MIT
#include "controls/memo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocumentFragment>

Memo::Memo(QWidget* parent)
    : QTextEdit(parent)
    , colors_(new SchemeColors(this, [this](QPalette& pal) { makeColors(pal); }))
{
    setReadOnly(true);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    document()->setDocumentMargin(2);
    colors_->apply();
}

void Memo::setColor(vcl::Color color)
{
    color_ = color;
    colors_->apply();
}

void Memo::setFontColor(vcl::Color color)
{
    font_color_ = color;
    colors_->apply();
}

void Memo::setTextAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    replaceText(toPlainText());
}

QStringList Memo::lines() const
{
    QStringList result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        result << block.text();
    return result;
}

void Memo::setLines(const QStringList& lines)
{
    replaceText(lines.join('\n'));
}

void Memo::replaceText(const QString& text)
{
    // One edit block, so that the text is laid out once, with its alignment.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    setPlainText(text);
    // Plain text replaces the blocks, so their alignment is set again.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment_);
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
    setTextCursor(QTextCursor(document()));
}

void Memo::copyToClipboard()
{
    const QString selected = textCursor().selection().toPlainText();
    if (selected.isEmpty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(selected);
    // On X11 what is shown selected is also what a middle click pastes.
    if (clipboard->supportsSelection())
        clipboard->setText(selected, QClipboard::Selection);
}

// Qt's text area would start a drag from a press on the selection, and the drag takes the release
// that ends the press (Qt 6.4 and 6.8). So the press first puts the cursor where it lands, as
// outside the selection.
void Memo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)
        && textCursor().hasSelection())
        setTextCursor(cursorForPosition(event->position().toPoint()));
    QTextEdit::mousePressEvent(event);
}

void Memo::makeColors(QPalette& pal) const
{
    const QColor face = vcl::resolve(color_, pal);
    const QColor text = ink(font_color_, face, pal, QPalette::Text);
    pal.setColor(QPalette::Base, face);
    pal.setColor(QPalette::Text, text);
    // Out of focus the selection looks like plain text, as the old edit controls showed it.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, face);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
}
