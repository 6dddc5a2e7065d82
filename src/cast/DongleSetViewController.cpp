#include "DongleSetViewController.h"

#include "CommonMethod.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "HYCircleLoadingView.h"
#include "Images.h"
#include "ProgressHUD.h"
#include "ScrollView.h"
#include "Turn.h"

#include <QtMath>

#include <limits>

namespace {

const QString kSearchingText = QStringLiteral("正在搜索飞屏设备...");
const QString kHelpText =
    QStringLiteral("1、在手机 “设置” 中打开 “无线局域网”\n\n2、连接澜图飞屏设备Beamo-xxxx\n\n3、手机成功连接澜图飞屏");
const QString kLineOneLead = QStringLiteral("1、欣赏在线视频,点击播放页面的");

// A picture drawn at half its natural size (the expand arrow).
QPixmap halfSize(QPixmap picture)
{
    picture.setDevicePixelRatio(picture.devicePixelRatio() * 2);
    return picture;
}

Label *makeLabel(const QRectF &frame, qreal points, const QColor &color, const QString &text, QWidget *parent,
                 Qt::Alignment alignment = Qt::AlignLeft, bool bold = false)
{
    auto *label = new Label(frame, parent);
    ui::setBackgroundColor(label, Qt::transparent);
    label->setFont(ui::systemFont(points, bold));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setText(text);
    return label;
}

} // namespace

// ---- DongleSetTableViewCell

DongleSetTableViewCell::DongleSetTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    createDongleSetCellContent();
}

void DongleSetTableViewCell::createDongleSetCellContent()
{
    const qreal w = DeviceProfile::current().width;
    m_name = makeLabel(QRectF(15, 13.5, 180, 17), 17, Qt::black, QString(), this);
    ui::setTag(m_name, NameLabel);
    m_mark = makeLabel(QRectF(w - 120, 13.5, 90, 17), 17, markColor(), QString(), this, Qt::AlignRight);
    ui::setTag(m_mark, MarkLabel);
    m_arrow = new ImageView(this);
    ui::setFrame(m_arrow, w - 23, 13.5, 8, 17);
    ui::setBackgroundColor(m_arrow, Qt::transparent);
    m_arrow->setImage(Images::named(QStringLiteral("Dongle_tableAccess.png")));
    for (QWidget *view :
         {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_mark), static_cast<QWidget *>(m_arrow)})
        ui::showInParent(view);
}

void DongleSetTableViewCell::setCellDataWifiName(const QString &name, bool isConnected, bool isShared)
{
    m_name->setText(name);
    if (isConnected) {
        m_mark->setText(QStringLiteral("已连接"));
        m_name->setTextColor(markColor());
    }
    if (isShared) {
        m_mark->setText(QString());
        m_name->setTextColor(markColor());
    }
}

// ---- DongleSetViewController

DongleSetViewController::DongleSetViewController(QObject *parent)
    : CustomViewController(parent)
{}

DongleSetViewController::~DongleSetViewController() = default;

void DongleSetViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), greyBackground());
    setNaviBarTitle(QStringLiteral("飞屏设置"));
}

bool DongleSetViewController::isDongleHotspot(const QString &ssid)
{
    return ssid.startsWith(QLatin1String("Beamo"));
}

qreal DongleSetViewController::screenWidth() const
{
    return DeviceProfile::current().width;
}

qreal DongleSetViewController::viewHeight() const
{
    return const_cast<DongleSetViewController *>(this)->view()->height();
}

void DongleSetViewController::createDongleView()
{
    if (m_dongleView)
        ui::removeFromSuperview(m_dongleView);
    const qreal top = kStateHeight + kBarHeight;
    auto *scroll = new ScrollView(QRectF(0, top, view()->width(), viewHeight() - top));
    scroll->showsVerticalScrollIndicator = false;
    ui::setBackgroundColor(scroll, greyBackground());
    m_dongleView = scroll;
    ui::addSubview(view(), scroll);
}

ImageView *DongleSetViewController::createStateImageView()
{
    if (m_stateImageView)
        ui::removeFromSuperview(m_stateImageView);
    auto *picture = new ImageView;
    ui::setFrame(picture, 0, kBarHeight, screenWidth(), kStateHeight);
    ui::setBackgroundColor(picture, Qt::transparent);
    m_stateImageView = picture;
    return picture;
}

void DongleSetViewController::showStatePicture(const QString &name)
{
    if (m_stateImageView)
        m_stateImageView->setImage(Images::named(name));
}

