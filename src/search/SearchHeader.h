#pragma once

#include "RecognizerView.h"
#include "SearchBar.h"

#include <QObject>
#include <QPointer>

class Button;
class CustomViewController;

// The steps a search screen adds to the shared header.
class SearchHeaderHost
{
public:
    virtual ~SearchHeaderHost() = default;
    // Before the recogniser starts on a voice tap.
    virtual void prepareVoiceSearch() = 0;
    // The last voice result arrived; text is the bar's text (possibly empty).
    virtual void finishVoiceSearch(const QString &text) = 0;
    virtual void backView() = 0;
    virtual void searchBarTextDidBeginEditing(SearchBar *) {}
    virtual void searchBarSearchButtonClicked(SearchBar *) {}
    // After the header's voice-button rule.
    virtual void searchBarTextDidChange(SearchBar *, const QString &) {}
};

// The header both search screens carry: the search bar with its voice button (tag 107) and the
// back button over the navigation bar, and the voice input through the speech component. Each
// screen owns one and adds its own steps through SearchHeaderHost.
class SearchHeader : public QObject, public SearchBarDelegate, public RecognizerViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kVoiceButtonTag = 107;
    // The bar itself, so the tour can type into it.
    static constexpr int kSearchBarTag = 106;

    SearchHeader(CustomViewController *screen, SearchHeaderHost *host);
    ~SearchHeader() override;

    // The bar at (35, 20, W - 45, 44) with the voice button inside it, over the navigation bar.
    void createSearchBarView(const QString &text);
    // The back button at (0, 20, 45, 44), over the navigation bar.
    void createBackBtn();
    void createRecognizerView();
    void voiceSearchClick();
    // The text without the voice punctuation at its two ends.
    static QString filterString(const QString &text);

    SearchBar *searchBar() const { return m_searchBar; }
    Button *voiceSearchBtn() const { return m_voiceButton; }
    Button *backBtn() const { return m_backButton; }
    RecognizerView *voiceRecognizerView() const { return m_voiceRecognizerView; }
    // Hidden or shown, at opacity 0 or 1.
    void setVoiceButtonShown(bool shown);

    // SearchBarDelegate
    void searchBarTextDidBeginEditing(SearchBar *bar) override;
    bool searchBarShouldChangeTextInRange(SearchBar *bar, int location, int length,
                                          const QString &replacement) override;
    void searchBarTextDidChange(SearchBar *bar, const QString &text) override;
    void searchBarSearchButtonClicked(SearchBar *bar) override;

    // RecognizerViewDelegate
    void onResults(const QList<SpeechResult> &results, bool isLast) override;
    void onError(const SpeechError &error) override;

private:
    QPointer<CustomViewController> m_screen;
    SearchHeaderHost *m_host;
    QPointer<SearchBar> m_searchBar;
    QPointer<Button> m_voiceButton;
    QPointer<Button> m_backButton;
    QPointer<RecognizerView> m_voiceRecognizerView;
};
