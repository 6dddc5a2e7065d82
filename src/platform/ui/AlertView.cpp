/*
 * Builds modal alert and action-sheet overlays out of View, Label, Button and TextField widgets.
 * Each overlay is built hidden, shown by parenting it to a window and covering the window's whole
 * rect, and dismissed by removing it from its superview. While shown it sits in a process-wide
 * list of QPointers, which visibleAlerts and visibleSheets filter. A press goes through
 * pressButtonAtIndex, which ignores it unless the overlay is showing, dismisses first, then passes
 * the button index to the delegate and to onButton. AlertView lays out its centred box again when
 * fields change, on show and on resize; ActionSheet lays its buttons out in a 320-wide frame and
 * stretches them to the host when shown.
 */
#include "AlertView.h"

#include "Animation.h"
#include "Controls.h"
#include "ProcessEnd.h"
#include "UiLog.h"
#include "Window.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Holds QPointers, so an alert deleted while listed shows up as null and is skipped or pruned
// rather than left dangling.
std::vector<QPointer<AlertView>> &shownAlerts()
{
    static Immortal<std::vector<QPointer<AlertView>>> list;
    return *list;
}

std::vector<QPointer<ActionSheet>> &shownSheets()
{
    static Immortal<std::vector<QPointer<ActionSheet>>> list;
    return *list;
}

const QColor kBlue(0, 122, 255);
constexpr int kAlertWidth = 270;
constexpr int kButtonHeight = 44;
constexpr int kFieldHeight = 30;

} // namespace

// ---------------------------------------------------------------- AlertView

AlertView::AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
                     const QString &cancelButtonTitle, const QStringList &otherButtonTitles)
    : m_title(title)
    , m_message(message)
{
    // A cancel title, when given, takes index 0, so button indices run cancel first, then the
    // others in order.
    m_delegate.set(delegate);
    if (!cancelButtonTitle.isEmpty()) {
        m_hasCancel = true;
        m_buttonTitles << cancelButtonTitle;
    }
    m_buttonTitles << otherButtonTitles;
    m_box = new View(this);
    ui::setBackgroundColor(m_box, QColor(248, 248, 248));
    m_box->layer().cornerRadius = 8;
    m_titleLabel = new Label(m_box);
    m_titleLabel->setFont(ui::systemFont(17, true));
    m_titleLabel->setTextAlignment(Qt::AlignHCenter);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setText(title);
    m_messageLabel = new Label(m_box);
    m_messageLabel->setFont(ui::systemFont(13));
    m_messageLabel->setTextAlignment(Qt::AlignHCenter);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setText(message);
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        auto *b = new Button(m_box);
        b->setTitle(m_buttonTitles[i]);
        b->setTitleColor(kBlue);
        // Only the cancel button is bold.
        b->setFont(ui::systemFont(17, i == 0 && m_hasCancel));
        // The index is captured per button, so each click reports its position in m_buttonTitles.
        connect(b, &Button::clicked, this, [this, i] { pressButtonAtIndex(i); });
        m_buttons.push_back(b);
    }
    // Stays hidden until show() gives it a parent window.
    hide();
}

AlertView::~AlertView() = default;

void AlertView::setAlertViewStyle(Style style)
{
    // Changing the style replaces every existing field, including fields added through
    // addTextField.
    for (TextField *f : m_fields)
        delete f;
    m_fields.clear();
    switch (style) {
    case Style::Default:
        break;
    case Style::SecureTextInput:
        addTextField({}, true);
        break;
    case Style::PlainTextInput:
        addTextField({}, false);
        break;
    case Style::LoginAndPasswordInput:
        addTextField(QStringLiteral("Login"), false);
        addTextField(QStringLiteral("Password"), true);
        break;
    }
    layoutBox();
}

TextField *AlertView::addTextField(const QString &placeholder, bool secure)
{
    auto *field = new TextField(m_box);
    field->setPlaceholderText(placeholder);
    field->setSecureTextEntry(secure);
    field->setBorderVisible(true);
    m_fields.push_back(field);
    layoutBox();
    return field;
}

TextField *AlertView::textFieldAtIndex(int index) const
{
    return index >= 0 && index < numberOfTextFields() ? m_fields[size_t(index)] : nullptr;
}

Button *AlertView::buttonAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? m_buttons[size_t(index)] : nullptr;
}

