/*
 * Tests the table view against one data source that also acts as its delegate. Each test builds a
 * HistoryScreen, which sets the source and delegate on the table and then calls reloadData, so the
 * table has rows before any check runs. The tests check how rows stack, which edit marks show, the
 * delete-then-confirm flow, when a tap selects a row, and scrolling a row to the top. Index paths
 * written in braces put the section first, as {section, row}.
 */
#include "Controls.h"
#include "ScopedTheme.h"
#include "TableView.h"
#include "ViewTestHelpers.h"

#include <QTest>

// A history list: rows can be deleted; the second row is locked; the last one inserts.
class HistoryList : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    // Every section gets the same rows, because the section argument is ignored.
    int numberOfRows(TableView *, int) override { return int(rows.size()); }
    // Reuses a dequeued "Row" cell when there is one and builds a new cell only when none is free.
    TableViewCell *cellForRow(TableView *tv, const IndexPath &p) override
    {
        TableViewCell *cell = tv->dequeueReusableCell("Row");
        if (!cell)
            cell = new TableViewCell("Row");
        cell->textLabel()->setText(rows.value(p.row));
        return cell;
    }
    // Row 1 is the locked row, so in editing mode it shows no mark and keeps its content
    // unindented.
    bool canEditRow(TableView *, const IndexPath &p) override { return p.row != 1; }
    // The last row gets the insert mark and every other row the delete mark. This follows the
    // current row count, so it shifts after a deletion.
    TableViewCell::EditingStyle editingStyleForRow(TableView *, const IndexPath &p) override
    {
        return p.row == int(rows.size()) - 1 ? TableViewCell::EditingStyle::Insert
                                             : TableViewCell::EditingStyle::Delete;
    }
    // Logs each commit as "delete N" or "insert N". A delete removes the model row before calling
    // deleteRows, so the table's row count matches the model when it asks again. An insert is only
    // logged.
    void commitEditingStyle(TableView *tv, TableViewCell::EditingStyle style, const IndexPath &p) override
    {
        commits << QString("%1 %2").arg(style == TableViewCell::EditingStyle::Delete ? "delete" : "insert").arg(p.row);
        if (style == TableViewCell::EditingStyle::Delete) {
            rows.removeAt(p.row);
            tv->deleteRows({p});
        }
    }
    // -1 asks for the table's default height, which rowsStackByTheirHeights shows to be 44; row 0
    // is 60 high.
    qreal heightForRow(TableView *, const IndexPath &p) override { return p.row == 0 ? 60 : -1; }
    void didSelectRow(TableView *, const IndexPath &p) override { selected << p.row; }

    QStringList rows{"山海之间", "晚风与灯火", "长安夜雨", "添加"};
    QStringList commits;
    QList<int> selected;
};

// The list on a screen of a 4-inch window, under a 64-point bar.
struct HistoryScreen
{
    // window is declared before table, so it already exists when window.get() is passed to the
    // table. reloadData comes last, after the source and delegate are set.
    explicit HistoryScreen(TableView::Style style)
        : table(QRectF(0, 64, 320, 504), style, window.get())
    {
        table.show();
        table.setDataSource(&list);
        table.setDelegate(&list);
        table.reloadData();
    }
    ViewTest::TestWindow window;
    HistoryList list;
    TableView table;
};

class UiTableTest : public QObject
{
    Q_OBJECT
private slots:
    void rowsStackByTheirHeights();
    void editingShowsMarksOnlyOnEditableRows();
    void deleteMarkRevealsTheConfirmationThatCommits();
    void selectionOnlyOutsideEditing();
    void rowScrollsToTheTop_data();
    void rowScrollsToTheTop();
};

// Rows stack from y 0: row 3 starts at 60 + 44 + 44 = 148, and the content is 148 + 44 = 192 high.
// A row that does not exist gives an empty rect.
void UiTableTest::rowsStackByTheirHeights()
{
    HistoryScreen screen(TableView::Style::Plain);
    TableView &table = screen.table;
    QCOMPARE(table.rectForRow({0, 0}), QRectF(0, 0, 320, 60));
    QCOMPARE(table.rectForRow({0, 1}), QRectF(0, 60, 320, 44));
    QCOMPARE(table.rectForRow({0, 3}), QRectF(0, 148, 320, 44));
    QCOMPARE(table.contentSize(), QSizeF(320, 192));
    QCOMPARE(table.cellForRow({0, 2})->textLabel()->text(), QString("长安夜雨"));
    QCOMPARE(table.rectForRow({0, 9}), QRectF()); // no such row
}

