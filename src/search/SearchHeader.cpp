/*
 * Builds and runs the header both search screens share. createSearchBarView places the bar, with a
 * voice button inside its right end, over the screen's navigation bar, and createBackBtn adds a
 * back button that calls the host. The bar's delegate callbacks show or hide the voice button and
 * then pass on to the host. A voice tap calls the host's prepareVoiceSearch, creates the
 * recogniser view if there is none and starts it. Each result is appended to the bar's text and
 * trimmed of punctuation at both ends. The last result removes the recogniser and hands the bar's
 * text to finishVoiceSearch.
 */
#include "SearchHeader.h"
#include "AppTheme.h"

#include "Controls.h"
#include "CustomViewController.h"
#include "DeviceProfile.h"
#include "Images.h"

namespace {

QColor green()
{
    return AppTheme::selectionGreen();
}

// What voice text loses at its two ends.
bool isVoicePunctuation(QChar c)
{
    return c == u',' || c == u'，' || c == u'。' || c == u'？' || c == u'!' || c == u'！';
}

} // namespace

SearchHeader::SearchHeader(CustomViewController *screen, SearchHeaderHost *host)
    : QObject(screen)
    , m_screen(screen)
    , m_host(host)
{}

SearchHeader::~SearchHeader()
{
    // The recogniser view is a child of the screen's view rather than of this object, so it is
    // unhooked before the header goes.
    if (m_voiceRecognizerView)
        m_voiceRecognizerView->setDelegate(nullptr);
}

void SearchHeader::createSearchBarView(const QString &text)
{
    const qreal w = DeviceProfile::current().width;
    m_searchBar = new SearchBar(QRectF(35, 20, w - 45, 44));
    ui::setTag(m_searchBar, kSearchBarTag);
    m_searchBar->setDelegate(this);
    m_searchBar->setTintColor(green());
    m_searchBar->setBarTintColor(green());
    m_searchBar->setPlaceholderText(QStringLiteral("请输入片名、主演或导演"));
    m_searchBar->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    m_searchBar->layer().borderWidth = 1;
    m_searchBar->layer().borderColor = green();
    // A 44 inset keeps typed text clear of the 44-wide voice button at the bar's right end.
    m_searchBar->setRightInset(44);
    m_searchBar->setText(text);

    const QPixmap image = Images::named(QStringLiteral("Search_voice"));
    m_voiceButton = new Button(QRectF(m_searchBar->width() - 44, 0, 44, 44), m_searchBar);
    ui::setTag(m_voiceButton, kVoiceButtonTag);
    m_voiceButton->setImage(image);
    const QSizeF size = image.deviceIndependentSize();
    // These insets centre the image in the 44 by 44 button; a 24 by 20 image, for example, gives
    // dx 10 and dy 12.
    const qreal dy = (44 - size.height()) / 2, dx = (44 - size.width()) / 2;
    m_voiceButton->imageEdgeInsets = QMarginsF(dx, dy, dx, dy);
    connect(m_voiceButton, &Button::clicked, this, &SearchHeader::voiceSearchClick);
    // When the screen has gone, the bar is built but not placed anywhere.
    if (m_screen)
        m_screen->naviBarAddCoverView(m_searchBar);
}

void SearchHeader::createBackBtn()
{
    m_backButton = new Button(QRectF(0, 20, 45, 44));
    ui::setBackgroundColor(m_backButton, Qt::transparent);
    m_backButton->setImage(Images::named(QStringLiteral("NavBtn_Back")));
    connect(m_backButton, &Button::clicked, this, [this] { m_host->backView(); });
    if (m_screen)
        m_screen->naviBarAddCoverView(m_backButton);
}

void SearchHeader::createRecognizerView()
{
    // With no screen there is no view to centre on, and voiceSearchClick then stops after
    // prepareVoiceSearch.
    if (!m_screen)
        return;
    QWidget *view = m_screen->view();
    m_voiceRecognizerView = new RecognizerView(QPointF(view->width() / 2.0, view->height() / 2.0), view);
    m_voiceRecognizerView->setDelegate(this);
}

void SearchHeader::voiceSearchClick()
{
    m_host->prepareVoiceSearch();
    if (!m_voiceRecognizerView)
        createRecognizerView();
    if (!m_voiceRecognizerView)
        return;
    m_voiceRecognizerView->setParameter(QStringLiteral("iat"), RecognizerView::domainKey());
    m_voiceRecognizerView->setParameter(QStringLiteral("plain"), RecognizerView::resultTypeKey());
    m_voiceRecognizerView->start();
}

QString SearchHeader::filterString(const QString &text)
{
    // Each end is trimmed on its own: ",hello!" gives "hello". Text made only of punctuation gives
    // an empty string, because begin reaches end and the second loop never runs.
    qsizetype begin = 0, end = text.size();
    while (begin < end && isVoicePunctuation(text.at(begin)))
        ++begin;
    while (end > begin && isVoicePunctuation(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

void SearchHeader::setVoiceButtonShown(bool shown)
{
    if (!m_voiceButton)
        return;
    m_voiceButton->setHidden(!shown);
    // Both the hidden flag and the opacity are set, since the result screen resets only the
    // opacity.
    ui::setAlpha(m_voiceButton, shown ? 1 : 0);
}

void SearchHeader::searchBarTextDidBeginEditing(SearchBar *bar)
{
    m_host->searchBarTextDidBeginEditing(bar);
}

bool SearchHeader::searchBarShouldChangeTextInRange(SearchBar *bar, int, int, const QString &)
{
    // While the bar is being edited, any change hides the button; outside editing, an empty bar
    // brings it back.
    if (bar->isEditing())
        setVoiceButtonShown(false);
    else if (bar->text().isEmpty())
        setVoiceButtonShown(true);
    return true;
}

void SearchHeader::searchBarTextDidChange(SearchBar *bar, const QString &text)
{
    setVoiceButtonShown(text.isEmpty());
    m_host->searchBarTextDidChange(bar, text);
}

void SearchHeader::searchBarSearchButtonClicked(SearchBar *bar)
{
    m_host->searchBarSearchButtonClicked(bar);
}

void SearchHeader::onResults(const QList<SpeechResult> &results, bool isLast)
{
    // Only the first result is used. An empty list adds nothing, but the bar's text is still
    // filtered again.
    const QString heard = results.isEmpty() ? QString() : results.first().text();
    if (m_searchBar) {
        // Partial results build up in the bar, and the whole text is filtered again each time.
        m_searchBar->setText(filterString(m_searchBar->text() + heard));
        if (!m_searchBar->text().isEmpty())
            setVoiceButtonShown(false);
    }
    if (!isLast)
        return;
    // Once the last result is in, the recogniser is dropped, and the next voice tap creates a new
    // one.
    if (m_voiceRecognizerView) {
        m_voiceRecognizerView->setDelegate(nullptr);
        ui::removeFromSuperview(m_voiceRecognizerView);
        m_voiceRecognizerView = nullptr;
    }
    m_host->finishVoiceSearch(m_searchBar ? m_searchBar->text() : QString());
}

void SearchHeader::onError(const SpeechError &)
{
    // The component's own view shows the error; it stays for the next tap.
}
