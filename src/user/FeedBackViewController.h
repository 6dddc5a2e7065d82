#pragma once

#include "Controls.h"
#include "CustomViewController.h"
#include "RemoteSearverDelegate.h"
#include "ScrollView.h"

#include <QPointer>

// The feedback form ("意见反馈"): one of five kinds, an optional contact and the description,
// posted to the service; the server's message is shown and the form keeps its contents.
class FeedBackViewController : public CustomViewController, public RemoteSearverDelegate
{
    Q_OBJECT
public:
    static constexpr int kTipsTag = 10;
    static constexpr int kHeadingTag = 11;
    static constexpr int kFirstKindTag = 12;  // keys 12..16
    static constexpr int kFirstLabelTag = 30; // their labels 30..34
    static constexpr int kFirstMarkTag = 40;  // their marks 40..44
    static constexpr int kKindCount = 5;
    static constexpr int kContactTag = 110;
    static constexpr int kMessageTag = 111;
    static constexpr int kCommitTag = 112; // the submit key, for the tour
    static constexpr qreal kContactOffset = 84;
    static constexpr qreal kMessageOffset = 164;

    explicit FeedBackViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    QString tipsType() const { return m_tipsType; }
    ScrollView *contentView() const { return m_contentView; }
    TextField *contactField() const { return m_contactField; }
    TextView *messageView() const { return m_messageView; }

    void feedIdeasClick(Button *key);
    void feedBtnClick();
    bool checkInputMessage();
    void feedBackRequest();
    // The feedbackJson text: every value percent-escaped before the object is written.
    static QString feedbackJson(const QString &contact, const QString &content, const QString &title,
                                const QString &device);

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScrollView *createContentView();
    Label *createFeedBackTips();
    void createSelectFeedIdeas();
    void createFeedBackContact();
    void createFeedBackMessage();
    void createCommitButton();
    Label *heading(const QString &text, qreal y);
    // The resting offset: -20 from system version 7 on, 0 before.
    static qreal restOffset();
    void scrollTo(qreal y);
    void endEditing();

    QString m_tipsType;
    QPointer<ScrollView> m_contentView;
    QPointer<TextField> m_contactField;
    QPointer<TextView> m_messageView;
};
