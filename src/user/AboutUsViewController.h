#pragma once

#include "CustomViewController.h"
#include "ScrollView.h"

#include <QPointer>

// The about page ("关于我们"): the header picture, the two share pictures, the disclaimer and
// the QQ user group. Nothing on it can be tapped.
class AboutUsViewController : public CustomViewController
{
    Q_OBJECT
public:
    static constexpr int kDisclaimerTag = 10;
    static constexpr int kGroupTitleTag = 11;
    static constexpr int kGroupNumberTag = 12;
    static constexpr int kHeaderTag = 13;
    static constexpr int kFirstPictureTag = 20; // 20, 21; their captions 30, 31
    static constexpr int kFirstCaptionTag = 30;

    explicit AboutUsViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    ScrollView *contentView() const { return m_contentView; }
    double topViewHeight() const { return m_topViewHeight; }

    static QString disclaimer();

private:
    void buildContent();

    QPointer<ScrollView> m_contentView;
    double m_topViewHeight = 0;
};