void DongleSetViewController::createCircleView()
{
    if (!m_dongleView)
        return;
    const qreal w = screenWidth();
    const qreal textWidth = CommonMethod::sizeWithText(kSearchingText, QSizeF(w, 30), ui::systemFont(17)).width();
    Label *label = makeLabel(QRectF(w / 2 - textWidth / 2, 80, textWidth, 30), 17, Qt::black, kSearchingText, nullptr,
                             Qt::AlignCenter);
    ui::setTag(label, SearchingLabel);
    m_dongleView->addSubview(label);

    auto *circle = new HYCircleLoadingView(QRectF(w / 2 - textWidth / 2 - 30, 80, 30, 30));
    m_circleLoading = circle;
    m_dongleView->addSubview(circle);
}

Button *DongleSetViewController::createStartConnectBtnWithTitle(const QString &title, int tag)
{
    auto *button = new Button;
    ui::setTag(button, tag);
    ui::setBackgroundColor(button, Qt::transparent);
    button->setTitle(title);
    button->setTitleFont(ui::systemFont(20));
    button->setTitleColor(buttonGreen());
    button->setBackgroundImage(Images::named(QStringLiteral("Dongle_btnBg.png")));
    button->resize(201, 45);
    ui::setCenter(button, QPointF(screenWidth() / 2, 127.5));
    connect(button, &Button::clicked, this, [this, button] { startConnectDongle(button); });
    return button;
}

