#pragma once

#include "Controls.h"

#include <QColor>
#include <QString>

class SearchBar;

// What a search bar reports. Only the user's own changes are reported: text set from code
// sends nothing.
class SearchBarDelegate
{
public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidBeginEditing(SearchBar *) {}
    // Before each change the user makes: the range it replaces and the new text for it.
    // Returning false refuses the change.
    virtual bool searchBarShouldChangeTextInRange(SearchBar *, int location, int length, const QString &replacement)
    {
        Q_UNUSED(location);
        Q_UNUSED(length);
        Q_UNUSED(replacement);
        return true;
    }
    virtual void searchBarTextDidChange(SearchBar *, const QString &) {}
    virtual void searchBarSearchButtonClicked(SearchBar *) {}
};

// A one-line search field on TextField: placeholder, tint (cursor and selection), a background
// tint around the field, a border, and sub-views of its own (found by tag) over its right end.
// "Being edited" means having the focus; ending editing takes the focus away.
class SearchBar : public TextField
{
    Q_OBJECT
public:
    explicit SearchBar(QWidget *parent = nullptr);
    SearchBar(const QRectF &frame, QWidget *parent = nullptr);

    void setDelegate(SearchBarDelegate *delegate) { m_delegate.set(delegate); }
    SearchBarDelegate *delegate() const { return m_delegate.get(); }

    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor &color);
    // The border (width and colour), drawn around the whole bar.
    ui::Layer &layer() { return m_layer; }
    // Room kept free at the right end for a button laid inside the bar.
    void setRightInset(int points);

    bool isEditing() const { return hasFocus(); }
    void beginEditing();
    void endEditing();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool askToChange(int location, int length, const QString &replacement);

    WeakDelegate<SearchBarDelegate> m_delegate;
    QColor m_tint;
    QColor m_barTint = Qt::transparent;
    int m_rightInset = 0;
    ui::Layer m_layer;
};
