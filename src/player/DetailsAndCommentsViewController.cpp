/*
 * Builds the details row of the details-and-comments module and runs the module itself: requests
 * to the shared remote manager, their replies, the table and the comment editor. Details and
 * publish replies are routed by their identity string, while comment pages go through the paging
 * member, whose reload callback redraws the table. The table has a details row, an entry row, then
 * one row per comment in the paging piece's commentArr. The details cell reports its unfolded
 * height through videoDescriptionShow, which stores it as row 0's height. The entry row opens a
 * dimmed overlay and a text bar in the key window; keyboard notifications move the bar, and Send
 * publishes, after which a success starts a new first page.
 */
#include "DetailsAndCommentsViewController.h"
#include "AppTheme.h"

#include "Animation.h"
#include "AppManager.h"
#include "CommonMethod.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "SoftKeyboard.h"
#include "TapGestureRecognizer.h"
#include "Window.h"

#include <QTransform>

#include <limits>

namespace {

// Colour of the secondary lines and the score unit.
const QColor kSystemGrey(128, 128, 128);

// Layout width comes from the device profile rather than the module's view, so detail cells are
// always laid out at full screen width.
qreal screenWidth()
{
    return DeviceProfile::current().width;
}

// Makes a transparent label at the given frame, font size, colour and tag, as a child of parent,
// and returns it so callers can set text or alignment.
Label *addLabel(QWidget *parent, const QRectF &frame, qreal points, const QColor &color, int tag)
{
    auto *label = new Label(frame, parent);
    ui::setBackgroundColor(label, Qt::transparent);
    label->setFont(ui::systemFont(points));
    label->setTextColor(color);
    ui::setTag(label, tag);
    return label;
}

// Rows 0 and 1 share one look.
void giveDetailRowLook(TableViewCell *cell)
{
    // The cell clips to its bounds, so the synopsis button beyond the row height stored in
    // videoDetailHeight does not spill into the rows below.
    cell->selectionEnabled = false;
    cell->layer().masksToBounds = true;
    cell->layer().borderWidth = 1;
    cell->layer().borderColor = ui::rgb(250, 250, 250);
    ui::setBackgroundColor(cell, Qt::transparent);
}

QWidget *keyWindow()
{
    return Application::shared().keyWindow();
}

// Measures the synopsis in the synopsis button's width (screen − 20) at the label's 14-point font,
// with an unbounded height, so the result is the full wrapped text height.
qreal synopsisHeight(const QString &text)
{
    return CommonMethod::sizeWithText(text, QSizeF(screenWidth() - 20, std::numeric_limits<int>::max()),
                                      ui::systemFont(14))
        .height();
}

} // namespace

// ---------------------------------------------------------------- VideoDetailTableViewCell

VideoDetailTableViewCell::VideoDetailTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    // The intro content must come second: placeArrow looks up the button that
    // createVideoIntroContent has just added.
    createCellContent();
    createVideoIntroContent();
}

void VideoDetailTableViewCell::createCellContent()
{
    const qreal w = screenWidth();
    QWidget *content = contentView();
    auto *poster = new ImageView(content);
    // The poster spans x 10–100, so the labels start at x 108.
    ui::setFrame(poster, 10, 10, 90, 120);
    ui::setBackgroundColor(poster, Qt::transparent);
    ui::setTag(poster, kPosterTag);

    // The title stops short of the score: at width 375 it covers 108–295, the score 315–345 and
    // the unit "分" 345–375.
    addLabel(content, QRectF(108, 10, w - 188, 20), 15, Qt::black, kTitleTag);
    // Five 20-point lines at y 30, 50, 70, 90 and 110, tagged kDirectorTag to kDirectorTag + 4;
    // updateCellContentWithData fills them as director, region, cast, type and year.
    for (int line = 0; line < 5; ++line)
        addLabel(content, QRectF(108, 30 + 20 * line, w - 118, 20), 13, kSystemGrey, kDirectorTag + line);
    addLabel(content, QRectF(w - 60, 10, 30, 20), 15, AppTheme::selectionGreen(), kScoreTag)
        ->setTextAlignment(Qt::AlignRight);
    // The unit sits 2 points lower than the score, with tag kScoreTag + 1.
    Label *unit = addLabel(content, QRectF(w - 30, 12, 30, 20), 12, kSystemGrey, kScoreTag + 1);
    unit->setText(QStringLiteral("分"));
}

