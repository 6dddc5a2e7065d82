#include "ProcessEnd.h"

#include <QStringList>
#include <QTest>

namespace {

QStringList released;

using Stage = ProcessEnd::Stage;

} // namespace

class ProcessEndTest : public QObject
{
    Q_OBJECT
private slots:
    void releasesByStageThenLatestFirst();
    void releaseRegisteredWhileEndingStillRuns();
    void endRunsEachReleaseOnce();
};

// The order is the stages' whatever the order of registration (which is the order in which the
// objects were first used); within a stage what was made last goes first.
void ProcessEndTest::releasesByStageThenLatestFirst()
{
    released.clear();
    ProcessEnd::atEnd(Stage::Settings, [] { released << "settings"; });
    ProcessEnd::atEnd(Stage::Network, [] { released << "requests"; });
    ProcessEnd::atEnd(Stage::Components, [] { released << "sound"; });
    ProcessEnd::atEnd(Stage::Pictures, [] { released << "images"; });
    ProcessEnd::atEnd(Stage::Components, [] { released << "share kit"; });
    ProcessEnd::run();
    QCOMPARE(released, (QStringList{"share kit", "sound", "images", "requests", "settings"}));
}

// Releasing one object may make another (a screen going asks for a component): the new one
// still goes in this end, before the later stages.
void ProcessEndTest::releaseRegisteredWhileEndingStillRuns()
{
    released.clear();
    ProcessEnd::atEnd(Stage::Network, [] { released << "requests"; });
    ProcessEnd::atEnd(Stage::Components, [] {
        released << "speech";
        ProcessEnd::atEnd(Stage::Components, [] { released << "sound, made again"; });
        ProcessEnd::atEnd(Stage::Settings, [] { released << "settings"; });
    });
    ProcessEnd::run();
    QCOMPARE(released, (QStringList{"speech", "sound, made again", "requests", "settings"}));
}

// An object made several times registers once while its release is pending; after the end ran,
// a new one registers again, and a second end releases only that.
void ProcessEndTest::endRunsEachReleaseOnce()
{
    released.clear();
    const ProcessEnd::Release loader = [] { released << "images"; };
    ProcessEnd::atEnd(Stage::Pictures, loader);
    ProcessEnd::atEnd(Stage::Pictures, loader);
    ProcessEnd::run();
    ProcessEnd::run();
    QCOMPARE(released, QStringList{"images"});
    ProcessEnd::atEnd(Stage::Pictures, loader);
    ProcessEnd::run();
    QCOMPARE(released, (QStringList{"images", "images"}));
}

QTEST_GUILESS_MAIN(ProcessEndTest)
#include "tst_processend.moc"
