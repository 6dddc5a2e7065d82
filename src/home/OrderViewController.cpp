/*
 * The editor's view controller. On load it reads both tag files, places two headings and one
 * TouchView tile per tag through OrderLayout, and adds the back button on top. Tiles are held in
 * two lists whose order is the tag order that firstAreaTags and secondAreaTags return, and each
 * tile holds this controller as its editor. glideAreas moves tiles to the slots of their list
 * indexes. Each glide stores its animation id and target on the widget as dynamic properties, so a
 * later glide or stopGlide can cancel it and restingFrame can tell where the widget is going.
 */
#include "OrderViewController.h"

#include "Animation.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "TouchView.h"

#include <QFile>

namespace {

constexpr double kGlideSeconds = 0.3;
// The running glide of a view, so that a newer one (or a finger) can stop it, and where it
// is going.
constexpr char kGlideProperty[] = "tolvaOrderGlide";
constexpr char kGlideTargetProperty[] = "tolvaOrderGlideTarget";

Label *heading(const QRectF &frame, const QString &text, QWidget *parent)
{
    auto *label = new Label(frame, parent);
    label->setText(text);
    label->setTextColor(ui::rgb(128, 128, 128));
    label->setTextAlignment(Qt::AlignLeft);
    return label;
}

} // namespace

OrderViewController::OrderViewController(QObject *parent)
    : ViewController(parent)
{}

OrderViewController::~OrderViewController()
{
    // The view outlives this part of the editor by a moment: its tiles must not reach the lists.
    for (TouchView *tile : m_firstTiles + m_secondTiles)
        tile->setEditor(nullptr);
}

void OrderViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Runs before the reads, so a first opening finds the others file it writes.
    writeFirstOpeningFile();
    m_chosenTags = TagFiles::read(TagFiles::chosenPath());
    const QList<TouchViewModel> others = TagFiles::read(TagFiles::othersPath());

    const qreal screenWidth = DeviceProfile::current().width;
    m_titleLabel = heading(OrderLayout::firstHeadingFrame(screenWidth), QStringLiteral("私人定制标签:"), view());
    m_titleLabel2 = heading(OrderLayout::secondHeadingFrame(int(m_chosenTags.size()), screenWidth),
                            QStringLiteral("澜图推荐标签:"), view());
    addTiles(m_chosenTags, OrderLayout::Area::First);
    addTiles(others, OrderLayout::Area::Second);
    createReturnBtn();
}

void OrderViewController::writeFirstOpeningFile() const
{
    // Before any choice is stored, every tag is offered; the chosen list stays absent, so
    // the first area starts empty.
    if (QFile::exists(TagFiles::chosenPath()) || m_titleArr.isEmpty())
        return;
    QList<TouchViewModel> all;
    for (qsizetype i = 0; i < m_titleArr.size(); ++i)
        all.append(TouchViewModel(m_titleArr.at(i), m_urlStringArr.value(i)));
    TagFiles::write(TagFiles::othersPath(), all);
}

void OrderViewController::addTiles(const QList<TouchViewModel> &tags, OrderLayout::Area area)
{
    const bool second = area == OrderLayout::Area::Second;
    // Taken from m_chosenTags rather than the tile list, so second-area tiles land below every
    // chosen tag.
    const int firstCount = int(m_chosenTags.size());
    for (qsizetype i = 0; i < tags.size(); ++i) {
        auto *tile = new TouchView(OrderLayout::tileFrame(area, int(i), firstCount), view());
        // Counts tiles of both areas so far, so second-area tags continue after the first area's.
        ui::setTag(tile, kFirstTileTag + int(m_firstTiles.size() + m_secondTiles.size()));
        tile->label()->setText(tags.at(i).title);
        tile->label()->setTextColor(second ? Qt::black : Qt::white);
        tile->setTouchViewModel(tags.at(i));
        tile->setIsArea2Item(second);
        tile->setMoreChannelsLabel(m_titleLabel2);
        tile->setEditor(this);
        tile->layoutSubviews();
        tiles(area).append(tile);
        ui::addSubview(view(), tile);
    }
}

void OrderViewController::createReturnBtn()
{
    const QSize size = view()->size();
    // Uses the view's size at load time; DesignViewController moves the button afterwards.
    m_backButton = new Button(QRectF(size.width() - 56, size.height() - 44, 56, 44), view());
    // Of the two pictures meant for the normal state the later one shows; pressed shows none.
    m_backButton->setImage(Images::named(QStringLiteral("order_back_select.png")), Button::Normal);
    m_backButton->setImage(QPixmap(), Button::Highlighted);
    ui::addSubview(view(), m_backButton); // last, over the tiles
}

QList<TouchViewModel> OrderViewController::firstAreaTags() const
{
    QList<TouchViewModel> tags;
    for (const TouchView *tile : m_firstTiles)
        tags.append(tile->touchViewModel());
    return tags;
}

QList<TouchViewModel> OrderViewController::secondAreaTags() const
{
    QList<TouchViewModel> tags;
    for (const TouchView *tile : m_secondTiles)
        tags.append(tile->touchViewModel());
    return tags;
}

OrderLayout::Area OrderViewController::areaOf(const TouchView *tile) const
{
    return m_secondTiles.contains(tile) ? OrderLayout::Area::Second : OrderLayout::Area::First;
}

void OrderViewController::glideAreas(bool firstArea, bool secondArea, const TouchView *except)
{
    const int firstCount = int(m_firstTiles.size());
    const auto glideList = [&](OrderLayout::Area area) {
        const QList<TouchView *> &list = tiles(area);
        for (qsizetype i = 0; i < list.size(); ++i) {
            // The excepted tile is skipped but still counts for the indexes of the tiles after it.
            if (list.at(i) == except)
                continue;
            list.at(i)->layoutSubviews();
            glide(list.at(i), OrderLayout::tileFrame(area, int(i), firstCount));
        }
    };
    if (firstArea)
        glideList(OrderLayout::Area::First);
    if (secondArea)
        glideList(OrderLayout::Area::Second);
    if (m_titleLabel2) {
        QRectF to = ui::frame(m_titleLabel2);
        // Only the top of the frame is used, so the width argument does not matter.
        to.moveTop(OrderLayout::secondHeadingFrame(firstCount, 0).top());
        glide(m_titleLabel2, to);
    }
}

void OrderViewController::glide(QWidget *view, const QRectF &to)
{
    stopGlide(view);
    const QRectF from = ui::frame(view);
    // Checked after stopGlide, so a widget already in place keeps no stale target and restingFrame
    // returns its frame.
    if (from == to)
        return;
    const quint64 id = ui::animate(
        view, kGlideSeconds,
        [view, from, to](double t) {
            const double e = ui::easeInOut(t);
            // Only the top-left moves; the size jumps to the target at the first step.
            ui::setFrame(view, QRectF(from.topLeft() + (to.topLeft() - from.topLeft()) * e, to.size()));
        },
        [view] { stopGlide(view); });
    view->setProperty(kGlideProperty, QVariant::fromValue(id));
    view->setProperty(kGlideTargetProperty, to);
}

void OrderViewController::stopGlide(QWidget *view)
{
    ui::cancelAnimation(view->property(kGlideProperty).toULongLong());
    view->setProperty(kGlideProperty, QVariant());
    view->setProperty(kGlideTargetProperty, QVariant());
}

QRectF OrderViewController::restingFrame(const QWidget *view)
{
    const QVariant target = view->property(kGlideTargetProperty);
    // Gives the target of a running glide, otherwise the current frame.
    return target.isValid() ? target.toRectF() : ui::frame(view);
}