void DongleSetViewController::clearScrollView()
{
    if (!m_dongleView)
        return;
    for (QWidget *child : m_dongleView->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        ui::removeFromSuperview(child);
}

void DongleSetViewController::dropTableAndSuccessView()
{
    ui::removeFromSuperview(m_tableView);
    ui::removeFromSuperview(m_successView);
    m_tableView = nullptr;
    m_successView = nullptr;
}

void DongleSetViewController::reloadDongleGuideView()
{
    clearScrollView();
    dropTableAndSuccessView();
    showStatePicture(QStringLiteral("Dongle_firstState.png"));
    if (!m_dongleView)
        return;
    m_dongleView->setContentSize(QSizeF(screenWidth(), viewHeight() - kStateHeight - kBarHeight));
    m_dongleView->addSubview(createGuideConnectView());
    connectHelpMessage();
}

View *DongleSetViewController::createGuideConnectView()
{
    if (m_guideConnectView)
        ui::removeFromSuperview(m_guideConnectView);
    auto *guide = new View(QRectF(0, 0, screenWidth(), viewHeight() - kStateHeight));
    m_guideConnectView = guide;
    return guide;
}

void DongleSetViewController::connectHelpMessage()
{
    if (!m_guideConnectView)
        return;
    const qreal w = screenWidth();
    const QFont font = ui::systemFont(13);
    const qreal h =
        CommonMethod::sizeWithText(kHelpText, QSizeF(w - 50, std::numeric_limits<float>::max()), font).height();
    Label *help = makeLabel(QRectF(25, 17.5, w - 50, h), 13, Qt::black, kHelpText, m_guideConnectView);
    help->setNumberOfLines(0);
    ui::setTag(help, HelpLabel);
    ui::showInParent(help);
    Label *hint = makeLabel(QRectF(0, h + 47.5, w, 13), 13, QColor(255, 0, 0),
                            QStringLiteral("请先完成以上步骤，再点击"), m_guideConnectView, Qt::AlignCenter);
    ui::showInParent(hint);
    Button *next = createStartConnectBtnWithTitle(QStringLiteral("下一步"), NextButton);
    ui::addSubview(m_guideConnectView, next);
    ui::setCenter(next, QPointF(w / 2, h + 17.5 + 30 + 26 + 45 / 2.0));
}

void DongleSetViewController::refreshWifiTable()
{
    if (!m_dongleView)
        return;
    // A new table every time: the rows are never reloaded in place.
    ui::removeFromSuperview(m_tableView);
    const qreal w = screenWidth();
    const qreal entries = BeamoArr.size() + wifiArr.size();
    auto *table = new TableView(QRectF(0, 0, w, entries * kRowHeight + 80), TableView::Style::Plain);
    table->setDataSource(this);
    table->setDelegate(this);
    table->scrollEnabled = false;
    table->showsVerticalScrollIndicator = false;
    m_tableView = table;
    m_dongleView->addSubview(table);
    // The platform's table asks its source only when told to: load the rows and headers now.
    table->reloadData();
    m_dongleView->setContentOffset(QPointF(0, 0), false);

    const qreal ownHeight = viewHeight() - kStateHeight - kBarHeight;
    if (m_successView) {
        ui::setFrame(m_successView, 0, entries * kRowHeight + 100, w, kSuccessHeight);
        m_dongleView->setContentSize(
            QSizeF(w, qMax(ownHeight, entries * kRowHeight + 120 + ui::frame(m_successView).height())));
        if (QWidget *expand = ui::viewWithTag(m_dongleView->contentView(), ExpandButton))
            expand->raise();
    } else {
        m_dongleView->setContentSize(QSizeF(w, qMax(ownHeight, entries * kRowHeight + 80)));
    }
    // The topmost busy indicator of the screen that is still showing.
    const QList<ProgressHUD *> huds = ProgressHUD::allHUDsForView(view());
    for (auto it = huds.rbegin(); it != huds.rend(); ++it) {
        if ((*it)->isShown()) {
            (*it)->hide(true);
            break;
        }
    }
}

void DongleSetViewController::loadDongleConnectSuccessView()
{
    clearScrollView();
    dropTableAndSuccessView();
    if (!m_dongleView)
        return;
    m_dongleView->setContentOffset(QPointF(0, 0), false);
    const qreal top = kStateHeight + kBarHeight;
    ui::setFrame(m_dongleView, 0, top, screenWidth(), viewHeight() - top);
    m_dongleView->addSubview(createExpandBtn());
    m_dongleView->addSubview(createSuccessView());
    createSuccessViewControls();
}

Button *DongleSetViewController::createExpandBtn()
{
    auto *button = new Button;
    ui::setTag(button, ExpandButton);
    const QPixmap arrow = halfSize(Images::named(QStringLiteral("Dongle_showState.png")));
    button->setImage(arrow);
    const QSizeF half = Images::pointSize(arrow);
    button->imageEdgeInsets = QMarginsF((100 - half.width()) / 2, (40 - half.height()) / 2, (100 - half.width()) / 2,
                                        (40 - half.height()) / 2);
    button->resize(100, 40);
    ui::setCenter(button, QPointF(screenWidth() / 2, 20));
    connect(button, &Button::clicked, this, [this, button] { expendBtnClick(button); });
    return button;
}

View *DongleSetViewController::createSuccessView()
{
    auto *success = new View(QRectF(0, 40, screenWidth(), kSuccessHeight));
    ui::setBackgroundColor(success, Qt::transparent);
    m_successView = success;
    return success;
}

void DongleSetViewController::createSuccessViewControls()
{
    if (!m_successView)
        return;
    View *success = m_successView;
    const qreal w = screenWidth();
    ui::showInParent(
        makeLabel(QRectF(0, 0, w, 20), 20, buttonGreen(), QStringLiteral("连接成功"), success, Qt::AlignCenter));

    const QString lines[] = {QStringLiteral("如何将视频推送到电视:"),
                             QStringLiteral("1、欣赏在线视频,点击播放页面的     按钮"),
                             QStringLiteral("2、欣赏本地媒体,点击播放页面的     按钮")};
    const qreal iconX = CommonMethod::sizeWithText(kLineOneLead, QSizeF(w - 40, 11), ui::systemFont(12)).width() + 1;
    for (int i = 0; i < 3; ++i) {
        Label *line = makeLabel(QRectF(20, 40 + 35 * i, w - 40, 15), i == 0 ? 15 : 12,
                                i == 0 ? QColor(Qt::black) : QColor(70, 70, 70), lines[i], success);
        ui::showInParent(line);
        if (i == 0)
            continue;
        auto *icon = new ImageView(line);
        ui::setFrame(icon, iconX, 2, 15, 11);
        ui::setBackgroundColor(icon, Qt::transparent);
        icon->setImage(Images::named(QStringLiteral("Dongle_push.png")));
        ui::showInParent(icon);
    }
    for (int j = 0; j < 2; ++j) {
        auto *button = new Button(QRectF(w - 68, 72 + 35 * j, 58, 21), success);
        button->setBackgroundImage(Images::named(QStringLiteral("Dongle_btnBg.png")));
        button->setTitle(QStringLiteral("马上体验"));
        button->setTitleFont(ui::systemFont(13));
        button->setTitleColor(buttonGreen());
        ui::setTag(button, ExperienceFirstTab + j);
        connect(button, &Button::clicked, this, [this, button] { immediatelyExperienceClick(button); });
        ui::showInParent(button);
    }
}

void DongleSetViewController::expendBtnClick(Button *button)
{
    if (!m_successView || !m_dongleView)
        return;
    const qreal y = ui::frame(m_successView).y();
    const qreal n = BeamoArr.size() + wifiArr.size();
    refreshWifiTable();
    const qreal w = screenWidth();
    if (y > 40) {
        ui::setTurn(button, 0);
        m_tableView->hide();
        ui::setFrame(m_successView, 0, 40, w, kSuccessHeight);
        m_dongleView->setContentSize(QSizeF(w, viewHeight() - kStateHeight - kBarHeight));
    } else {
        ui::setTurn(button, M_PI);
        m_tableView->show();
        ui::setFrame(m_successView, 0, n * kRowHeight + 100, w, kSuccessHeight);
        m_dongleView->setContentSize(QSizeF(w, n * kRowHeight + 120 + ui::frame(m_successView).height()));
    }
    if (button)
        button->raise();
}

void DongleSetViewController::setAnimation(QWidget *view)
{
    ui::addSpin(view, kSpinKey, 1.0);
}

void DongleSetViewController::stopCircleAnimation(QWidget *view)
{
    ui::removeAllSpins(view, 0.3);
}

ProgressHUD *DongleSetViewController::showProgressMessageInView(QWidget *view, const QString &text)
{
    if (!view)
        return nullptr;
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view, true);
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText(text);
    hud->setLabelFont(ui::systemFont(15));
    hud->margin = 3;
    hud->yOffset = 50;
    hud->cornerRadius = 4;
    hud->color = QColor::fromRgbF(0, 0, 0, 0.5);
    hud->removeFromSuperViewOnHide = true;
    hud->relayout();
    hud->hide(true, 2.0);
    return hud;
}

