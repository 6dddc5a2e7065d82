#pragma once

#include "Controls.h"
#include "TableView.h"
#include "View.h"

// Told of a form row's field: editing began or ended (the row, from the field's tag less
// 100) and the return key (the field's tag).
class UserMessageDelegate
{
public:
    virtual ~UserMessageDelegate() = default;
    virtual void userCellUp(int row) { Q_UNUSED(row); }
    virtual void userCellDown(int row) { Q_UNUSED(row); }
    virtual void nextResponder(int tag) { Q_UNUSED(tag); }
};

// A row of the login and registration forms: a title on the left and, when the row has one,
// a text field after it.
class UserMessageCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kTitleTag = 100;
    static constexpr int kFieldTag = 101;

    // initWithStyle:reuseIdentifier:
    explicit UserMessageCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~UserMessageCell() override;

    Label *titleLabel() const { return m_title; }
    // Null once a row without a field has removed it.
    TextField *textField() const { return m_field; }
    void setUserMessageDelegate(UserMessageDelegate *delegate) { m_delegate.set(delegate); }

    // The title, measured in its font; the field's placeholder, or no field at all.
    void setCellTitle(const QString &title, const QString &placeStr, bool hasTextFiled);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutRow();

    Label *m_title = nullptr;
    QPointer<TextField> m_field;
    qreal m_titleWidth = 0;
    WeakDelegate<UserMessageDelegate> m_delegate;
};
