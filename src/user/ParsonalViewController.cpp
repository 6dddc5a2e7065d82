/*
 * Builds the Personal tab's screen in viewDidLoad: a cover over the bar, a stretching scroll view
 * holding a fixed three-section menu table, and a header band with avatar, welcome text, login and
 * register buttons and a name label. The header switches between its guest and signed-in looks
 * through LoginSuccess and userHasLogout, which the login and profile screens call as delegates.
 * viewWillAppear reapplies the signed-in look from AppManager. The history, favourites and
 * recommendations entries pass the navigation bar's login gate first, and every screen opened by a
 * tap is pushed with the bottom bar hidden.
 */
#include "ParsonalViewController.h"

#include "ActivityViewController.h"
#include "AppManager.h"
#include "CommonMethod.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "DongleSetViewController.h"
#include "HistoryViewController.h"
#include "ImageLoader.h"
#include "Images.h"
#include "LocalMediaViewController.h"
#include "MyRecommendViewController.h"
#include "ParsonalDefault.h"
#include "ParsonalTableCell.h"
#include "RegisterViewController.h"
#include "SettingViewController.h"

namespace {

const QString kSectionOneCellId = QStringLiteral("ScetionOneCellID");
const QString kSectionTwoCellId = QStringLiteral("ScetionTwoCellID");
const QString kUserDefaultImage = QStringLiteral("Parsonal_userDefault");

QString text(const QJsonValue &value)
{
    return RecordJson::keyText(value);
}

} // namespace

ParsonalViewController::ParsonalViewController(QObject *parent)
    : CustomViewController(parent)
{}

// Building ------------------------------------------------------------------------------

void ParsonalViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), ui::rgb(237, 236, 244));
    setNaviBarLeftBtn(nullptr); // a tab root has nowhere to go back to
    naviBarAddCoverView(buildBarContent());
    // buildScrollView must run before buildHeader, because the header band is added to
    // m_scrollView, which only buildScrollView sets.
    buildScrollView();
    buildHeader();
}

QWidget *ParsonalViewController::buildBarContent()
{
    // Over the bar's own tool buttons, with the same pictures; a tap goes to the bar, which
    // holds the gate and the pushes.
    CustomNaviBarView *bar = m_viewNaviBar();
    // Without a bar no cover is made, and naviBarAddCoverView receives null.
    return bar ? bar->createLogoCover() : nullptr;
}

void ParsonalViewController::buildScrollView()
{
    const DeviceProfile &device = DeviceProfile::current();
    // The scroll view starts under the 44-point bar and leaves 49 points at the bottom, so on a
    // 320 by 568 profile it is 475 high.
    auto *scroll = new LeafScrollView(QRectF(0, 44, device.width, device.height - 44 - 49));
    ui::setBackgroundColor(scroll, Qt::transparent);
    scroll->showsVerticalScrollIndicator = false;
    // Nothing here reloads: a pull only stretches the background, and its spin ends at once.
    scroll->beginUpdatingBlock = [](LeafScrollView *leaf) { leaf->endUpdating(); };
    ui::addSubview(view(), scroll);
    // Below the bar, which stays on top.
    scroll->lower();
    m_scrollView = scroll;

    auto *table = new TableView(QRectF(0, 0, device.width, kTableHeight), TableView::Style::Grouped);
    ui::setBackgroundColor(table, Qt::transparent);
    // The outer scroll view does all the scrolling, and the table stays fixed inside its 290-point
    // frame.
    table->scrollEnabled = false;
    table->rowHeight = 45;
    // Only the menu cells are registered. The history and favourites cell is built by hand when
    // dequeueing finds none.
    table->registerClass(kSectionTwoCellId, [] { return new ParsonalTableCell(kSectionTwoCellId); });
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(scroll->containerView(), table);
    m_tableView = table;

    // The container is the table plus 50 points, 340 in all, placed below the header band. The
    // content size adds the band again, so the whole container can be scrolled into view.
    const qreal containerHeight = kTableHeight + 50;
    scroll->setContainerFrame(QRectF(0, LeafScrollView::kHeaderBand, device.width, containerHeight));
    scroll->setContentSize(QSizeF(device.width, containerHeight + LeafScrollView::kHeaderBand));
    table->reloadData();
}