bool AlertView::show()
{
    // Without a key window nothing is shown and the caller gets false.
    Window *win = Application::shared().keyWindow();
    if (!win) {
        qCWarning(lcUi) << "no key window for the alert" << m_title;
        return false;
    }
    setParent(win);
    setGeometry(win->rect());
    QWidget::show();
    raise();
    m_showing = true;
    shownAlerts().emplace_back(this);
    layoutBox();
    // The first field takes keyboard focus, so typing can start at once.
    if (!m_fields.empty())
        m_fields.front()->setFocus();
    return true;
}

void AlertView::pressButtonAtIndex(int index)
{
    // After dismiss, m_showing is false, so a second click on the same alert is ignored.
    if (!m_showing || index < 0 || index >= numberOfButtons())
        return;
    // Off screen before anyone hears of it, so a delegate may show the next alert at once.
    dismiss();
    if (auto *d = m_delegate.get())
        d->alertViewClickedButtonAtIndex(this, index);
    if (onButton)
        onButton(index);
}

void AlertView::dismiss()
{
    if (!m_showing)
        return;
    m_showing = false;
    // Also drops entries whose alert has been deleted.
    std::erase_if(shownAlerts(), [this](const QPointer<AlertView> &a) { return !a || a == this; });
    ui::removeFromSuperview(this);
}

std::vector<AlertView *> AlertView::visibleAlerts()
{
    std::vector<AlertView *> list;
    for (const auto &a : shownAlerts()) {
        if (a && a->m_showing)
            list.push_back(a);
    }
    return list;
}

void AlertView::layoutBox()
{
    if (!m_box)
        return;
    // Example: a 22-pixel title and a 16-pixel message move y through 20, 46 and 62, then to 74
    // after the gap. One field at 74 brings y to 110, the gap makes 116, and two buttons from 116
    // end at 160, so the box is 270 by 160 and centred.
    const int inner = kAlertWidth - 32;
    int y = 20;
    if (!m_title.isEmpty()) {
        const int h = int(m_titleLabel->sizeThatFits(QSizeF(inner, 0)).height());
        m_titleLabel->setGeometry(16, y, inner, h);
        y += h + 4;
    }
    if (!m_message.isEmpty()) {
        const int h = int(m_messageLabel->sizeThatFits(QSizeF(inner, 0)).height());
        m_messageLabel->setGeometry(16, y, inner, h);
        y += h;
    }
    y += 12;
    for (TextField *f : m_fields) {
        f->setGeometry(16, y, inner, kFieldHeight);
        y += kFieldHeight + 6;
    }
    y += 6;
    const int n = numberOfButtons();
    // Exactly two buttons sit side by side, with index 0 (the cancel, when there is one) on the
    // left.
    if (n == 2) {
        m_buttons[0]->setGeometry(0, y, kAlertWidth / 2, kButtonHeight);
        m_buttons[1]->setGeometry(kAlertWidth / 2, y, kAlertWidth / 2, kButtonHeight);
        y += kButtonHeight;
    } else {
        // The cancel button goes last when the buttons are stacked.
        for (int i = 0; i < n; ++i) {
            // Example with a cancel and two others (n is 3): index 0 goes to slot 2 at the bottom,
            // index 1 to slot 0 and index 2 to slot 1.
            const int slot = m_hasCancel ? (i == 0 ? n - 1 : i - 1) : i;
            m_buttons[size_t(i)]->setGeometry(0, y + slot * kButtonHeight, kAlertWidth, kButtonHeight);
        }
        y += n * kButtonHeight;
    }
    // With no title, message, field or button the box is still 38 high from its padding alone.
    m_box->setGeometry((width() - kAlertWidth) / 2, (height() - y) / 2, kAlertWidth, y);
}

void AlertView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutBox();
}

void AlertView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Dims the whole window behind the box with black at alpha 102 of 255.
    p.fillRect(rect(), QColor(0, 0, 0, 102));
    if (!m_box)
        return;
    // Hairlines between the buttons.
    p.translate(m_box->pos());
    // Painting from here is in box coordinates, because button geometry is relative to the box.
    p.setPen(QColor(200, 200, 200));
    for (Button *b : m_buttons) {
        const QRect r = b->geometry();
        p.drawLine(r.topLeft(), r.topRight());
        // Only a button away from the left edge, the right one of a pair, gets a vertical divider
        // on its left.
        if (r.left() > 0)
            p.drawLine(r.topLeft(), r.bottomLeft());
    }
}

// ---------------------------------------------------------------- ActionSheet