void VideoDetailTableViewCell::createVideoIntroContent()
{
    const qreal w = screenWidth();
    QWidget *content = contentView();
    // The heading starts at y 135, just under the poster's bottom edge at 130.
    addLabel(content, QRectF(10, 135, w - 20, 24), 15, ui::rgb(79, 79, 79), kIntroTitleTag)
        ->setText(QStringLiteral("剧情介绍"));

    // Folded, the button spans y 159 to 213; it stays hidden until updateCellContentWithData fills
    // the cell.
    auto *button = new Button(QRectF(10, 159, w - 20, 54), content);
    ui::setBackgroundColor(button, Qt::transparent);
    ui::setTag(button, kIntroButtonTag);
    connect(button, &Button::clicked, this, &VideoDetailTableViewCell::introTouch);
    button->hide();

    // The label is 12 points shorter than the button, leaving a strip for the arrow; unlimited
    // lines, but the 42-point frame cuts the text while folded.
    Label *synopsis = addLabel(button, QRectF(0, 0, w - 20, 42), 14, kSystemGrey, kIntroLabelTag);
    synopsis->setNumberOfLines(0);

    auto *arrow = new ImageView(Images::named(QStringLiteral("Media_arrowDown")), button);
    ui::setFrame(arrow, 0, 0, 12, 12);
    ui::setTag(arrow, kArrowTag);
    // Folded, the arrow's centre is at y 48, the middle of the 12-point strip under the 42-point
    // label.
    placeArrow(42);
}

void VideoDetailTableViewCell::placeArrow(qreal labelHeight)
{
    // Found by tag on every call; nothing moves if the button or the arrow is missing.
    auto *button = ui::viewWithTag<Button>(contentView(), kIntroButtonTag);
    if (QWidget *arrow = button ? ui::viewWithTag(button, kArrowTag) : nullptr)
        ui::setCenter(arrow, QPointF(button->width() / 2.0, labelHeight + 6));
}

void VideoDetailTableViewCell::updateCellContentWithData(const MovieListModel &detail)
{
    QWidget *content = contentView();
    // The default image shows until the poster URL loads.
    if (auto *poster = ui::viewWithTag<ImageView>(content, kPosterTag))
        poster->setImageWithUrl(QUrl(RecordJson::keyText(detail.bpic)),
                                Images::named(QStringLiteral("Tolva_Default_Small")));
    // Each tag is paired with its text, so one loop fills every label; prefixed lines keep their
    // prefix even when the field is empty.
    const std::pair<int, QString> lines[] = {
        {kTitleTag, RecordJson::keyText(detail.title)},
        {kDirectorTag, QStringLiteral("导演: %1").arg(RecordJson::keyText(detail.director))},
        {kDirectorTag + 1, QStringLiteral("地区: %1").arg(RecordJson::keyText(detail.origion))},
        {kDirectorTag + 2, QStringLiteral("主演: %1").arg(RecordJson::keyText(detail.actor))},
        {kDirectorTag + 3, QStringLiteral("类型: %1").arg(RecordJson::keyText(detail.type))},
        {kDirectorTag + 4, QStringLiteral("年代: %1").arg(RecordJson::keyText(detail.year))},
        {kScoreTag, RecordJson::keyText(detail.score)},
    };
    for (const auto &[tag, text] : lines)
        if (auto *label = ui::viewWithTag<Label>(content, tag))
            label->setText(text);
    if (auto *synopsis = ui::viewWithTag<Label>(content, kIntroLabelTag)) {
        const QString desc = RecordJson::keyText(detail.desc);
        // An empty description gets a placeholder, so after an update the synopsis is never empty
        // and introTouch can always fold and unfold it.
        synopsis->setText(desc.isEmpty() ? QStringLiteral("还没有该影片的详情哦~") : desc);
    }
    if (QWidget *button = ui::viewWithTag(content, kIntroButtonTag))
        button->show();
}