// Outside editing no row shows a mark or an indent. In editing, each row's mark follows
// editingStyleForRow, except the locked row, which gets None and stays at x 0.
void UiTableTest::editingShowsMarksOnlyOnEditableRows()
{
    HistoryScreen screen(TableView::Style::Plain);
    TableView &table = screen.table;
    for (TableViewCell *cell : table.visibleCells()) {
        QVERIFY(cell->editingControl()->isHidden());
        QCOMPARE(cell->contentView()->x(), 0);
    }
    table.setEditing(true);
    using Style = TableViewCell::EditingStyle;
    const QList<Style> expected{Style::Delete, Style::None, Style::Delete, Style::Insert};
    for (int row = 0; row < 4; ++row) {
        TableViewCell *cell = table.cellForRow({0, row});
        QCOMPARE(cell->editingStyle(), expected[row]);
        QCOMPARE(cell->editingControl()->isVisible(), expected[row] != Style::None);
        QCOMPARE(cell->contentView()->x(), expected[row] == Style::None ? 0 : TableViewCell::kEditIndent);
    }
    table.setEditing(false);
    QVERIFY(table.cellForRow({0, 0})->editingControl()->isHidden());
}

// Tapping the delete mark only shows the confirmation. Tapping the confirmation commits, after
// which the old row 1 becomes row 0 and the insert row becomes row 2.
void UiTableTest::deleteMarkRevealsTheConfirmationThatCommits()
{
    ui::Theme theme;
    theme.deleteTitle = "删除"; // the installed theme names the button
    ScopedTheme scoped(theme);
    HistoryScreen screen(TableView::Style::Plain);
    TableView &table = screen.table;
    HistoryList &list = screen.list;
    table.setEditing(true);
    TableViewCell *first = table.cellForRow({0, 0});
    QVERIFY(!first->isShowingDeleteConfirmation());
    TAP(first->editingControl());
    QVERIFY(first->isShowingDeleteConfirmation());
    QCOMPARE(first->deleteConfirmationButton()->currentTitle(), QString("删除"));
    QVERIFY(list.commits.isEmpty()); // the mark alone deletes nothing
    TAP(first->deleteConfirmationButton());
    QCOMPARE(list.commits, QStringList({"delete 0"}));
    QCOMPARE(table.numberOfRows(0), 3);
    QCOMPARE(table.cellForRow({0, 0})->textLabel()->text(), QString("晚风与灯火"));
    TAP(table.cellForRow({0, 2})->editingControl()); // the insert mark commits at once
    QCOMPARE(list.commits, QStringList({"delete 0", "insert 2"}));
}

// Outside editing a tap selects the row and reports it. In editing a tap selects nothing, so the
// list stays {2}.
void UiTableTest::selectionOnlyOutsideEditing()
{
    HistoryScreen screen(TableView::Style::Grouped);
    TableView &table = screen.table;
    HistoryList &list = screen.list;
    TAP(table.cellForRow({0, 2}));
    QCOMPARE(list.selected, QList<int>({2}));
    QCOMPARE(table.indexPathForSelectedRow(), IndexPath({0, 2}));
    table.setEditing(true);
    TAP(table.cellForRow({0, 1}));
    QCOMPARE(list.selected, QList<int>({2}));
}

void UiTableTest::rowScrollsToTheTop_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<qreal>("offset");
    // 40 rows of 44 under a 22-point header: 22 + 60 + 39 × 44 = 1798 high in a 504-point view.
    QTest::newRow("middle row") << 40 << 5 << qreal(22 + 60 + 4 * 44);
    QTest::newRow("first row brings its header") << 40 << 0 << qreal(0);
    QTest::newRow("near the end: as far as it goes") << 40 << 38 << qreal(1798 - 504);
    QTest::newRow("outside the list: stays") << 40 << 40 << qreal(0);
    QTest::newRow("short list") << 4 << 3 << qreal(0);
}

void UiTableTest::rowScrollsToTheTop()
{
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(qreal, offset);
    HistoryScreen screen(TableView::Style::Plain);
    // Replaces the model and sets the header height, and only then reloads, so the heights above
    // apply.
    screen.list.rows.clear();
    for (int i = 0; i < rows; ++i)
        screen.list.rows << QString::number(i);
    screen.table.sectionHeaderHeight = 22;
    screen.table.reloadData();
    // forRow takes the row first and the section second, the reverse of the brace order used
    // elsewhere.
    screen.table.scrollToRowAtTop(IndexPath::forRow(row, 0), false);
    QCOMPARE(screen.table.contentOffset().y(), offset);
}

QTEST_MAIN(UiTableTest)
#include "tst_ui_table.moc"
