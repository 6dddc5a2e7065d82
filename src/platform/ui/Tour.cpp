/*
 * Plays a script of steps against a window and saves a screenshot after each. parse turns the
 * script's lines into Steps. perform opens screens by name from the factories given to
 * registerScreen, and it taps, types into or chooses views found by tag or title through the
 * synthetic touches of Touch.h. run performs the steps in order, doing drags itself because they
 * need time to pass. Before each shot it moves the clock with the event loop turning and waits for
 * pictures, network replies and web pages. writeIndex then writes index.html, which shows the
 * shots with their captions.
 */
#include "Tour.h"

#include "AlertView.h"
#include "Background.h"
#include "Controls.h"
#include "FileUtil.h"
#include "HttpClient.h"
#include "ImageLoader.h"
#include "LocalMediaLibrary.h"
#include "PhotoLibrary.h"
#include "Scheduler.h"
#include "TableView.h"
#include "Touch.h"
#include "UiLog.h"
#include "View.h"
#include "ViewController.h"
#include "WebView.h"
#include "WifiInfo.h"
#include "Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>

namespace {

// Every view with the tag, depth-first. A screen may lay a view over another of the same tag
// (a bar's buttons under a screen's own); the finger reaches only the one on top.
void collectTagged(QWidget *root, int tag, QList<QWidget *> &found)
{
    if (!root)
        return;
    if (ui::tag(root) == tag)
        found.append(root);
    for (QObject *child : root->children()) {
        if (auto *w = qobject_cast<QWidget *>(child))
            collectTagged(w, tag, found);
    }
}

// Acts on the first view with the tag that a finger can reach; the reason is the first
// candidate's when none can be reached.
bool actOnTagged(Window &window, int tag, const std::function<bool(QWidget *, QString *)> &act, QString *why)
{
    // Candidates come in collectTagged's order, a parent before its sub-views and earlier children
    // first; a later candidate is tried only when every earlier one fails.
    QList<QWidget *> candidates;
    collectTagged(&window, tag, candidates);
    if (candidates.isEmpty()) {
        *why = QStringLiteral("not found");
        return false;
    }
    QString first;
    for (QWidget *view : candidates) {
        QString reason;
        if (act(view, &reason))
            return true;
        // Later reasons are dropped, so the message gives the first candidate's failure.
        if (first.isEmpty())
            first = reason;
    }
    *why = first;
    return false;
}

// Taps the row titled `title` in the picker on top: the last action sheet shown, else the rows
// of the lists in the window (a picker of rows, such as a tablet's receiver list).
// The phone's Wi-Fi as a tour step sets it: "wlan0" joined to the network, or to none.
class TourWifi : public WifiInfo::Provider
{
public:
    explicit TourWifi(const QString &ssid)
        : ssid(ssid)
    {}
    // Reports one interface, wlan0, whose info holds the SSID only when one was given; an empty
    // ssid means joined to no network.
    QList<WifiInfo::Interface> interfaces() const override
    {
        QVariantMap info;
        if (!ssid.isEmpty())
            info.insert(QStringLiteral("SSID"), ssid);
        return {{QStringLiteral("wlan0"), info}};
    }

private:
    const QString ssid;
};

bool chooseRow(Window &window, const QString &title, QString *why)
{
    // An open alert answers first, then an action sheet, then the visible rows of visible tables;
    // in each list of alerts or sheets, the last entry is used.
    const std::vector<AlertView *> alerts = AlertView::visibleAlerts();
    if (!alerts.empty()) {
        AlertView *alert = alerts.back();
        QStringList titles;
        for (int i = 0; i < alert->numberOfButtons(); ++i) {
            if (alert->buttonTitleAtIndex(i) == title)
                return ui::simulateTap(alert->buttonAtIndex(i), why);
            // Titles are gathered for the error message, to name what could have been chosen
            // instead.
            titles.append(alert->buttonTitleAtIndex(i));
        }
        *why = QStringLiteral("the open alert has no button \"%1\" (it has: %2)")
                   .arg(title, titles.join(QStringLiteral(", ")));
        return false;
    }
    const std::vector<ActionSheet *> sheets = ActionSheet::visibleSheets();
    if (!sheets.empty()) {
        ActionSheet *sheet = sheets.back();
        QStringList titles;
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            if (sheet->buttonTitleAtIndex(i) == title)
                return ui::simulateTap(sheet->buttonAtIndex(i), why);
            titles.append(sheet->buttonTitleAtIndex(i));
        }
        *why = QStringLiteral("the open sheet has no row \"%1\" (it has: %2)")
                   .arg(title, titles.join(QStringLiteral(", ")));
        return false;
    }
    QStringList titles;
    for (TableView *table : window.findChildren<TableView *>()) {
        if (!table->isVisible())
            continue;
        for (TableViewCell *cell : table->visibleCells()) {
            // Any label in a visible cell can match, title or detail, and the tap then goes to the
            // cell's centre rather than to the label.
            for (Label *label : cell->findChildren<Label *>()) {
                if (label->text() == title)
                    return ui::simulateTap(cell, why);
                if (!label->text().isEmpty())
                    titles.append(label->text());
            }
        }
    }
    *why = titles.isEmpty() ? QStringLiteral("no picker is open")
                            : QStringLiteral("no row \"%1\" (rows: %2)").arg(title, titles.join(QStringLiteral(", ")));
    return false;
}

} // namespace