void VideoDetailTableViewCell::introTouch()
{
    auto *button = ui::viewWithTag<Button>(contentView(), kIntroButtonTag);
    auto *synopsis = button ? ui::viewWithTag<Label>(button, kIntroLabelTag) : nullptr;
    auto *arrow = button ? ui::viewWithTag<ImageView>(button, kArrowTag) : nullptr;
    // Nothing happens before the cell has been filled.
    if (!synopsis || synopsis->text().isEmpty())
        return;
    const qreal w = screenWidth();
    // The button's selected state is the unfolded state; each touch flips it. Unfolded, the height
    // is the text height + 12: text 80 gives a 92-point button, an 80-point label and the arrow
    // centred at 86.
    if (button->isSelected()) {
        button->setSelected(false);
        ui::setFrame(button, 10, 159, w - 20, 54);
        m_arrowRotation = 0;
    } else {
        const qreal h = synopsisHeight(synopsis->text());
        button->setSelected(true);
        ui::setFrame(button, 10, 159, w - 20, h + 12);
        m_arrowRotation = 180;
    }
    // The arrow is rotated from the unrotated image each time, so turns never add up: 0° folded,
    // 180° unfolded.
    if (arrow)
        arrow->setImage(Images::named(QStringLiteral("Media_arrowDown"))
                            .transformed(QTransform().rotate(m_arrowRotation), Qt::SmoothTransformation));
    // The label always fills the button except the 12-point arrow strip.
    ui::setFrame(synopsis, 0, 0, button->width(), button->height() - 12);
    placeArrow(synopsis->height());
    // The height sent is the button's bottom edge in the cell: unfolded with a 92-point button, 92
    // + 159 = 251.
    if (VideoDetailCellDelegate *delegate = m_delegate.get())
        delegate->videoDescriptionShow(button->isSelected(), button->height() + 159);
}

// ---------------------------------------------------------------- the module

DetailsAndCommentsViewController::DetailsAndCommentsViewController(qreal height, QObject *parent)
    : VideoModulePage(QStringLiteral("DetailsAndCommentsViewController"), height, parent)
    , m_paging(this, [this](bool) { reloadTable(); })
{}

// The observer is removed before the keyboard is resigned, so a will-hide notification is no
// longer delivered to this module while it is being destroyed.
DetailsAndCommentsViewController::~DetailsAndCommentsViewController()
{
    // The overlay and the bar live in the key window; they go with the module.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_keyBoardView && SoftKeyboard::isFirstResponder(m_keyBoardView->textView()))
        SoftKeyboard::resignFirstResponder(m_keyBoardView->textView());
    // The overlay and the bar are children of the key window, so the module deletes them itself;
    // either pointer may already be null.
    delete m_editCommentView.data();
    delete m_keyBoardView.data();
}

void DetailsAndCommentsViewController::viewDidLoad()
{
    VideoModulePage::viewDidLoad();
    // The table fills the module: screen width by the page height.
    m_tableView = new TableView(QRectF(0, 0, screenWidth(), viewHeight()), TableView::Style::Grouped, view());
    ui::setBackgroundColor(m_tableView, Qt::transparent);
    m_tableView->scrollEnabled = true;
    m_tableView->separatorInsetLeft = 0;
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    // Pulling the footer asks the paging piece for the next page.
    m_paging.addFooter(m_tableView, [this] { footRefreshing(); });
}

void DetailsAndCommentsViewController::reloadTable()
{
    // Paging replies can arrive before viewDidLoad has made the table, or after it is gone.
    if (m_tableView)
        m_tableView->reloadData();
}

// Requests ------------------------------------------------------------------------------------------

void DetailsAndCommentsViewController::requestDetailsWithType(const QString &type, const QString &videoId,
                                                              const QString &identity)
{
    record(QStringLiteral("requestDetailsWithType"), {type, videoId, identity});
    // Type and id are stored on the paging piece, so later pages and a published comment use the
    // same video.
    m_paging.videoType = type;
    m_paging.videoIds = videoId;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    // The reply comes back to didReceiveResponse with the given identity; only kDetailIdentity is
    // acted on there.
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("video.detail")))
                            .keyPair()
                            .add(QStringLiteral("columnType"), type)
                            .add(QStringLiteral("id"), videoId)
                            .url();
    // The delegate is set before every request because the manager is a shared instance.
    manager.setRemoteDelegate(this);
    manager.asyncGetRequestWithString(url, identity);
}

void DetailsAndCommentsViewController::requestUserCommentsWithType(const QString &type, const QString &videoId,
                                                                   const QString &identity)
{
    record(QStringLiteral("requestUserCommentsWithType"), {type, videoId, identity});
    m_paging.videoType = type;
    m_paging.videoIds = videoId;
    // A first page always goes out (a new video, or the list after a comment is published).
    if (identity == CommentPaging::kFirstPageIdentity)
        m_paging.requestFirstPage(true);
    else
        m_paging.footRefreshing();
}

