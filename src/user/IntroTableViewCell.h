#pragma once

#include "Controls.h"
#include "TableView.h"

#include <QPointer>

// A title-and-value row of the profile and settings screens, with an arrow for the rows that
// open something. Title (tag 11) at the left, the value (tag 12) after it, the arrow (tag 13)
// at the right edge.
class IntroTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kTitleTag = 11;
    static constexpr int kMessageTag = 12;
    static constexpr int kArrowTag = 13;

    explicit IntroTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    Label *titleLbl() const { return m_title; }
    Label *messageLbl() const { return m_message; }
    ImageView *arrowView() const { return m_arrow; }
    // Shows the arrow at the next update.
    bool isTipsShow = false;

    void updataCellWithTips(const QString &tips, const QString &msg);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRow();

    QPointer<Label> m_title;
    QPointer<Label> m_message;
    QPointer<ImageView> m_arrow;
    qreal m_titleWidth = 0;
};
