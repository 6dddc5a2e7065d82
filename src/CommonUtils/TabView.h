#pragma once

#include "View.h"

#include <QColor>

// One tab of a tab pager: draws its top and bottom borders and, while selected, the
// indicator bar along its bottom. Its first sub-view is the tab's label.
class TabView : public View
{
    Q_OBJECT
public:
    explicit TabView(const QRectF &frame, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QColor indicatorColor() const { return m_indicatorColor; }
    void setIndicatorColor(const QColor &color);

signals:
    void tapped(TabView *tab);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected = false;
    QColor m_indicatorColor;
};