void DetailsAndCommentsViewController::requestPublishCommentWithType(const QString &type, const QString &videoId,
                                                                     const QString &content, const QString &identity)
{
    // The text and the token are escaped once, by the query builder, like every value.
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    // token() adds the signed-in user's token; the reply arrives under kCommentIdentity.
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("video.addComment")))
                            .keyPair()
                            .add(QStringLiteral("columnType"), type)
                            .add(QStringLiteral("videoId"), videoId)
                            .add(QStringLiteral("content"), content)
                            .token()
                            .url();
    manager.setRemoteDelegate(this);
    manager.asyncGetRequestWithString(url, identity);
}

void DetailsAndCommentsViewController::footRefreshing()
{
    m_paging.footRefreshing();
}

// Replies -------------------------------------------------------------------------------------------

void DetailsAndCommentsViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Any other identity is ignored here.
    if (identity == kDetailIdentity)
        takeDetail(reply);
    else if (identity == kCommentIdentity)
        takePublishReply(reply);
}

void DetailsAndCommentsViewController::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &)
{
    // The request layer shows its toast; the pages' failures go to the paging piece.
}

void DetailsAndCommentsViewController::takeDetail(const QJsonValue &reply)
{
    // The "video" object is read from the reply; its star names are also stored app-wide.
    MovieListModel detail(CommonMethod::validateResult(reply, QStringLiteral("video")));
    AppManager::instance().starNameArray = detail.starNames();
    // Once the model is set, the entry row shows its heading and button on the next redraw.
    m_videoDetailModel = std::move(detail);
    // The fold state and the row height stay as they were.
    reloadTable();
}

void DetailsAndCommentsViewController::takePublishReply(const QJsonValue &reply)
{
    const ResponseModel status(CommonMethod::validateResult(reply, QStringLiteral("responseStatus")));
    const QString msg = RecordJson::keyText(status.msg);
    QWidget *window = keyWindow();
    // Success is decided only by this exact message text; a success reloads page 1 as a new round,
    // which replaces the comment list.
    if (msg == QStringLiteral("操作成功")) {
        if (window)
            CustomControls::showProgressSuccessInView(window, msg);
        requestUserCommentsWithType(m_paging.videoType, m_paging.videoIds, CommentPaging::kFirstPageIdentity);
        return;
    }
    // A refusal is not a success: its text with the failure mark, and the list stays.
    if (!msg.isEmpty() && window)
        CustomControls::showProgressFailedInView(window, msg);
}

// The table -----------------------------------------------------------------------------------------

int DetailsAndCommentsViewController::numberOfRows(TableView *, int)
{
    // Two fixed rows come first, so an empty comment list still shows details and entry.
    return int(m_paging.commentArr.size()) + 2;
}

qreal DetailsAndCommentsViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row == 0)
        return videoDetailHeight;
    if (indexPath.row == 1)
        return kEntryRowHeight;
    const int at = indexPath.row - 2;
    // A row beyond the list, e.g. during a reload, gets the minimum comment height.
    if (at >= m_paging.commentArr.size())
        return UserCommentTableViewCell::kMinimumHeight;
    return UserCommentTableViewCell::commmentCellHeight(RecordJson::keyText(m_paging.commentArr.at(at).content),
                                                        screenWidth());
}

TableViewCell *DetailsAndCommentsViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.row == 0)
        return drawVideoDetailWithTable(table);
    if (indexPath.row == 1)
        return drawCommentWithTable(table);
    return drawUserCommentWithTable(table, indexPath);
}

TableViewCell *DetailsAndCommentsViewController::drawVideoDetailWithTable(TableView *table)
{
    const QString &identifier = VideoDetailTableViewCell::kReuseIdentifier;
    // A new cell is made when none is queued or the queued one is of another type.
    auto *cell = qobject_cast<VideoDetailTableViewCell *>(table->dequeueReusableCell(identifier));
    if (!cell)
        cell = new VideoDetailTableViewCell(identifier);
    // Look and delegate are set on every draw, so a reused cell gets them too.
    giveDetailRowLook(cell);
    cell->setVideoDetailCellDelegate(this);
    if (m_videoDetailModel)
        cell->updateCellContentWithData(*m_videoDetailModel);
    return cell;
}