void ParsonalViewController::buildHeader()
{
    const qreal width = DeviceProfile::current().width;
    // The band is 85 high and centred 60 points down, so its top sits at 17.5.
    ImageView *head = m_scrollView->addHeaderBand(QRectF(0, 60 - 85 / 2.0, width, 85));
    m_headView = head;

    Button *avatar = LeafScrollView::createAvatarButton(head);
    avatar->setBackgroundImage(Images::named(kUserDefaultImage), Button::Normal);
    // The avatar stays disabled while nobody is signed in. LoginSuccess enables it, so that it can
    // open the profile.
    avatar->setEnabled(false);
    connect(avatar, &Button::clicked, this, &ParsonalViewController::headBtnClick);
    m_headBtn = avatar;

    auto *welcome = new Label(QRectF(114, 15, width / 2, 15), head);
    welcome->setText(QStringLiteral("  欢迎来到澜图影视!"));
    welcome->setTextColor(Qt::white);
    welcome->setFont(ui::systemFont(15));
    welcome->setTextAlignment(Qt::AlignLeft);
    ui::setBackgroundColor(welcome, Qt::transparent);
    ui::setTag(welcome, kWelcomeTag);

    const QStringList titles = ParsonalDefault::parsonalCustomType();
    // Tags 11 and 12 make the login and register buttons, at x 114 and 201. A title list shorter
    // than two leaves a title empty through value().
    for (int i = 0; i < 2; ++i) {
        const int tag = kLoginTag + i;
        Button *button = CustomControls::createBtnWithFrame(QRectF(114 + 87 * i, 40, 65, 25), ui::systemFont(15),
                                                            Images::named(QStringLiteral("Parsonal_BtnBg")),
                                                            titles.value(i), uint(tag));
        button->layer().cornerRadius = 3;
        button->layer().masksToBounds = true;
        connect(button, &Button::clicked, this, [this, tag] { btnClick(tag); });
        ui::addSubview(head, button);
    }

    // The name label shares its place with the welcome text and the buttons. It starts hidden, and
    // only one of the two sets is shown at a time.
    auto *name = new Label(QRectF(114, 35, width / 2, 15), head);
    name->setTextColor(Qt::white);
    name->setFont(ui::systemFont(15));
    name->setTextAlignment(Qt::AlignLeft);
    ui::setBackgroundColor(name, Qt::transparent);
    ui::setTag(name, kNameTag);
    setControlVisible(name, true);
}

void ParsonalViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    // Whoever is signed in, however they signed in (a gate's login screen tells nobody), is
    // shown; the remembered-login switch only decides about the next start.
    const AppManager &app = AppManager::instance();
    if (app.isUserLogin && app.userLoginModel)
        LoginSuccess(*app.userLoginModel);
}

// Header states --------------------------------------------------------------------------

QWidget *ParsonalViewController::headItem(int tag) const
{
    // Gives null before buildHeader has run, and for a tag that is not in the band.
    return m_headView ? ui::viewWithTag(m_headView, tag) : nullptr;
}

void ParsonalViewController::setControlVisible(QWidget *view, bool isHidden)
{
    if (!view)
        return;
    // The alpha and the hidden flag both follow the one argument, so the view is either fully
    // shown or fully hidden.
    ui::setAlpha(view, isHidden ? 0 : 1);
    view->setHidden(isHidden);
}

void ParsonalViewController::LoginSuccess(const UserMessageModel &model)
{
    // The model is kept even before the view exists, so headBtnClick still has it once the view
    // loads.
    m_userModel = model;
    if (!isViewLoaded())
        return;
    m_headBtn->setBackgroundImageWithUrl(QUrl(text(model.avatarImgLink)), Button::Normal,
                                         Images::named(kUserDefaultImage), ImageLoader::RefreshCached);
    m_headBtn->setEnabled(true);
    // In the signed-in look, the welcome text and both buttons are hidden (true means hidden) and
    // the name is shown in their place.
    for (int tag : {kWelcomeTag, kLoginTag, kRegisterTag})
        setControlVisible(headItem(tag), true);
    const QString username = text(model.username);
    auto *name = qobject_cast<Label *>(headItem(kNameTag));
    if (name)
        name->setText(username.isEmpty() || username == QLatin1String("(null)") ? text(model.userId) : username);
    setControlVisible(name, false);
}