ActionSheet::ActionSheet(const QString &title, ActionSheetDelegate *delegate, const QString &cancelButtonTitle,
                         const QString &destructiveButtonTitle, const QStringList &otherButtonTitles)
    : m_title(title)
{
    m_delegate.set(delegate);
    // The destructive title comes first (index 0) and the cancel title last, so m_destructive and
    // m_cancel hold their positions in m_titles.
    if (!destructiveButtonTitle.isEmpty()) {
        m_destructive = 0;
        m_titles << destructiveButtonTitle;
    }
    m_titles << otherButtonTitles;
    if (!cancelButtonTitle.isEmpty()) {
        m_cancel = int(m_titles.size());
        m_titles << cancelButtonTitle;
    }
    m_sheet = new View(this);
    ui::setBackgroundColor(m_sheet, QColor(239, 239, 244));
    // Laid out in a 320-wide frame: the title takes 36 plus 4, each button 44 with a 1-pixel gap,
    // and the cancel 8 more above it. Example: a title, two others and a cancel put buttons at 48,
    // 93 and 146 and end at 191, so the sheet is 199 high.
    int y = 8;
    if (!title.isEmpty()) {
        auto *label = new Label(QRectF(8, y, 304, 36), m_sheet);
        label->setFont(ui::systemFont(13));
        label->setTextColor(QColor(143, 143, 143));
        label->setTextAlignment(Qt::AlignHCenter);
        label->setText(title);
        y += 40;
    }
    for (int i = 0; i < m_titles.size(); ++i) {
        if (i == m_cancel)
            y += 8;
        auto *b = new Button(QRectF(8, y, 304, 44), m_sheet);
        ui::setBackgroundColor(b, Qt::white);
        b->layer().cornerRadius = 4;
        b->setTitle(m_titles[i]);
        b->setTitleColor(i == m_destructive ? QColor(255, 59, 48) : kBlue);
        b->setFont(ui::systemFont(19, i == m_cancel));
        connect(b, &Button::clicked, this, [this, i] { pressButtonAtIndex(i); });
        m_buttons.push_back(b);
        y += 45;
    }
    m_sheet->resize(320, y + 8);
    hide();
}

Button *ActionSheet::buttonAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? m_buttons[size_t(index)] : nullptr;
}

bool ActionSheet::showInView(QWidget *view)
{
    // The overlay covers the top-level window of view, or the key window when view is null.
    QWidget *host = view ? view->window() : nullptr;
    if (!host)
        host = Application::shared().keyWindow();
    if (!host)
        return false;
    setParent(host);
    setGeometry(host->rect());
    const int w = host->width();
    const qreal scale = w / 320.0;
    m_sheet->resize(w, m_sheet->height());
    // The width 304*scale+(scale-1)*16 equals the host width minus 16, leaving 8-pixel margins;
    // for a 640-wide host, scale 2 gives 624.
    for (Button *b : m_buttons)
        b->setGeometry(8, b->y(), int(304 * scale + (scale - 1) * 16), 44);
    QWidget::show();
    raise();
    m_showing = true;
    shownSheets().emplace_back(this);
    const int h = m_sheet->height();
    const int bottom = height();
    // At t 0 the sheet's top is at the bottom edge and at t 1 it is h above it, so the sheet
    // slides up until it sits flush with the bottom.
    ui::animate(this, 0.25, [this, h, bottom](double t) { m_sheet->move(0, int(bottom - h * ui::easeOut(t))); });
    return true;
}

void ActionSheet::pressButtonAtIndex(int index)
{
    if (!m_showing || index < 0 || index >= numberOfButtons())
        return;
    // Dismissed before the delegate hears of the press, so the delegate may show another sheet at
    // once.
    dismiss();
    if (auto *d = m_delegate.get())
        d->actionSheetClickedButtonAtIndex(this, index);
    if (onButton)
        onButton(index);
}

void ActionSheet::dismiss()
{
    if (!m_showing)
        return;
    m_showing = false;
    std::erase_if(shownSheets(), [this](const QPointer<ActionSheet> &s) { return !s || s == this; });
    ui::removeFromSuperview(this);
}

// A release outside the sheet fires the cancel index; it does nothing when m_cancel is negative,
// which is how a missing cancel button shows.
void ActionSheet::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap above the sheet counts as cancel, when there is a cancel button.
    if (!m_sheet->geometry().contains(event->position().toPoint()) && m_cancel >= 0)
        pressButtonAtIndex(m_cancel);
}

std::vector<ActionSheet *> ActionSheet::visibleSheets()
{
    std::vector<ActionSheet *> list;
    // Skips entries whose sheet has been deleted or already dismissed.
    for (const auto &s : shownSheets()) {
        if (s && s->m_showing)
            list.push_back(s);
    }
    return list;
}
