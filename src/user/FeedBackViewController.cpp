/*
 * Builds and runs a feedback form: a scroll view holding a tips label, five radio-style kind keys,
 * a contact field, a message box and a commit button. The chosen kind's title is kept in
 * m_tipsType and is sent as the feedback's title. An event filter on the screen, the scroll view
 * and both inputs scrolls the form to fixed offsets when an input takes focus, and drops focus
 * when the background is pressed. Commit refuses an empty message. Otherwise it posts the escaped
 * fields through the shared RemoteServerManager with this screen as delegate, and the reply hides
 * the busy indicator and shows the server's message.
 */
#include "FeedBackViewController.h"

#include "AppDelegate.h"
#include "BusyHUD.h"
#include "CommonMethod.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "ParsonalDefault.h"
#include "PlayModels.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"

#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The identity the request is sent with; replies carrying any other identity show no message.
const QString kFeedBackType = QStringLiteral("FEED_BACK_TYPE");

// Where the kind keys sit, in the order of the kinds.
constexpr QPointF kKindPlaces[FeedBackViewController::kKindCount] = {
    {24, 97}, {24, 124}, {24, 151}, {195, 97}, {195, 124}};

// Shared by the contact field and the message box; the message box adds a transparent background
// to it.
const QString kFieldStyle = QStringLiteral("border: 1px solid rgb(128, 128, 128); border-radius: 5px;");

} // namespace

FeedBackViewController::FeedBackViewController(QObject *parent)
    : CustomViewController(parent)
{}

void FeedBackViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), ui::rgb(238, 237, 243));
    setNaviBarTitle(QStringLiteral("意见反馈"));
    // Must be set before the helpers below, since each adds its views to this scroll view's
    // content.
    m_contentView = createContentView();
    createFeedBackTips();
    heading(QStringLiteral("选择反馈问题的类型:"), 70);
    createSelectFeedIdeas();
    createFeedBackContact();
    createFeedBackMessage();
    createCommitButton();
    // The screen, the scroll view and its content all get the filter, so a press on any of them
    // ends editing.
    view()->installEventFilter(this);
    m_contentView->installEventFilter(this);
    m_contentView->contentView()->installEventFilter(this);
}

void FeedBackViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

// The form ----------------------------------------------------------------------------------

ScrollView *FeedBackViewController::createContentView()
{
    const DeviceProfile &screen = DeviceProfile::current();
    // Starts below the 44-point navigation bar and fills the rest of the screen.
    auto *scroll = new ScrollView(QRectF(0, 44, screen.width, screen.height - 44));
    ui::setBackgroundColor(scroll, Qt::transparent);
    scroll->showsVerticalScrollIndicator = false;
    // One point taller than the visible area, so there is always some vertical range for the
    // offsets below to scroll through.
    scroll->setContentSize(QSizeF(screen.width, screen.height - 44 + 1));
    ui::addSubview(view(), scroll);
    return scroll;
}

Label *FeedBackViewController::createFeedBackTips()
{
    const qreal width = DeviceProfile::current().width;
    Label *tips =
        CustomControls::createLabelWithFrame(QRectF(20, 16, width - 40, 45), ui::systemFont(16), Qt::gray, kTipsTag);
    tips->setTextAlignment(Qt::AlignLeft);
    tips->setNumberOfLines(2);
    tips->setText(QStringLiteral("您的意见和建议是我们前进的最大动力，我们将尽快采取解决方法，谢谢！"));
    ui::addSubview(m_contentView->contentView(), tips);
    return tips;
}

Label *FeedBackViewController::heading(const QString &text, qreal y)
{
    const qreal width = DeviceProfile::current().width;
    Label *label =
        CustomControls::createLabelWithFrame(QRectF(20, y, width - 40, 16), ui::systemFont(16), Qt::black, kHeadingTag);
    label->setText(text);
    ui::addSubview(m_contentView->contentView(), label);
    return label;
}

