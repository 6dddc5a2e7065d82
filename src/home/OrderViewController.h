#pragma once

#include "CustomTagModel.h"
#include "OrderLayout.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class Button;
class Label;
class TouchView;

// The tag order editor: the chosen tags (the custom channel's tabs, in tab order) in a
// first area and every other tag in a second, one tile each. Tiles move between and within
// the areas by tap and drag; the opener reads both areas when it closes the editor and
// stores them. The editor itself writes only the first opening's list of all tags.
class OrderViewController : public ViewController
{
    Q_OBJECT
public:
    // Tiles carry tags from here on, in the order they are built (first area first), so
    // the tour can tap them.
    static constexpr int kFirstTileTag = 300;

    explicit OrderViewController(QObject *parent = nullptr);
    ~OrderViewController() override;

    // Set by the opener before the view loads: every tag's title and list address, in the
    // server's order.
    QStringList titleArr() const { return m_titleArr; }
    void setTitleArr(const QStringList &titles) { m_titleArr = titles; }
    QStringList urlStringArr() const { return m_urlStringArr; }
    void setUrlStringArr(const QStringList &urls) { m_urlStringArr = urls; }

    Label *titleLabel() const { return m_titleLabel; }
    Label *titleLabel2() const { return m_titleLabel2; }
    // The close button; the opener connects to its clicked().
    Button *backButton() const { return m_backButton; }

    void viewDidLoad() override;
    // s for the number of tags read for the first area.
    int array2StartY() const { return OrderLayout::startRow(int(m_chosenTags.size())); }

    // The tiles and their tags of each area in on-screen order: what the opener stores.
    QList<TouchView *> firstAreaTiles() const { return m_firstTiles; }
    QList<TouchView *> secondAreaTiles() const { return m_secondTiles; }
    QList<TouchViewModel> firstAreaTags() const;
    QList<TouchViewModel> secondAreaTags() const;

private:
    friend class TouchView;

    void writeFirstOpeningFile() const;
    void addTiles(const QList<TouchViewModel> &tags, OrderLayout::Area area);
    void createReturnBtn();

    // An area's tiles, in on-screen order.
    QList<TouchView *> &tiles(OrderLayout::Area area)
    {
        return area == OrderLayout::Area::First ? m_firstTiles : m_secondTiles;
    }
    OrderLayout::Area areaOf(const TouchView *tile) const;
    // Every tile of the areas to the slot of its index, and the second heading to its place,
    // in 0.3 s; `except` stays where it is.
    void glideAreas(bool firstArea, bool secondArea, const TouchView *except);
    static void glide(QWidget *view, const QRectF &to);
    static void stopGlide(QWidget *view);
    // Where the view is, or where it is gliding to: a tile tapped on its way counts as there.
    static QRectF restingFrame(const QWidget *view);

    QStringList m_titleArr;
    QStringList m_urlStringArr;
    QList<TouchViewModel> m_chosenTags;
    QList<TouchView *> m_firstTiles;
    QList<TouchView *> m_secondTiles;
    QPointer<Label> m_titleLabel;
    QPointer<Label> m_titleLabel2;
    QPointer<Button> m_backButton;
};