void ParsonalViewController::userHasLogout()
{
    // The global flag drops even when the view is not loaded, so the next viewWillAppear does not
    // restore the signed-in look.
    AppManager::instance().isUserLogin = false;
    if (!isViewLoaded())
        return;
    m_headBtn->setEnabled(false);
    // No address: a load still under way for the user's picture is dropped.
    m_headBtn->setBackgroundImageWithUrl(QUrl(), Button::Normal, Images::named(kUserDefaultImage));
    // In the guest look, the welcome text and the buttons are shown again, and the name is cleared
    // and hidden.
    for (int tag : {kWelcomeTag, kLoginTag, kRegisterTag})
        setControlVisible(headItem(tag), false);
    auto *name = qobject_cast<Label *>(headItem(kNameTag));
    if (name)
        name->setText(QString());
    setControlVisible(name, true);
}

// Actions ------------------------------------------------------------------------------------

bool ParsonalViewController::checkUserHasLogin()
{
    CustomNaviBarView *bar = m_viewNaviBar();
    // With no navigation bar, the gate refuses.
    return bar && bar->checkUserHasLogin();
}

void ParsonalViewController::push(std::unique_ptr<ViewController> screen)
{
    NavigationController *nav = navigationController();
    // Without a navigation controller, the screen is dropped and freed with its unique pointer.
    if (!nav)
        return;
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(screen), true);
}

void ParsonalViewController::userInfoClick(int tag)
{
    // Only tags 30 and 31 act, and both open only after the gate passes.
    if (tag != kHistoryTag && tag != kCollectTag)
        return;
    if (!checkUserHasLogin())
        return;
    if (tag == kHistoryTag)
        push(std::make_unique<HistoryViewController>(QStringLiteral("history"), QStringLiteral("我的历史")));
    else
        push(std::make_unique<MyRecommendViewController>(QStringLiteral("collect"), QStringLiteral("我的收藏")));
}

void ParsonalViewController::btnClick(int tag)
{
    if (tag == kLoginTag) {
        // Presented modally with this screen as its delegate, so a completed sign-in calls
        // LoginSuccess here before the sheet closes.
        auto login = std::make_unique<LoginViewController>();
        login->setLoginDelegate(this);
        login->modalTransitionStyle = ViewController::ModalTransitionStyle::CoverVertical;
        login->modalPresentationStyle = ViewController::ModalPresentationStyle::FormSheet;
        login->modalPresentationCapturesStatusBarAppearance = true;
        presentViewController(std::move(login), true);
    } else if (tag == kRegisterTag) {
        // Pushed without a delegate from here, so on the way back the header changes only if
        // viewWillAppear finds a signed-in user.
        push(std::make_unique<RegisterViewController>());
    }
}

void ParsonalViewController::headBtnClick()
{
    // The profile gets the last model given to LoginSuccess and this screen as its delegate, so a
    // logout there calls userHasLogout.
    auto profile = IntroViewController::initWithData(m_userModel);
    profile->setIntroDelegate(this);
    push(std::move(profile));
}

// Menu ---------------------------------------------------------------------------------------

int ParsonalViewController::numberOfRows(TableView *, int section)
{
    // Section 0 holds the single history and favourites row, section 1 three menu rows and section
    // 2 two. Any other section is empty.
    switch (section) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 0;
    }
}

TableViewCell *ParsonalViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    return indexPath.section == 0 ? drawSectionCellWithTable(table, indexPath)
                                  : drawOtherSectionCellWithTable(table, indexPath);
}

