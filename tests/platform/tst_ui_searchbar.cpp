// The search bar: what it reports to its delegate, and what counts as being edited.
#include "SearchBar.h"
#include "ViewTestHelpers.h"

#include <QTest>

namespace {

// Logs each delegate call as a string, so a test can compare the whole sequence. The should-change
// entry records the location, the length, the replacement text and the bar's text when asked,
// which is the text before the edit. allow decides whether the change goes ahead.
class Recorder : public QObject, public SearchBarDelegate
{
public:
    QStringList events;
    bool allow = true;

    void searchBarTextDidBeginEditing(SearchBar *) override { events << QStringLiteral("begin"); }
    bool searchBarShouldChangeTextInRange(SearchBar *bar, int location, int length, const QString &text) override
    {
        events << QStringLiteral("should %1,%2 '%3' in '%4'").arg(location).arg(length).arg(text, bar->text());
        return allow;
    }
    void searchBarTextDidChange(SearchBar *, const QString &text) override
    {
        events << QStringLiteral("changed '%1'").arg(text);
    }
    void searchBarSearchButtonClicked(SearchBar *) override { events << QStringLiteral("search"); }
};

} // namespace

class SearchBarTest : public QObject
{
    Q_OBJECT
private slots:
    void reportsTheUsersEditsOnly();
    void aRefusedChangeLeavesTheText();
    void editingIsHavingTheFocus();
};

// Setting the text from code reports nothing. Once editing, with the cursor after "ab", typing 'c'
// asks for an insertion at 2 of length 0. Backspace then asks to replace the 1 character at 2 with
// nothing. Return reports search.
void SearchBarTest::reportsTheUsersEditsOnly()
{
    ViewTest::TestWindow window;
    Recorder recorder;
    auto *bar = new SearchBar(QRectF(35, 20, 275, 44), window.get());
    bar->setDelegate(&recorder);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    bar->setText(QStringLiteral("ab")); // from code: nothing reported
    QVERIFY(recorder.events.isEmpty());
    bar->beginEditing();
    bar->end(false);
    QTest::keyClick(bar, Qt::Key_C);
    QTest::keyClick(bar, Qt::Key_Backspace);
    QTest::keyClick(bar, Qt::Key_Return);
    QCOMPARE(recorder.events, (QStringList{QStringLiteral("begin"), QStringLiteral("should 2,0 'c' in 'ab'"),
                                           QStringLiteral("changed 'abc'"), QStringLiteral("should 2,1 '' in 'abc'"),
                                           QStringLiteral("changed 'ab'"), QStringLiteral("search")}));
}

// The delegate refuses every change, so the typed 'x' never reaches the text and no change is
// reported.
void SearchBarTest::aRefusedChangeLeavesTheText()
{
    ViewTest::TestWindow window;
    Recorder recorder;
    recorder.allow = false;
    auto *bar = new SearchBar(QRectF(35, 20, 275, 44), window.get());
    bar->setDelegate(&recorder);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    bar->beginEditing();
    QTest::keyClick(bar, Qt::Key_X);
    QCOMPARE(bar->text(), QString());
    QVERIFY(!recorder.events.contains(QStringLiteral("changed 'x'")));
}

// Uses a plain Window to check that showing it gives the bar no focus. endEditing adds no entry
// because Recorder has no callback for it, so only "begin" is logged.
void SearchBarTest::editingIsHavingTheFocus()
{
    Window window;
    Recorder recorder;
    auto *bar = new SearchBar(QRectF(35, 20, 275, 44), &window);
    bar->setDelegate(&recorder);
    window.makeKeyAndVisible();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(!bar->isEditing(), "the bar does not take the focus when its window comes up");
    bar->beginEditing();
    QVERIFY(bar->isEditing());
    bar->endEditing();
    QVERIFY(!bar->isEditing());
    QCOMPARE(recorder.events, QStringList{QStringLiteral("begin")});
}

QTEST_MAIN(SearchBarTest)
#include "tst_ui_searchbar.moc"
