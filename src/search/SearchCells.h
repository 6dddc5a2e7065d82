#pragma once

#include "HomeModels.h"
#include "TableView.h"

#include <QList>
#include <QPointer>

class Button;
class Label;

// Told which hot word a row's button was tapped for.
class HotSearchDelegate
{
public:
    virtual ~HotSearchDelegate() = default;
    virtual void hotSearchClickWithKey(const QString &key) = 0;
};

// A hot-word row (160 high): the category's title, then a white box with the first word as a
// picture (its text hidden behind the "Search_top" badge) and words 2 to 5 as "n. word".
class SearchTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("HOTSEARCH");
    static constexpr int kTitleTag = 10;
    static constexpr int kPictureTag = 20;  // word buttons 21 to 24 follow
    static constexpr int kLabelOffset = 10; // a button's label: its tag + 10 (30 to 34)
    static constexpr int kWordsPerRow = 5;

    explicit SearchTableViewCell(QWidget *parent = nullptr);

    void setHotSearchDelegate(HotSearchDelegate *delegate) { m_hotSearchDelegate.set(delegate); }
    HotSearchDelegate *hotSearchDelegate() const { return m_hotSearchDelegate.get(); }

    // Fills the row with up to five words; slots without a word stay blank.
    void updataSearchCellWithData(const QList<HotSearchListModel> &words, const QString &title);
    // One of the five buttons: its word goes to the delegate, without the position prefix.
    void btnClick(Button *button);

    View *searchView() const { return m_searchView; }
    Button *button(int index) const { return m_buttons.value(index); }
    Label *wordLabel(int index) const { return m_labels.value(index); }
    Label *titleLabel() const { return m_title; }

    // A reused row starts blank: it must not show the words of the row it showed before.
    void prepareForReuse() override;

private:
    void clear();

    WeakDelegate<HotSearchDelegate> m_hotSearchDelegate;
    Label *m_title = nullptr;
    View *m_searchView = nullptr;
    QList<Button *> m_buttons; // the picture, then words 2 to 5
    QList<Label *> m_labels;   // label 30, then 31 to 34
};

// A history row: the word in a bordered box.
class SearchHistoryTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("HISTORYSEARCH");
    static constexpr int kLabelTag = 10;

    explicit SearchHistoryTableViewCell(QWidget *parent = nullptr);
    void updataHistoryCellData(const QString &text);
    Label *label() const { return m_label; }
    View *box() const { return m_box; }

private:
    View *m_box = nullptr;
    Label *m_label = nullptr;
};

// A suggestion row: the title, and the "SearchKey" mark at the right.
class SearchKeyTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The same identifier as the history rows; each table keeps its own pool.
    static inline const QString kIdentifier = QStringLiteral("HISTORYSEARCH");
    static constexpr int kLabelTag = 10;

    explicit SearchKeyTableViewCell(QWidget *parent = nullptr);
    void updataCellSearchKeyWithString(const QString &text);
    Label *label() const { return m_label; }
    ImageView *keyImage() const { return m_image; }

private:
    Label *m_label = nullptr;
    ImageView *m_image = nullptr;
};