TableViewCell *ParsonalViewController::drawSectionCellWithTable(TableView *table, const IndexPath &)
{
    // A reused cell keeps its buttons and labels, so nothing is rebuilt or retitled.
    if (TableViewCell *reused = table->dequeueReusableCell(kSectionOneCellId))
        return reused;
    // The controls are made once, with the cell.
    const qreal width = DeviceProfile::current().width;
    auto *cell = new TableViewCell(kSectionOneCellId);
    cell->selectionEnabled = false;
    ui::setBackgroundColor(cell, Qt::white);

    // A 1-point divider, 25 high, sits in the middle of the row and is centred vertically on the
    // 45-point row.
    auto *divider = new View(QRectF(0, 0, 1, 25), cell);
    ui::setBackgroundColor(divider, Qt::gray);
    ui::setCenter(divider, QPointF(width / 2, 22.5));

    const QStringList images = ParsonalDefault::parsonalMessageImageType();
    const QStringList titles = ParsonalDefault::parsonalMessageType();
    for (int i = 0; i < 2; ++i) {
        const int tag = kHistoryTag + i;
        // Each half is width/2 - 1 wide, leaving a gap around the divider. At a width of 320 the
        // buttons cover 0 to 159 and 161 to 320.
        const QRectF frame(i * (width / 2 + 1), 0, width / 2 - 1, 45);
        Button *button = CustomControls::createBtnWithFrame(frame, QFont(), QPixmap(), QString(), uint(tag));
        ui::setBackgroundColor(button, Qt::transparent);
        connect(button, &Button::clicked, this, [this, tag] { userInfoClick(tag); });
        ui::addSubview(cell, button);

        auto *icon = new ImageView(Images::named(images.value(i)), button);
        ui::setCenter(icon, QPointF(33, 22.5));
        // The icon and label ignore touches, so a tap anywhere on a half reaches its button.
        ui::setUserInteractionEnabled(icon, false);
        auto *label = new Label(QRectF(0, 0, frame.width() / 2, frame.height()), button);
        ui::setBackgroundColor(label, Qt::transparent);
        // Laid out like ParsonalTableCell's icon and title, but measured against the half-width
        // button.
        ui::setCenter(label, QPointF(frame.width() / 4 + 64, 22.5));
        label->setText(titles.value(i));
        ui::setUserInteractionEnabled(label, false);
    }
    return cell;
}

TableViewCell *ParsonalViewController::drawOtherSectionCellWithTable(TableView *table, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<ParsonalTableCell *>(table->dequeueReusableCell(kSectionTwoCellId));
    if (!cell)
        cell = new ParsonalTableCell(kSectionTwoCellId);
    ui::setBackgroundColor(cell, Qt::white);
    // Section 1 uses the first lists and any later section the section-two lists. The row indexes
    // both lists, and a missing entry gives a null picture and an empty title.
    const bool first = indexPath.section == 1;
    const QStringList images =
        first ? ParsonalDefault::parsonalTableImageType() : ParsonalDefault::parsonalTableSectionTwoImageType();
    const QStringList titles =
        first ? ParsonalDefault::parsonalTableType() : ParsonalDefault::parsonalTableSectionTwoType();
    cell->setCellContentWithImage(Images::named(images.value(indexPath.row)), titles.value(indexPath.row));
    return cell;
}

void ParsonalViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // Selection is cleared at once, because the row acts only as a button.
    table->deselectRow(indexPath, false);
    // Section and row are packed as section*10 + row: 10 is row 0 of section 1 and 21 is row 1 of
    // section 2. The row of section 0 packs to 0 and does nothing here, since its own buttons act.
    switch (indexPath.section * 10 + indexPath.row) {
    case 10:
        // Only the recommendations entry is gated; the other entries also open for guests.
        if (checkUserHasLogin())
            push(std::make_unique<MyRecommendViewController>(QStringLiteral("recommend"), QStringLiteral("我的推荐")));
        break;
    case 11:
        push(std::make_unique<DongleSetViewController>());
        break;
    case 12:
        push(std::make_unique<LocalMediaViewController>());
        break;
    case 20:
        push(std::make_unique<ActivityViewController>());
        break;
    case 21:
        push(std::make_unique<SettingViewController>());
        break;
    default:
        break;
    }
}
