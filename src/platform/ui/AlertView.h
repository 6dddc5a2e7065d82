#pragma once

#include "View.h"

#include <QStringList>

#include <functional>
#include <vector>

class AlertView;
class ActionSheet;
class Button;
class Label;
class TextField;

class AlertViewDelegate
{
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView *, int index) { Q_UNUSED(index); }
};

// A non-blocking alert over the key window: title, message, optional text fields and
// buttons. The cancel button, when given, has index 0 and the others follow in order.
// A pressed button tells the delegate its index, then the alert goes away.
class AlertView : public View
{
    Q_OBJECT
public:
    enum class Style { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

    AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
              const QString &cancelButtonTitle, const QStringList &otherButtonTitles = {});
    ~AlertView() override;

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    void setAlertViewStyle(Style style);
    // A text field of the alert's own, for forms the standard styles do not cover.
    TextField *addTextField(const QString &placeholder, bool secure);
    TextField *textFieldAtIndex(int index) const;
    int numberOfTextFields() const { return int(m_fields.size()); }

    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    QString buttonTitleAtIndex(int index) const { return m_buttonTitles.value(index); }
    int cancelButtonIndex() const { return m_hasCancel ? 0 : -1; }
    Button *buttonAtIndex(int index) const;

    void setDelegate(AlertViewDelegate *delegate) { m_delegate.set(delegate); }
    // Called after the delegate, with the same index.
    std::function<void(int)> onButton;

    // Shows it over the key window. Returns false when there is none.
    bool show();
    bool isShowing() const { return m_showing; }
    // What a tap on the button does; out-of-range indexes are ignored.
    void pressButtonAtIndex(int index);
    void dismiss();

    // The alerts shown now, oldest first.
    static std::vector<AlertView *> visibleAlerts();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool paintsLayer() const override { return false; }
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutBox();

    QString m_title, m_message;
    QStringList m_buttonTitles;
    bool m_hasCancel = false;
    bool m_showing = false;
    View *m_box = nullptr;
    Label *m_titleLabel = nullptr;
    Label *m_messageLabel = nullptr;
    std::vector<TextField *> m_fields;
    std::vector<Button *> m_buttons;
    WeakDelegate<AlertViewDelegate> m_delegate;
};

class ActionSheetDelegate
{
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet *, int index) { Q_UNUSED(index); }
};

// A sheet of buttons sliding up from the bottom. Indexes: the destructive button first
// (when given), then the others, the cancel button last.
class ActionSheet : public View
{
    Q_OBJECT
public:
    // Kept as asked; every style is drawn alike, as on the phones of today.
    enum class Style { Default, BlackTranslucent, BlackOpaque };

    ActionSheet(const QString &title, ActionSheetDelegate *delegate, const QString &cancelButtonTitle,
                const QString &destructiveButtonTitle, const QStringList &otherButtonTitles = {});

    Style actionSheetStyle() const { return m_style; }
    void setActionSheetStyle(Style style) { m_style = style; }
    QString title() const { return m_title; }
    int numberOfButtons() const { return int(m_titles.size()); }
    QString buttonTitleAtIndex(int index) const { return m_titles.value(index); }
    int cancelButtonIndex() const { return m_cancel; }
    int destructiveButtonIndex() const { return m_destructive; }
    Button *buttonAtIndex(int index) const;
    std::function<void(int)> onButton;

    // Shown over the window that holds the view (or the key window).
    bool showInView(QWidget *view);
    bool isShowing() const { return m_showing; }
    void pressButtonAtIndex(int index);
    // Takes it away without telling the delegate (whose screen has gone).
    void dismiss();

    static std::vector<ActionSheet *> visibleSheets();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    QStringList m_titles;
    int m_cancel = -1;
    int m_destructive = -1;
    Style m_style = Style::Default;
    bool m_showing = false;
    View *m_sheet = nullptr;
    std::vector<Button *> m_buttons;
    WeakDelegate<ActionSheetDelegate> m_delegate;
};
