/*
 * Builds a fixed 250 by 150 dark rounded panel centred on a point, with a status line, a two-line
 * heard text and stop and cancel buttons. It runs one speech listening at a time through
 * SpeechRecognizer::shared(), with this view as the listener. Results add to the heard text until
 * the last one closes the panel. An error leaves the panel up with its text. cancel ends the
 * listening and reports a Cancelled error to the delegate.
 */
#include "RecognizerView.h"

#include "Controls.h"
#include "Theme.h"

namespace {
constexpr qreal kWidth = 250;
constexpr qreal kHeight = 150;
constexpr qreal kMargin = 15;
constexpr qreal kButtonHeight = 34;
} // namespace

RecognizerView::RecognizerView(const QPointF &centre, QWidget *parent)
    : View(parent)
{
    const ui::Theme::SpeechTexts &texts = ui::theme().speechTexts;
    ui::setFrame(this, centre.x() - kWidth / 2, centre.y() - kHeight / 2, kWidth, kHeight);
    ui::setBackgroundColor(this, ui::rgb(0, 0, 0, 0.8));
    layer().cornerRadius = 12;

    m_status = new Label(QRectF(kMargin, 18, kWidth - 2 * kMargin, 24), this);
    m_status->setFont(ui::systemFont(17, true));
    m_status->setTextColor(Qt::white);
    m_status->setTextAlignment(Qt::AlignHCenter);
    m_heard = new Label(QRectF(kMargin, 48, kWidth - 2 * kMargin, 40), this);
    m_heard->setFont(ui::systemFont(13));
    m_heard->setTextColor(ui::rgb(255, 255, 255, 0.7));
    m_heard->setTextAlignment(Qt::AlignHCenter);
    m_heard->setNumberOfLines(2);

    // Two buttons side by side with three margins: (250 - 45) / 2 = 102.5 wide each, at y = 150 -
    // 15 - 34 = 101.
    const qreal buttonWidth = (kWidth - 3 * kMargin) / 2;
    const qreal buttonY = kHeight - kMargin - kButtonHeight;
    m_stop = new Button(QRectF(kMargin, buttonY, buttonWidth, kButtonHeight), this);
    m_cancel = new Button(QRectF(2 * kMargin + buttonWidth, buttonY, buttonWidth, kButtonHeight), this);
    for (auto [button, title] : {std::pair{m_stop, texts.stop}, std::pair{m_cancel, texts.cancel}}) {
        button->setTitle(title);
        button->setTitleColor(Qt::white);
        button->setTitleColor(ui::rgb(255, 255, 255, 0.4), Button::Disabled);
        button->layer().borderWidth = 1;
        button->layer().borderColor = ui::rgb(255, 255, 255, 0.6);
        button->layer().cornerRadius = 6;
    }
    connect(m_stop, &Button::clicked, this, &RecognizerView::stop);
    connect(m_cancel, &Button::clicked, this, &RecognizerView::cancel);
    hide();
}

RecognizerView::~RecognizerView() = default; // the listening goes quietly with the view

bool RecognizerView::start()
{
    // A running listening is left as it is.
    if (m_isListening)
        return false;
    m_heardText.clear();
    m_heard->setText(QString());
    m_status->setText(ui::theme().speechTexts.listening);
    m_stop->show();
    m_stop->setEnabled(true);
    show();
    raise();
    m_isListening = true;
    // Assigning destroys the previous listening object, if any.
    m_listening = SpeechRecognizer::shared().startListening(m_parameters, this);
    return true;
}

void RecognizerView::stop()
{
    if (!m_isListening)
        return;
    // m_isListening stays true until the last result or an error arrives; disabling the button
    // keeps it from stopping twice.
    m_stop->setEnabled(false);
    m_listening->stop();
}

void RecognizerView::cancel()
{
    // Hides even when not listening, so it also closes a panel left up after an error.
    hide();
    if (!m_isListening)
        return;
    // Cleared before the delegate hears, so a delegate that calls start gets a new listening.
    m_isListening = false;
    m_listening->cancel();
    if (m_delegate)
        m_delegate->onError({SpeechError::Cancelled, ui::theme().speechTexts.cancelled});
}

void RecognizerView::speechResults(const QList<SpeechResult> &results, bool isLast)
{
    if (!results.isEmpty()) {
        // Only the first result's text is appended, so pieces add up in order, e.g. "hello" then "
        // world".
        m_heardText += results.first().text();
        m_heard->setText(m_heardText);
    }
    if (isLast) {
        m_isListening = false;
        hide();
    }
    // The delegate may remove this view: it is told last.
    if (m_delegate)
        m_delegate->onResults(results, isLast);
}

void RecognizerView::speechError(const SpeechError &error)
{
    // The panel stays shown with the error text and no stop button; cancel closes it.
    m_isListening = false;
    m_status->setText(error.description);
    m_stop->hide();
    if (m_delegate)
        m_delegate->onError(error);
}