void FeedBackViewController::createSelectFeedIdeas()
{
    const QStringList kinds = ParsonalDefault::feedbackIdeasType();
    for (int i = 0; i < kKindCount; ++i) {
        // Each key carries three tags, kFirstKindTag, kFirstLabelTag and kFirstMarkTag plus i,
        // which feedIdeasClick uses to find its index, title and mark.
        auto *key = new Button(QRectF(kKindPlaces[i], QSizeF(90, 16)));
        ui::setTag(key, kFirstKindTag + i);
        Label *title = CustomControls::createLabelWithFrame(QRectF(0, 0, 70, 16), ui::systemFont(16), Qt::gray,
                                                            kFirstLabelTag + i);
        // value() gives an empty title if the settings list has fewer than five entries.
        title->setText(kinds.value(i));
        // Lets a press on the title fall through to the key.
        ui::setUserInteractionEnabled(title, false);
        ui::addSubview(key, title);
        ImageView *mark = CustomControls::createImgView(
            QRectF(74, 0, 16, 16), Images::named(QStringLiteral("Parsonal_unMark")), kFirstMarkTag + i);
        ui::addSubview(key, mark);
        connect(key, &Button::clicked, this, [this, key] { feedIdeasClick(key); });
        ui::addSubview(m_contentView->contentView(), key);
    }
}

void FeedBackViewController::createFeedBackContact()
{
    heading(QStringLiteral("联系方式:"), 188);
    const qreal width = DeviceProfile::current().width;
    auto *field = new TextField(QRectF(20, 215, width - 40, 38));
    ui::setTag(field, kContactTag);
    field->setStyleSheet(kFieldStyle);
    field->setPlaceholderText(QStringLiteral("  请填写邮箱，QQ，电话"));
    field->installEventFilter(this);
    connect(field, &TextField::returnPressed, this, [this] {
        // The contact field has no focus-out handling in the filter, so the return key scrolls the
        // form back itself.
        scrollTo(restOffset());
        if (m_contactField)
            m_contactField->clearFocus();
    });
    ui::addSubview(m_contentView->contentView(), field);
    m_contactField = field;
}

void FeedBackViewController::createFeedBackMessage()
{
    heading(QStringLiteral("问题描述:"), 263);
    const qreal width = DeviceProfile::current().width;
    auto *text = new TextView;
    ui::setFrame(text, QRectF(20, 290, width - 40, 75));
    ui::setTag(text, kMessageTag);
    text->setFont(ui::systemFont(15));
    text->setStyleSheet(kFieldStyle + QStringLiteral(" background: transparent;"));
    text->installEventFilter(this);
    ui::addSubview(m_contentView->contentView(), text);
    m_messageView = text;
}

void FeedBackViewController::createCommitButton()
{
    const qreal width = DeviceProfile::current().width;
    // A 150-by-36 button centred on the screen's width, with its centre at y 394.
    auto *commit = new Button(QRectF(width / 2 - 75, 394 - 18, 150, 36));
    ui::setTag(commit, kCommitTag);
    ui::setBackgroundColor(commit, Qt::transparent);
    commit->setBackgroundImage(Images::named(QStringLiteral("Parsonal_commit")));
    commit->setBackgroundImage(Images::named(QStringLiteral("Parsonal_commit_press")), Button::Highlighted);
    connect(commit, &Button::clicked, this, &FeedBackViewController::feedBtnClick);
    ui::addSubview(m_contentView->contentView(), commit);
}

// Kinds -------------------------------------------------------------------------------------

void FeedBackViewController::feedIdeasClick(Button *key)
{
    if (!key || !m_contentView)
        return;
    // The index comes from the key's tag; a key whose tag is out of range is ignored.
    const int index = ui::tag(key) - kFirstKindTag;
    if (index < 0 || index >= kKindCount)
        return;
    QWidget *content = m_contentView->contentView();
    // Works like a radio group: the pressed key's mark is set and the other four are cleared.
    for (int i = 0; i < kKindCount; ++i) {
        if (auto *mark = ui::viewWithTag<ImageView>(content, kFirstMarkTag + i))
            mark->setImage(
                Images::named(i == index ? QStringLiteral("Parsonal_Mark") : QStringLiteral("Parsonal_unMark")));
    }
    // No kind chosen leaves m_tipsType empty, and the feedback goes out with an empty title.
    if (auto *title = ui::viewWithTag<Label>(key, kFirstLabelTag + index))
        m_tipsType = title->text();
}

// Editing -----------------------------------------------------------------------------------

