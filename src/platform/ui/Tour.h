#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ViewController;
class Window;

// The scripted tour: shows screens in the window, taps and drags by view tag, lets virtual
// time pass, and writes one picture per step plus an index page that shows them side by
// side. The app registers its screens by name and its script names them, so a new screen
// joins the tour with a registration and a line of script.
class Tour
{
public:
    struct Step
    {
        enum class Kind { Open, Tap, Drag, Wait, Type, Choose, Wifi };
        Kind kind = Kind::Wait;
        QString screen;
        QString text; // what a type step types, the title a choose step picks, a wifi step's network
        int tag = 0;
        double dx = 0, dy = 0;
        double seconds = 0;
        QString caption;
        int line = 0;
    };
    using ScreenFactory = std::function<std::unique_ptr<ViewController>()>;

    void registerScreen(const QString &name, ScreenFactory factory);
    QStringList screens() const { return m_factories.keys(); }

    // Steps, or nothing with *error naming the first bad line.
    static std::optional<std::vector<Step>> parse(const QString &script, QString *error);
    // The script the app compiles in as ":/tour/tour.txt"; empty without one.
    static QString builtInScript();

    // Runs the steps in the window under virtual time and writes NN.png files and
    // index.html into the folder. Returns false with *error on the first failing step.
    bool run(const std::vector<Step> &steps, Window &window, const QString &outDir, QString *error);
    QStringList writtenFiles() const { return m_written; }

private:
    bool perform(const Step &step, Window &window, QString *error);
    bool writeIndex(const QString &outDir, const std::vector<Step> &steps, QString *error);

    QHash<QString, ScreenFactory> m_factories;
    QStringList m_written;
};
