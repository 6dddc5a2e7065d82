#pragma once

#include "MovieModel.h"
#include "TableView.h"
#include "VideoModules.h"

#include <QList>
#include <QPointer>

// The video screen: a source row of the on-air programme's video was tapped.
class VodDetailDelegate
{
public:
    virtual ~VodDetailDelegate() = default;
    virtual void vodMovieSelectWithIndex(const MovieListModel &video, int row) = 0;
};

// One play source: its name on the left; the right-hand label stays empty.
class VodDetailTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kTitleTag = 11;
    static constexpr int kMessageTag = 12;

    explicit VodDetailTableViewCell(const QString &reuseIdentifier);
    void updataCellDataWithSoucreTitle(const QString &title, const QString &message);

private:
    void createCellContent();
};

// The "点播" module under a live channel: the play sources of the on-air programme's video; a
// tapped row turns the screen to on-demand playback of that video.
class VodDetailViewController : public VideoModulePage, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 45;
    static constexpr int kLineTag = 10000;

    // initWithHeight:
    explicit VodDetailViewController(qreal height, QObject *parent = nullptr);
    void setVodDetailDelegate(QObject *delegate) { setModuleDelegate(delegate); }

    void viewDidLoad() override;
    // Every showing asks anew; without a column word or an id there is nothing to ask for.
    void requestVodDetailsWithType(const QString &type, const QString &videoId, const QString &identity);

    TableView *tableView() const { return m_tableView; }
    const QList<MoviePlayDetailModel> &sourceArr() const { return m_sourceArr; }
    const MovieListModel &vListModel() const { return m_vListModel; }

    int numberOfRows(TableView *, int) override { return int(m_sourceArr.size()); }
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    bool canEditRow(TableView *, const IndexPath &) override { return false; }
    qreal heightForRow(TableView *, const IndexPath &) override { return kRowHeight; }
    qreal heightForHeader(TableView *, int) override { return 0.1; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    void didReceiveDetail(const QJsonValue &reply);
    static void createSperateLineInView(QWidget *contentView);

    QPointer<TableView> m_tableView;
    QList<MoviePlayDetailModel> m_sourceArr;
    MovieListModel m_vListModel;
    // The module's own detail replies only: others share the identity.
    QPointer<QObject> m_latestRequest;
};