qreal FeedBackViewController::restOffset()
{
    // Takes the major version before the first dot: "6.1" gives 6 and offset 0, "8.0" gives -20. A
    // version that is not a number parses as 0 and also gives 0.
    return DeviceProfile::current().systemVersion.section(QLatin1Char('.'), 0, 0).toInt() < 7 ? 0 : -20;
}

void FeedBackViewController::scrollTo(qreal y)
{
    if (m_contentView)
        m_contentView->setContentOffset(QPointF(0, y), true);
}

void FeedBackViewController::endEditing()
{
    if (m_contactField && m_contactField->hasFocus())
        m_contactField->clearFocus();
    if (m_messageView && m_messageView->hasFocus())
        m_messageView->clearFocus();
}

bool FeedBackViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Focus on an input moves the form to that input's fixed offset, keeping it clear of the
    // keyboard area.
    if (watched == m_contactField.data() && event->type() == QEvent::FocusIn)
        scrollTo(kContactOffset);
    else if (watched == m_messageView.data() && event->type() == QEvent::FocusIn)
        scrollTo(kMessageOffset);
    else if (watched == m_messageView.data() && event->type() == QEvent::FocusOut) {
        // Leaving the message box returns the form to its resting offset.
        scrollTo(restOffset());
        endEditing();
    } else if (event->type() == QEvent::MouseButtonPress && isViewLoaded() &&
               (watched == view() || watched == m_contentView.data() ||
                (m_contentView && watched == m_contentView->contentView())))
        endEditing();
    // Every event is still passed on, so the filter never consumes a press or a focus change.
    return CustomViewController::eventFilter(watched, event);
}

// Submitting --------------------------------------------------------------------------------

void FeedBackViewController::feedBtnClick()
{
    if (checkInputMessage())
        feedBackRequest();
}

bool FeedBackViewController::checkInputMessage()
{
    // Only an empty text is refused; a message of spaces passes.
    if (!m_messageView || m_messageView->text().isEmpty()) {
        CustomControls::showProgressMessageInView(view(), QStringLiteral("请输入您的反馈信息"));
        if (m_messageView)
            m_messageView->setFocus();
        return false;
    }
    endEditing();
    return true;
}

QString FeedBackViewController::feedbackJson(const QString &contact, const QString &content, const QString &title,
                                             const QString &device)
{
    // The server reads the values escaped; the form writer escapes the whole text once more.
    const auto esc = &CommonMethod::encodeToPercentEscapeString;
    const QJsonObject object{
        {QStringLiteral("contact"), esc(contact)},
        {QStringLiteral("content"), esc(content)},
        {QStringLiteral("title"), esc(title)},
        {QStringLiteral("device"), esc(device)},
    };
    // Compact output keeps the JSON on one line before the form writer escapes it again.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void FeedBackViewController::feedBackRequest()
{
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = manager.baseRequestURLString(QStringLiteral("analyse.addFeedBack"));
    const QString json =
        feedbackJson(m_contactField ? m_contactField->text() : QString(),
                     m_messageView ? m_messageView->text() : QString(), m_tipsType, AppDelegate::appVersion());
    // Signed out, the token goes empty; the service takes feedback from anyone.
    const RequestQuery form = RequestQuery().keyPair().add(QStringLiteral("feedbackJson"), json).token();
    // The busy indicator stays up until one of the two delegate callbacks below hides it.
    BusyHUD(view(), true);
    // The manager is shared, so this screen makes itself the delegate before each post to receive
    // the reply.
    manager.setRemoteDelegate(this);
    manager.asyncPostRequestWithString(url, form.items(), kFeedBackType);
}

void FeedBackViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Hidden before the identity check, so even a reply with another identity clears the
    // indicator.
    hideBusyHUDs(view());
    if (identity != kFeedBackType)
        return;
    // The message shown comes from the reply's status, whether the server accepted the feedback or
    // not.
    const ResponseModel status(CommonMethod::validateResult(reply, QStringLiteral("responseStatus")));
    CustomControls::showProgressMessageInView(view(), RecordJson::keyText(status.msg));
}

void FeedBackViewController::didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity)
{
    Q_UNUSED(error);
    Q_UNUSED(identity);
    // A failure shows no message; the form keeps its contents, so the user can press commit again.
    hideBusyHUDs(view());
}
