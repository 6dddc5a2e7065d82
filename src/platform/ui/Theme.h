#pragma once

#include <QColor>
#include <QString>

namespace ui {

// The look and words the platform's own views take where a screen sets nothing. The
// platform's values are plain; the app installs its own at start, and a test may install
// one too. Views read it when they are made, so it is installed before screens are built.
struct Theme
{
    // The family of ui::systemFont(); empty is the system's default font.
    QString fontFamily;
    // Selection and "on" colour of switches, sliders, segmented controls and the tab bar.
    QColor tintColor = QColor(96, 96, 96);
    // The operator name in the status bar.
    QString carrierName = QStringLiteral("Carrier");
    // The button that confirms deleting a table row.
    QString deleteTitle = QStringLiteral("Delete");

    // Pull-to-refresh texts: pulled less than the control's height, beyond it, refreshing.
    struct RefreshTexts
    {
        QString pull, release, refreshing;
    };
    RefreshTexts headerTexts{QStringLiteral("Pull down to refresh"), QStringLiteral("Release to refresh"),
                             QStringLiteral("Loading...")};
    RefreshTexts footerTexts{QStringLiteral("Pull up to load more"), QStringLiteral("Release to load more"),
                             QStringLiteral("Loading...")};

    // The speech component's listening panel and the descriptions of its errors.
    struct SpeechTexts
    {
        QString listening, stop, cancel;
        QString noSpeech, noAudioInput, languageUnavailable, modelUnavailable, cancelled;
    };
    SpeechTexts speechTexts{QStringLiteral("Listening..."),
                            QStringLiteral("Done"),
                            QStringLiteral("Cancel"),
                            QStringLiteral("No speech was heard"),
                            QStringLiteral("No microphone was found"),
                            QStringLiteral("Speech input does not support this language yet"),
                            QStringLiteral("The speech model is missing or damaged"),
                            QStringLiteral("Cancelled")};
};

const Theme &theme();
// Replaces the installed theme; Theme{} goes back to the platform's own.
void setTheme(const Theme &theme);

} // namespace ui