void Tour::registerScreen(const QString &name, ScreenFactory factory)
{
    // A second factory under the same name replaces the first.
    m_factories.insert(name, std::move(factory));
}

QString Tour::builtInScript()
{
    // Read from the application's Qt resources; the result is an empty string when the script is
    // not built in.
    QFile f(QStringLiteral(":/tour/tour.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

std::optional<std::vector<Tour::Step>> Tour::parse(const QString &script, QString *error)
{
    std::vector<Step> steps;
    const QStringList lines = script.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString text = lines[i];
        // # is cut before | is looked for, so neither a caption nor typed text can hold #, and
        // typed text cannot hold | either.
        const int hash = text.indexOf(u'#');
        if (hash >= 0)
            text.truncate(hash);
        QString caption;
        const int bar = text.indexOf(u'|');
        if (bar >= 0) {
            caption = text.mid(bar + 1).trimmed();
            text.truncate(bar);
        }
        // simplified collapses runs of white space, so "type 5 hello   world" types "hello world".
        const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        Step step;
        step.line = i + 1;
        // Without a caption the step's own words serve, such as "tap 12"; with "tap 12 | Open
        // settings" the caption is "Open settings".
        step.caption = caption.isEmpty() ? words.join(u' ') : caption;
        const QString verb = words[0];
        bool ok = true, ok2 = true, ok3 = true;
        if (verb == QLatin1String("open") && words.size() == 2) {
            step.kind = Step::Kind::Open;
            step.screen = words[1];
        } else if (verb == QLatin1String("tap") && words.size() == 2) {
            step.kind = Step::Kind::Tap;
            step.tag = words[1].toInt(&ok);
        } else if (verb == QLatin1String("drag") && words.size() == 4) {
            step.kind = Step::Kind::Drag;
            step.tag = words[1].toInt(&ok);
            step.dx = words[2].toDouble(&ok2);
            step.dy = words[3].toDouble(&ok3);
        } else if (verb == QLatin1String("type") && words.size() >= 3) {
            step.kind = Step::Kind::Type;
            step.tag = words[1].toInt(&ok);
            step.text = words.mid(2).join(u' ');
        } else if (verb == QLatin1String("choose") && words.size() >= 2) {
            step.kind = Step::Kind::Choose;
            step.text = words.mid(1).join(u' ');
        } else if (verb == QLatin1String("wifi")) {
            // wifi takes any number of words; none leaves the phone joined to no network.
            step.kind = Step::Kind::Wifi;
            step.text = words.mid(1).join(u' ');
        } else if (verb == QLatin1String("wait") && words.size() == 2) {
            step.kind = Step::Kind::Wait;
            step.seconds = words[1].toDouble(&ok);
            // A wait outside 0 to 600 seconds is refused, just like an unreadable number.
            ok = ok && step.seconds >= 0 && step.seconds <= 600;
        } else {
            ok = false;
        }
        if (!ok || !ok2 || !ok3) {
            if (error)
                *error = QStringLiteral("tour line %1: cannot read \"%2\"").arg(i + 1).arg(lines[i].trimmed());
            // One bad line rejects the whole script, and the error names that line counted from 1.
            return std::nullopt;
        }
        steps.push_back(step);
    }
    return steps;
}

bool Tour::perform(const Step &step, Window &window, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("tour line %1: %2").arg(step.line).arg(why);
        return false;
    };
    switch (step.kind) {
    case Step::Kind::Open: {
        // value gives an empty function for an unknown name, which the test below catches.
        auto factory = m_factories.value(step.screen);
        if (!factory)
            return fail(QStringLiteral("no screen named \"%1\" (known: %2)")
                            .arg(step.screen, QStringList(m_factories.keys()).join(QStringLiteral(", "))));
        // The new screen replaces the window's root view controller, and the factory is called
        // afresh on each open.
        window.setRootViewController(factory());
        return true;
    }
    case Step::Kind::Tap: {
        QString why;
        return actOnTagged(
                   window, step.tag, [](QWidget *view, QString *reason) { return ui::simulateTap(view, reason); },
                   &why) ||
               fail(QStringLiteral("view with tag %1: %2").arg(step.tag).arg(why));
    }
    case Step::Kind::Type: {
        QString why;
        const auto type = [&step](QWidget *view, QString *reason) {
            QPointer<QWidget> guard = view;
            // The tap first gives a field its focus, as a finger would; the guard covers a tap
            // that removes the view.
            if (!ui::simulateTap(view, reason))
                return false;
            return guard && ui::simulateTyping(guard, step.text, reason);
        };
        return actOnTagged(window, step.tag, type, &why) ||
               fail(QStringLiteral("view with tag %1: %2").arg(step.tag).arg(why));
    }
    case Step::Kind::Choose: {
        QString why;
        return chooseRow(window, step.text, &why) || fail(QStringLiteral("choose \"%1\": %2").arg(step.text, why));
    }
    case Step::Kind::Wifi:
        // Installs a new provider for later Wi-Fi queries; this step always succeeds.
        WifiInfo::install(std::make_shared<TourWifi>(step.text));
        return true;
    case Step::Kind::Drag: // run() drags, since the drag needs time to pass
    case Step::Kind::Wait:
        return true;
    }
    return true;
}

bool Tour::run(const std::vector<Step> &steps, Window &window, const QString &outDir, QString *error)
{
    // m_written lists the files of this run only, and writeIndex pairs each file with the step of
    // the same index.
    m_written.clear();
    if (!QDir().mkpath(outDir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(outDir);
        return false;
    }
    TestClock clock;
    // The tour turns the event loop itself, outside exec(), where views handed to deleteLater()
    // would stay until the end: they go at each turn, as in the app's loop (a view removed from
    // the screen no longer waits for its picture).
    const auto turn = [](int maxMs) {
        // Handles events for at most maxMs, then deletes the objects left to deleteLater.
        QCoreApplication::processEvents(QEventLoop::AllEvents, maxMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Moves the clock seconds ahead in frames of 1/60 s, with a short turn of the loop for each
    // frame, then waits in real time for work that needs it.
    const auto pass = [&clock, &turn](double seconds) {
        // Pictures in flight over loopback get real time to arrive while virtual time moves.
        QElapsedTimer real;
        real.start();
        const double end = clock.now() + seconds;
        // For pass(0.02), one frame of 1/60 s runs in the loop, and the last advance covers the
        // remaining part, landing just past the end.
        while (clock.now() + 1.0 / 60 < end) {
            clock.advance(1.0 / 60);
            turn(5);
        }
        clock.advance(std::max(0.0, end - clock.now()) + 1e-9);
        // Paints due run first: a picture is asked for when its view is painted in sight.
        QCoreApplication::processEvents();
        // Replies the screen waits for, too: a slow build would otherwise show it still empty.
        while ((ImageLoader::shared().pendingCount() > 0 || HttpClient::shared().pendingCount() > 0 ||
                Background::pendingCount() > 0 || PhotoLibrary::shared().pendingCount() > 0 ||
                LocalMediaLibrary::shared().pendingCount() > 0) &&
               real.elapsed() < 3000)
            turn(20);
        // Web pages load in real time, counted from the tap that asked for one (the engine's
        // first start included) to the page's finish, for as long as the page's own time-out
        // at the most; the engine paints a little after the finish.
        if (WebView::loadsInProgress() > 0) {
            QElapsedTimer loading;
            loading.start();
            // longestLoadTimeout counts seconds, and the bound compares against milliseconds.
            const qint64 bound = qint64(WebView::longestLoadTimeout() * 1000);
            while (WebView::loadsInProgress() > 0 && loading.elapsed() < bound)
                turn(20);
            QElapsedTimer painting;
            painting.start();
            while (painting.elapsed() < 800)
                turn(20);
        }
        // A last round handles the events queued during the waits.
        QCoreApplication::processEvents();
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        // The drag lasts 0.25 s of clock time, with pass serving as its advance between frames.
        if (step.kind == Step::Kind::Drag) {
            QString why;
            const auto drag = [&](QWidget *view, QString *reason) {
                return ui::simulateDrag(view, QPointF(step.dx, step.dy), 0.25, pass, reason);
            };
            if (!actOnTagged(window, step.tag, drag, &why)) {
                if (error)
                    *error = QStringLiteral("tour line %1: view with tag %2: %3").arg(step.line).arg(step.tag).arg(why);
                return false;
            }
        } else if (!perform(step, window, error)) {
            // The first failing step ends the run with its error.
            return false;
        }
        // Every step, a drag included, is followed by 0.05 s so the screen settles before the
        // shot; a wait step uses its own seconds instead.
        pass(step.kind == Step::Kind::Wait ? step.seconds : 0.05);
        const QImage shot = window.snapshot();
        // Shots are named by the step's place from 1, with at least two digits: the third step
        // writes 03.png and the hundredth writes 100.png.
        const QString name = QStringLiteral("%1.png").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QString path = QDir(outDir).filePath(name);
        // A failed shot ends the tour; shots already written stay on disk, but no index is made.
        if (shot.isNull() || !shot.save(path, "PNG")) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        m_written << path;
        qCInfo(lcUi).noquote() << "tour:" << name << step.caption;
    }
    return writeIndex(outDir, steps, error);
}

bool Tour::writeIndex(const QString &outDir, const std::vector<Step> &steps, QString *error)
{
    // The application's display name, escaped, titles the page.
    const QString title = (QGuiApplication::applicationDisplayName() + QStringLiteral(" tour")).toHtmlEscaped();
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                       "<style>body{font-family:sans-serif;background:#eee;margin:16px}"
                       ".row{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-start}"
                       "figure{margin:0;background:#fff;padding:8px;box-shadow:0 1px 3px #999}"
                       "img{display:block;width:320px}figcaption{font-size:13px;margin-top:6px}</style></head>\n"
                       "<body><h1>%1</h1><div class=\"row\">\n")
            .arg(title);
    for (int i = 0; i < m_written.size(); ++i) {
        const QString file = QFileInfo(m_written[i]).fileName();
        // Each shot's alt text and caption come from the step at the same index, which holds
        // because run writes one file per step, in order.
        html += QStringLiteral("<figure><img src=\"%1\" alt=\"%2\"><figcaption>%3. %2</figcaption></figure>\n")
                    .arg(file, steps[size_t(i)].caption.toHtmlEscaped())
                    .arg(i + 1);
    }
    html += QStringLiteral("</div></body></html>\n");
    const QString path = QDir(outDir).filePath(QStringLiteral("index.html"));
    if (!FileUtil::writeAtomically(path, html.toUtf8())) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    // The index joins m_written after the shots, as the last path.
    m_written << path;
    return true;
}
