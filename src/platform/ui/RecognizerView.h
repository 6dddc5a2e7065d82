#pragma once

#include "SpeechRecognizer.h"
#include "View.h"

#include <QMap>
#include <QPointF>

#include <memory>

class Button;
class Label;

class RecognizerViewDelegate
{
public:
    virtual ~RecognizerViewDelegate() = default;
    // New text as it settles; isLast comes exactly once per listening, after every piece. The
    // text is the keys of the first result, in order.
    virtual void onResults(const QList<SpeechResult> &results, bool isLast) = 0;
    // Ends a listening instead of a last result; cancelling is one too.
    virtual void onError(const SpeechError &error) = 0;
};

// The speech component's ready-made recogniser view: a small panel centred at the point it is
// made with, shown while it listens (with a stop and a cancel button) and after an error (with
// the error's text). It listens through the installed SpeechRecognizer; its delegate hears on
// the main thread.
class RecognizerView : public View, private SpeechListener
{
    Q_OBJECT
public:
    // The parameter keys the component knows: the recognition domain ("iat", dictation) and the
    // result type ("plain": results as text keys).
    static QString domainKey() { return QStringLiteral("domain"); }
    static QString resultTypeKey() { return QStringLiteral("result_type"); }

    RecognizerView(const QPointF &centre, QWidget *parent);
    ~RecognizerView() override;

    void setDelegate(RecognizerViewDelegate *delegate) { m_delegate.set(delegate); }
    RecognizerViewDelegate *delegate() const { return m_delegate.get(); }
    void setParameter(const QString &value, const QString &key) { m_parameters.insert(key, value); }
    QString parameter(const QString &key) const { return m_parameters.value(key); }

    // Shows the panel and listens; false while a listening is already running.
    bool start();
    // Ends the audio: what was heard is recognised and delivered.
    void stop();
    // While listening: ends it without a result, closes the panel and tells the delegate.
    // Otherwise it closes the panel.
    void cancel();
    bool isListening() const { return m_isListening; }

    Label *statusLabel() const { return m_status; }
    Label *heardLabel() const { return m_heard; }
    Button *stopButton() const { return m_stop; }
    Button *cancelButton() const { return m_cancel; }

private:
    void speechResults(const QList<SpeechResult> &results, bool isLast) override;
    void speechError(const SpeechError &error) override;

    WeakDelegate<RecognizerViewDelegate> m_delegate;
    QMap<QString, QString> m_parameters;
    std::unique_ptr<SpeechListening> m_listening;
    bool m_isListening = false;
    QString m_heardText;
    Label *m_status = nullptr;
    Label *m_heard = nullptr;
    Button *m_stop = nullptr;
    Button *m_cancel = nullptr;
};
