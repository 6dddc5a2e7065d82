#include "UserMessageCell.h"

#include "CommonMethod.h"
#include "DeviceProfile.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <cmath>

UserMessageCell::UserMessageCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    m_title = new Label;
    m_title->setFont(ui::systemFont(16));
    m_title->setTextColor(Qt::black);
    ui::setBackgroundColor(m_title, Qt::transparent);
    ui::setTag(m_title, kTitleTag);
    ui::addSubview(contentView(), m_title);

    m_field = new TextField;
    m_field->setFont(ui::systemFont(15));
    m_field->setClearButtonEnabled(true);
    // Clear, so the row's separator runs under it.
    QPalette clear = m_field->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(clear);
    ui::setTag(m_field, kFieldTag);
    m_field->installEventFilter(this);
    // The field always takes the return key; the delegate hears of it.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (UserMessageDelegate *d = m_delegate.get(); d && m_field)
            d->nextResponder(ui::tag(m_field));
    });
    ui::addSubview(contentView(), m_field);
}

UserMessageCell::~UserMessageCell() = default;

void UserMessageCell::setCellTitle(const QString &title, const QString &placeStr, bool hasTextFiled)
{
    // Whole points: a label a fraction narrower than its text would cut it short.
    m_titleWidth = std::ceil(CommonMethod::sizeWithText(title, ui::systemFont(16)).width());
    m_title->setText(title);
    if (hasTextFiled && m_field)
        m_field->setPlaceholderText(placeStr);
    else if (!hasTextFiled && m_field) {
        ui::removeFromSuperview(m_field);
        m_field = nullptr;
    }
    layoutRow();
}

void UserMessageCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutRow();
}

void UserMessageCell::layoutRow()
{
    const qreal h = height();
    ui::setFrame(m_title, QRectF(20, 0, m_titleWidth, h));
    if (m_field)
        ui::setFrame(m_field, QRectF(m_titleWidth + 43, 0, DeviceProfile::current().width * 2.0 / 3.0, h));
}

bool UserMessageCell::eventFilter(QObject *watched, QEvent *event)
{
    // A field with a pattern reports no return key while its text is not a whole match yet;
    // the form still moves on (or ends editing) as with any other field.
    if (watched == m_field && event->type() == QEvent::KeyPress && !m_field->hasAcceptableInput()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (UserMessageDelegate *d = m_delegate.get())
                d->nextResponder(ui::tag(m_field));
            return true;
        }
    }
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (UserMessageDelegate *d = m_delegate.get()) {
            // A form may tag its fields by row; the row is the tag less 100.
            const int row = ui::tag(m_field) - 100;
            if (event->type() == QEvent::FocusIn)
                d->userCellUp(row);
            else
                d->userCellDown(row);
        }
    }
    return TableViewCell::eventFilter(watched, event);
}
