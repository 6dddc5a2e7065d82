#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

// A stand-in for the dongle's remote-control side, written from its datagram tables alone: it
// binds its command port on 127.0.0.1, records every datagram as it arrives, keeps a play
// state the commands change (and a test may script), and answers the play-information query
// with a report sent to the sender's address at the report port (not to the source port). A
// datagram that fits no command layout is recorded and reported when the dongle ends, like
// the receivers' requests off the contract.
//
// It runs on a thread of its own; every method may be called from any thread.
class SimulatedDongle
{
public:
    struct Datagram
    {
        QByteArray bytes;
        QHostAddress sender;
        quint16 senderPort = 0;
        QString command; // "play", "stop", "pause", "seek", "volume", "mute", "playInfo"; empty: none
    };

    struct State
    {
        qint64 positionMs = 0;
        qint64 durationMs = 0; // 0 until a video has started
        int volume = 60;
        QByteArray stateWord = "STOPPED";
        bool muted = false;
    };

    SimulatedDongle();
    ~SimulatedDongle();
    SimulatedDongle(const SimulatedDongle &) = delete;
    SimulatedDongle &operator=(const SimulatedDongle &) = delete;

    // Port 0 picks a free one. Returns false when it cannot bind.
    bool start(quint16 commandPort = 0);
    quint16 port() const { return commandPort; }
    // Where reports go on the sender's address (65121 unless set).
    void setReportPort(quint16 port);
    quint16 reportPort() const;

    QList<Datagram> datagrams() const;
    void clearDatagrams();

    State state() const;
    void setState(const State &state);
    // What a video pushed to the dongle does: playing from 0 for the scripted length.
    void startPlaying();
    void setPlayLength(qint64 milliseconds);
    // While on, the position moves on in real time as it plays (the app's sample world; off
    // for tests, whose reports stay as scripted).
    void setAdvancesWithTime(bool advances);
    // While off, queries are recorded but not answered.
    void setAnswersQueries(bool answers);

    // The report of a state: the four lines, each ended by CR LF.
    static QByteArray reportText(const State &state);
    // The command a datagram's layout is, or empty when it fits none.
    static QString commandOf(const QByteArray &bytes);

    // Sends the bytes as a report to the address and port from the given loopback address
    // (another one stands for a stranger on the network). False when it cannot be sent.
    static bool sendReport(const QByteArray &bytes, const QHostAddress &to, quint16 port,
                           const QHostAddress &from = QHostAddress::LocalHost);

    // Datagrams off the layouts, one line each.
    QStringList contractViolations() const;
    // While on, such datagrams are still recorded but not reported at the end.
    void setExpectOffContract(bool expect);

private:
    class Socket;
    friend class Socket;

    void receive(const QByteArray &bytes, const QHostAddress &sender, quint16 senderPort, QByteArray *answer);
    void apply(const QString &command, const QByteArray &bytes);
    void settle() const; // folds the time played into the position; mutex held

    quint16 commandPort = 0;
    std::unique_ptr<QThread> thread;
    Socket *socket = nullptr; // lives on the thread and is deleted there when it ends

    mutable QMutex mutex;
    QList<Datagram> log;
    QList<QPair<QString, bool>> violations; // text, whether it was announced
    bool expectOffContract = false;
    mutable State current;
    qint64 playLength = 5'400'000;
    quint16 reportTo = 65121;
    bool advances = false;
    bool answers = true;
    mutable QElapsedTimer played;
};
