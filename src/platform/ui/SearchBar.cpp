/*
 * A TextField that paints a bar tint with a white rounded field behind its text and an optional
 * border over it, and that asks its delegate before each user edit. Key presses and input-method
 * commits are turned into a replaced range plus new text and handed to askToChange before
 * TextField sees them; a refusal swallows the event. Focus entry, the user's edits and Return are
 * passed on to the delegate.
 */
#include "SearchBar.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>

namespace {
constexpr int kFieldInset = 6; // the white field inside the bar's tinted edge
}

SearchBar::SearchBar(QWidget *parent)
    : TextField(parent)
    , m_tint(ui::theme().tintColor)
{
    // Editing starts with a touch or from code, never because the window came up.
    setFocusPolicy(Qt::ClickFocus);
    // A transparent base leaves the painted bar and field showing behind the text.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    // Sets the text margins for the first time.
    setRightInset(0);
    // The user's edits only: setText from code emits textChanged but not textEdited.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (SearchBarDelegate *d = m_delegate.get())
            d->searchBarTextDidChange(this, text);
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (SearchBarDelegate *d = m_delegate.get())
            d->searchBarSearchButtonClicked(this);
    });
}

SearchBar::SearchBar(const QRectF &frame, QWidget *parent)
    : SearchBar(parent)
{
    ui::setFrame(this, frame);
}

void SearchBar::setTintColor(const QColor &color)
{
    m_tint = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, color);
    setPalette(pal);
    update();
}

void SearchBar::setBarTintColor(const QColor &color)
{
    m_barTint = color;
    update();
}

void SearchBar::setRightInset(int points)
{
    m_rightInset = points;
    // Example with a right inset of 0: margins 12, 6, 6, 6, so the text starts 6 points inside the
    // field's left edge.
    setTextMargins(kFieldInset + 6, kFieldInset, kFieldInset + points, kFieldInset);
}

void SearchBar::beginEditing()
{
    // Activating the window first lets the focus land when another window is active.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void SearchBar::endEditing()
{
    clearFocus();
}

void SearchBar::paintEvent(QPaintEvent *event)
{
    {
        QPainter p(this);
        p.fillRect(rect(), m_barTint);
        const QRectF field =
            QRectF(rect()).adjusted(kFieldInset, kFieldInset, -kFieldInset - m_rightInset, -kFieldInset);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(field, 5, 5);
    }
    TextField::paintEvent(event);
    QPainter p(this);
    if (m_layer.borderWidth > 0) {
        // Inset by half the pen width so the whole stroke stays inside the bar.
        const qreal h = m_layer.borderWidth / 2;
        p.setPen(QPen(m_layer.borderColor, m_layer.borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(h, h, -h, -h));
    }
}

void SearchBar::focusInEvent(QFocusEvent *event)
{
    TextField::focusInEvent(event);
    if (SearchBarDelegate *d = m_delegate.get())
        d->searchBarTextDidBeginEditing(this);
}

bool SearchBar::askToChange(int location, int length, const QString &replacement)
{
    SearchBarDelegate *d = m_delegate.get();
    // With no delegate every change goes through.
    return !d || d->searchBarShouldChangeTextInRange(this, location, length, replacement);
}

void SearchBar::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        TextField::keyPressEvent(event);
        return;
    }
    const bool selected = hasSelectedText();
    // A change replaces the selection, or is inserted at the cursor when nothing is selected.
    const int start = selected ? selectionStart() : cursorPosition();
    const int selectedLength = selected ? int(selectedText().size()) : 0;
    bool changes = false;
    int location = start, length = selectedLength;
    QString replacement;
    if (event->key() == Qt::Key_Backspace) {
        // Backspace at the start with nothing selected changes nothing and is not asked; cursor 3
        // asks for location 2, length 1.
        changes = selected || start > 0;
        if (!selected) {
            location = start - 1;
            length = 1;
        }
    } else if (event->key() == Qt::Key_Delete) {
        // Delete at the end with nothing selected is likewise not asked.
        changes = selected || start < text().size();
        if (!selected)
            length = 1;
    } else if (event->matches(QKeySequence::Paste)) {
        changes = true;
        replacement = QGuiApplication::clipboard()->text();
    } else if (event->matches(QKeySequence::Cut)) {
        // A cut with no selection changes nothing.
        changes = selected;
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        changes = true;
        replacement = event->text();
    }
    // Keys that change nothing, such as arrows, pass without asking.
    if (changes && !askToChange(location, length, replacement)) {
        event->accept();
        return;
    }
    TextField::keyPressEvent(event);
}

void SearchBar::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() != 0) {
        const bool selected = hasSelectedText();
        // The replacement start is relative to the cursor; events that only carry preedit text are
        // not asked.
        const int location = (selected ? selectionStart() : cursorPosition()) + event->replacementStart();
        const int length = selected ? int(selectedText().size()) : event->replacementLength();
        if (!askToChange(location, length, event->commitString())) {
            event->accept();
            return;
        }
    }
    TextField::inputMethodEvent(event);
}
