#include "ToolkitDemo.h"
#include "Tour.h"
#include "TourScreens.h"
#include "ViewController.h"
#include "ViewTestHelpers.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class UiTourTest : public QObject
{
    Q_OBJECT
private slots:
    void scriptLinesBecomeSteps();
    void badLinesAreNamed_data();
    void badLinesAreNamed();
    void builtInTourWritesPicturesAndIndex();
    void unknownScreenStopsTheTour();
};

void UiTourTest::scriptLinesBecomeSteps()
{
    QString error;
    const auto steps = Tour::parse("# comment\nopen demo | 首页\n\ntap 777\ndrag 300 0 -260\nwait 0.5\n", &error);
    QVERIFY2(steps, qPrintable(error));
    QCOMPARE(steps->size(), size_t(4));
    QCOMPARE((*steps)[0].kind, Tour::Step::Kind::Open);
    QCOMPARE((*steps)[0].screen, QString("demo"));
    QCOMPARE((*steps)[0].caption, QString("首页"));
    QCOMPARE((*steps)[1].tag, 777);
    QCOMPARE((*steps)[1].caption, QString("tap 777"));
    QCOMPARE((*steps)[2].dy, -260.0);
    QCOMPARE((*steps)[3].seconds, 0.5);
    QCOMPARE((*steps)[3].line, 6);
}

void UiTourTest::badLinesAreNamed_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown verb") << "open demo\njump 3"
                                  << "tour line 2";
    QTest::newRow("tag not a number") << "tap home"
                                      << "tour line 1";
    QTest::newRow("drag short of numbers") << "drag 300 10"
                                           << "tour line 1";
    QTest::newRow("negative wait") << "wait -1"
                                   << "tour line 1";
}

void UiTourTest::badLinesAreNamed()
{
    QFETCH(QString, script);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!Tour::parse(script, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
}

void UiTourTest::builtInTourWritesPicturesAndIndex()
{
    QTemporaryDir out;
    const auto steps = Tour::parse(Tour::builtInScript(), nullptr);
    QVERIFY(steps && !steps->empty());
    Tour tour;
    registerTourScreens(tour);
    ViewTest::TestWindow window;
    QString error;
    QVERIFY2(tour.run(*steps, *window.get(), out.path(), &error), qPrintable(error));
    const QStringList files = tour.writtenFiles();
    QCOMPARE(files.size(), int(steps->size()) + 1);
    for (int i = 0; i < files.size() - 1; ++i) {
        const QImage shot(files[i]);
        QCOMPARE(shot.size(), QSize(320, 568));
        QVERIFY(QFileInfo(files[i]).size() > 1000);
    }
    QFile index(QDir(out.path()).filePath("index.html"));
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    QVERIFY(html.contains("src=\"01.png\""));
    QVERIFY(html.contains("工具箱演示"));
    // The detail screen was pushed by a tap: it is on top at the end.
    auto *tabs = qobject_cast<TabBarController *>(window->rootViewController());
    QVERIFY(tabs);
    auto *nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
    QCOMPARE(nav->count(), 2);
}

void UiTourTest::unknownScreenStopsTheTour()
{
    QTemporaryDir out;
    Tour tour;
    ViewTest::TestWindow window;
    QString error;
    QVERIFY(!tour.run(*Tour::parse("open nowhere", nullptr), *window.get(), out.path(), &error));
    QVERIFY2(error.contains("no screen named \"nowhere\""), qPrintable(error));
}

QTEST_MAIN(UiTourTest)
#include "tst_ui_tour.moc"