TableViewCell *DetailsAndCommentsViewController::drawCommentWithTable(TableView *table)
{
    const QString &identifier = CommentTableViewCell::kReuseIdentifier;
    auto *cell = qobject_cast<CommentTableViewCell *>(table->dequeueReusableCell(identifier));
    if (!cell)
        cell = new CommentTableViewCell(identifier);
    giveDetailRowLook(cell);
    cell->setCommentDelegate(this);
    // The heading and the entry only once the details are in.
    if (m_videoDetailModel)
        cell->updataCommentCell();
    return cell;
}

TableViewCell *DetailsAndCommentsViewController::drawUserCommentWithTable(TableView *table, const IndexPath &indexPath)
{
    const QString &identifier = UserCommentTableViewCell::kReuseIdentifier;
    auto *cell = qobject_cast<UserCommentTableViewCell *>(table->dequeueReusableCell(identifier));
    if (!cell) {
        // Comment cells take the module view's width, not the screen's.
        cell = new UserCommentTableViewCell(identifier, view()->width());
        cell->selectionEnabled = false;
    }
    ui::setBackgroundColor(cell, Qt::transparent);
    const int at = indexPath.row - 2;
    // Out-of-range rows keep the reused cell's old content.
    if (at >= 0 && at < m_paging.commentArr.size())
        cell->updataUserCommentCellWithData(m_paging.commentArr.at(at), heightForRow(table, indexPath));
    return cell;
}

void DetailsAndCommentsViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // Rows only flash: the selection is cleared at once, without animation.
    table->deselectRow(indexPath, false);
}

void DetailsAndCommentsViewController::videoDescriptionShow(bool unfolded, double height)
{
    // Folding uses kFoldedHeight (214) rather than the height sent (54 + 159 = 213).
    videoDetailHeight = unfolded ? height : VideoDetailTableViewCell::kFoldedHeight;
    reloadTable();
}

// The editor ----------------------------------------------------------------------------------------

void DetailsAndCommentsViewController::commentDidBeginEdit()
{
    AppManager &app = AppManager::instance();
    // Without a login no editor opens; isUserComment is set before the delegate shows the login
    // sheet.
    if (!app.isUserLogin) {
        // The login sheet covers the screen, which keeps its player and modules for it.
        app.isUserComment = true;
        if (DetailAndCommentsDelegate *delegate = m_delegate.get())
            delegate->guideUserToLogin();
        return;
    }
    QWidget *window = keyWindow();
    if (!window)
        return;
    // Stays true while the editor is open; removeEditCommentView sets it back to false.
    app.isScreenPortrait = true;
    createEditCommentViewInView(window);

    // The two keyboard observers are added once for the module's life; the destructor removes
    // them.
    if (!m_observesKeyboard) {
        m_observesKeyboard = true;
        NotificationCenter &center = NotificationCenter::defaultCenter();
        center.addObserver(this, SoftKeyboard::kWillShowNotification,
                           [this](const Notification &note) { keyboardShow(note); });
        center.addObserver(this, SoftKeyboard::kWillHideNotification,
                           [this](const Notification &note) { keyboardHide(note); });
    }

    const DeviceProfile &screen = DeviceProfile::current();
    // The bar is made once, 44 points tall at the screen's bottom, and reused; keyboardHide takes
    // it out of the window, so it is put back into the window on every edit.
    if (!m_keyBoardView)
        m_keyBoardView = new YcKeyBoardView(QRectF(0, screen.height - kBarHeight, screen.width, kBarHeight));
    m_keyBoardView->setDelegate(this);
    SoftKeyboard::setReturnKeyType(m_keyBoardView->textView(), SoftKeyboard::ReturnKey::Send);
    m_keyBoardView->setParent(window);
    // Re-applies the stored base frame after reparenting.
    m_keyBoardView->setBaseFrame(m_keyBoardView->baseFrame());
    m_keyBoardView->show();
    m_keyBoardView->raise();
    // Focusing the text view brings up the keyboard, whose will-show notification moves the bar
    // up.
    SoftKeyboard::becomeFirstResponder(m_keyBoardView->textView());
}

