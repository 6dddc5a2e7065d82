#pragma once

#include "CustomTagModel.h"
#include "CustomViewController.h"
#include "DesignListViewController.h"
#include "TabPagerController.h"
#include "VideoPlayViewController.h"

#include <QList>
#include <QMap>
#include <QPointer>

class OrderViewController;

// The custom channel "私人定制": one tab per chosen tag, in the user's order, each with its
// page of the tag's videos. "管理" at the right of the tab strip slides the tag order editor
// down over the pages; closing it stores both areas in the tag files and builds the tabs
// again. Opened by the "更多" of the home's custom module and by the category grid.
class DesignViewController : public CustomViewController,
                             public TabPagerDataSource,
                             public TabPagerDelegate,
                             public DesignListDelegate,
                             public VideoPlayDelegate
{
    Q_OBJECT
public:
    static inline const QString kDesignType = QStringLiteral("DESIGN_TYPE");
    // Tab labels carry tags from here on, by index, for the tour.
    static constexpr int kFirstTabTag = 400;
    static constexpr qreal kFilterWidth = 65;
    static constexpr double kSlideSeconds = 0.5;

    explicit DesignViewController(QObject *parent = nullptr);
    ~DesignViewController() override;

    void viewDidLoad() override;

    // The chosen tags in tab order.
    QList<TouchViewModel> designArr;
    // The page made for each tab, under the tab's index + 10.
    QMap<int, QPointer<DesignListViewController>> designDic;
    // The editor is open: from the end of its opening slide to the end of a closing one.
    bool isManager = false;

    TabPagerController *designScrollView() const { return m_designScrollView; }
    // The editor among the pager's children (the last one there), if any.
    OrderViewController *orderViewController() const;
    DesignListViewController *pageAtIndex(int index) const { return designDic.value(index + 10); }

    // The editor's frames in the pager's view, for a screen S high and W wide: hidden behind
    // the tab strip, open under it, and slid away after saving.
    static QRectF editorHiddenFrame();
    static QRectF editorOpenFrame();
    static QRectF editorSavedFrame();

    void createShowScrollView();
    // Closes the editor, stores both areas and builds the tabs again.
    void backAction();
    // Closes an open editor without storing anything.
    void hideManagerView();

    // TabPagerDataSource
    int numberOfTabsForTabPager(TabPagerController *pager) override;
    QWidget *viewForTabAtIndex(TabPagerController *pager, int index) override;
    std::unique_ptr<ViewController> contentViewControllerForTabAtIndex(TabPagerController *pager, int index) override;

    // TabPagerDelegate
    void tabViewFilterSelect() override;
    void didChangeTabToIndex(TabPagerController *pager, int index) override;
    std::optional<qreal> valueForOption(TabPagerController *pager, int option, qreal defaultValue) override;
    std::optional<QColor> colorForComponent(TabPagerController *pager, int component,
                                            const QColor &defaultColor) override;

    // DesignListDelegate
    void designListSelectWithData(const MovieListModel &item) override;
    // VideoPlayDelegate
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

private:
    // Where the editor is: the slides in between take 0.5 s, and taps meanwhile are ignored.
    enum class Editor { Closed, Opening, Open, Closing };

    void openManagerView();
    void slideEditor(OrderViewController *editor, const QRectF &to, std::function<void()> done);
    void saveTags(const OrderViewController *editor);
    void removeEditor(OrderViewController *editor);
    void removeShowScrollView();
    // The filter button looks pressed while the editor is (or is going) open.
    void showEditorStateOnFilterButton();
    void push(std::unique_ptr<ViewController> screen);

    QPointer<TabPagerController> m_designScrollView;
    Editor m_editor = Editor::Closed;
    quint64 m_slide = 0;
};