void DongleSetViewController::startConnectDongle(Button *) {}

void DongleSetViewController::refreshAroundWifiList(Button *) {}

void DongleSetViewController::immediatelyExperienceClick(Button *) {}

int DongleSetViewController::numberOfRows(TableView *, int section)
{
    const qsizetype count = section == 0 ? BeamoArr.size() : wifiArr.size();
    return count == 0 ? 1 : int(count);
}

TableViewCell *DongleSetViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const QStringList &list = indexPath.section == 0 ? BeamoArr : wifiArr;
    if (list.isEmpty())
        return drawNullDataCellWithTable(table, indexPath);
    return drawDongleSetCellWithTable(table, indexPath);
}

TableViewCell *DongleSetViewController::drawNullDataCellWithTable(TableView *, const IndexPath &indexPath)
{
    auto *cell = new TableViewCell;
    cell->selectionEnabled = false;
    ui::setBackgroundColor(cell, Qt::transparent);
    ui::setBackgroundColor(cell->contentView(), Qt::transparent);
    Label *text = cell->textLabel();
    text->setText(indexPath.section == 0 ? QStringLiteral("没有搜索到飞屏设备") : QStringLiteral("没有搜索到局域网"));
    text->setFont(ui::systemFont(16, true));
    text->setTextColor(QColor(170, 170, 170));
    text->setTextAlignment(Qt::AlignCenter);
    return cell;
}

TableViewCell *DongleSetViewController::drawDongleSetCellWithTable(TableView *table, const IndexPath &indexPath)
{
    auto *cell =
        qobject_cast<DongleSetTableViewCell *>(table->dequeueReusableCell(DongleSetTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = new DongleSetTableViewCell;
    ui::setBackgroundColor(cell, Qt::white);
    ui::setBackgroundColor(cell->contentView(), Qt::white);
    const QString phone = CommonMethod::getDeviceCurrentWifi();
    if (indexPath.section == 1) {
        const QString name = wifiArr.value(indexPath.row);
        if (!isDongleHotspot(phone))
            currentSsid = phone;
        const bool connected = !currentSsid.isNull() && currentSsid == name;
        cell->setCellDataWifiName(name, connected, false);
    } else {
        const QString name = BeamoArr.value(indexPath.row);
        if (isDongleHotspot(phone))
            cell->setCellDataWifiName(name, phone == name, false);
        else
            cell->setCellDataWifiName(name, false, true);
    }
    return cell;
}

QWidget *DongleSetViewController::viewForHeader(TableView *, int section)
{
    const qreal w = screenWidth();
    auto *header = new View(QRectF(0, 0, w, kHeaderHeight));
    ui::setBackgroundColor(header, greyBackground());
    ui::showInParent(makeLabel(QRectF(15, 13, 150, 14), 14, Qt::black,
                               section == 0 ? QStringLiteral("第一步：连接飞屏") : QStringLiteral("第二步：连接网络"),
                               header));
    auto *refresh = new Button(QRectF(w - 40, 0, 40, 40), header);
    refresh->setImage(Images::named(QStringLiteral("Dongle_wifiRefreash.png")));
    refresh->imageEdgeInsets = QMarginsF(8.75, 12, 8.75, 12);
    ui::setTag(refresh, section == 0 ? RefreshDongles : RefreshNetworks);
    connect(refresh, &Button::clicked, this, [this, refresh] { refreshAroundWifiList(refresh); });
    ui::showInParent(refresh);
    return header;
}

void DongleSetViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
}