void DetailsAndCommentsViewController::createEditCommentViewInView(QWidget *window)
{
    if (m_editCommentView)
        return;
    const DeviceProfile &screen = DeviceProfile::current();
    // A full-screen grey layer at 0.3 opacity; a tap on it cancels the comment.
    auto *overlay = new View(QRectF(0, 0, screen.width, screen.height));
    ui::setBackgroundColor(overlay, QColor::fromRgbF(0.2, 0.2, 0.2, 0.3));
    auto *tap = new TapGestureRecognizer(overlay);
    connect(tap, &TapGestureRecognizer::tapped, this, &DetailsAndCommentsViewController::cancelComment);
    m_editCommentView = overlay;
    // Starts invisible and fades to 0.3 over 0.25 s.
    ui::setAlpha(overlay, 0);
    ui::addSubview(window, overlay);
    ui::animate(overlay, 0.25, [overlay](double t) { ui::setAlpha(overlay, 0.3 * t); });
}

void DetailsAndCommentsViewController::keyboardShow(const Notification &note)
{
    YcKeyBoardView *bar = m_keyBoardView;
    if (!bar)
        return;
    // The bar rises by the keyboard's height: with k = 216 its translation ends at −216, putting
    // its bottom edge on the keyboard's top.
    const qreal k = note.userInfo.value(SoftKeyboard::kEndFrameHeightKey).toDouble();
    const double duration = note.userInfo.value(SoftKeyboard::kAnimationDurationKey).toDouble();
    // Starting from the current translation and alpha keeps an interrupted animation from jumping.
    const qreal fromY = bar->translationY();
    const qreal fromAlpha = ui::alpha(bar);
    ui::animate(bar, duration, [bar, fromY, fromAlpha, k](double t) {
        ui::setAlpha(bar, fromAlpha + (1 - fromAlpha) * t);
        bar->setTranslationY(fromY + (-k - fromY) * t);
    });
}

void DetailsAndCommentsViewController::keyboardHide(const Notification &note)
{
    YcKeyBoardView *bar = m_keyBoardView;
    if (!bar)
        return;
    const double duration = note.userInfo.value(SoftKeyboard::kAnimationDurationKey).toDouble();
    const qreal fromY = bar->translationY();
    const qreal fromAlpha = ui::alpha(bar);
    // The bar slides back to its base frame while fading out, then leaves the window.
    ui::animate(
        bar, duration,
        [bar, fromY, fromAlpha](double t) {
            ui::setAlpha(bar, fromAlpha * (1 - t));
            bar->setTranslationY(fromY * (1 - t));
        },
        [bar] {
            // Out of the window; text that was not sent is lost.
            bar->hide();
            bar->setParent(nullptr);
            bar->textView()->clear();
        });
}

void DetailsAndCommentsViewController::keyBoardViewHide(YcKeyBoardView *, TextView *textView)
{
    const QString text = textView->text();
    // An empty text keeps the editor open and shows a hint.
    if (text.isEmpty()) {
        AppManager::instance().isScreenPortrait = true;
        if (QWidget *window = keyWindow())
            CustomControls::showProgressMessageInView(window, QStringLiteral("请输入评论内容"));
        return;
    }
    // The editor closes before the request goes out.
    removeEditCommentView();
    // Only the empty text is refused: spaces are sent.
    requestPublishCommentWithType(m_paging.videoType, m_paging.videoIds, text, kCommentIdentity);
}

void DetailsAndCommentsViewController::cancelComment()
{
    removeEditCommentView();
}

void DetailsAndCommentsViewController::removeEditCommentView()
{
    View *overlay = m_editCommentView;
    // Skips when there is no overlay, it has already faded, there is no bar, or the text view no
    // longer has focus.
    if (!overlay || ui::alpha(overlay) <= 0 || !m_keyBoardView ||
        !SoftKeyboard::isFirstResponder(m_keyBoardView->textView()))
        return;
    const qreal from = ui::alpha(overlay);
    ui::animate(
        overlay, 0.3, [overlay, from](double t) { ui::setAlpha(overlay, from * (1 - t)); },
        [this, overlay] {
            ui::removeFromSuperview(overlay);
            if (m_editCommentView == overlay)
                m_editCommentView = nullptr;
        });
    // Resigning focus lowers the keyboard, and its will-hide notification slides the bar away.
    SoftKeyboard::resignFirstResponder(m_keyBoardView->textView());
    AppManager::instance().isScreenPortrait = false;
}
