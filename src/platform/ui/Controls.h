#pragma once

#include "ImageLoader.h"
#include "Theme.h"
#include "View.h"

#include <QAbstractButton>
#include <QFont>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

class RepeatingTimer;

namespace ui {
// The system font of the phone in points, of the installed theme's family.
QFont systemFont(qreal points, bool bold = false);
} // namespace ui

// A text label: one line by default, cut at the tail when too long, vertically centred.
class Label : public View
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
    Label(const QRectF &frame, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    void setFont(const QFont &font);
    Qt::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(Qt::Alignment horizontal);
    // 0: as many lines as the text needs, wrapped at words.
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    QSizeF sizeThatFits(const QSizeF &bounds) const;
    void sizeToFit();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_textColor = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_lines = 1;
};

// Picture loads that wait until their view can be seen: nothing is asked for a view under a
// full-screen cover, scrolled out of sight or on a hidden page until it is painted in view. A
// picture in memory comes at once; otherwise the next turn of the event loop decides, once the
// new view has been placed: a view whose window is not shown loads then, as one in sight does.
// Keys tell a view's pictures apart.
class LoadsWhenSeen
{
public:
    LoadsWhenSeen() = default;
    LoadsWhenSeen(const LoadsWhenSeen &) = delete;
    LoadsWhenSeen &operator=(const LoadsWhenSeen &) = delete;
    ~LoadsWhenSeen() { setDeciding(false); }

    void start(QWidget *view, int key, const QUrl &url, std::function<void()> load);
    void cancel(int key) { m_waiting.erase(key); }
    // From the view's paint event: starts what waits once the view can be seen.
    void painted(const QWidget *view);
    // True while a load waits for the view to be seen (not while the next turn is still to come).
    bool isWaiting() const { return !m_deciding && !m_waiting.empty(); }

private:
    void decide(const QWidget *view);
    void startWaiting();
    void setDeciding(bool deciding);

    std::map<int, std::function<void()>> m_waiting;
    bool m_deciding = false;
};

// A picture in a frame. Without user interaction (the default) touches pass through.
class ImageView : public View
{
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

    explicit ImageView(QWidget *parent = nullptr);
    ImageView(const QPixmap &image, QWidget *parent = nullptr); // sized to the picture

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image);
    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);
    // Shows the placeholder at once and the picture at the address when it arrives.
    // A later call with another address wins: the earlier picture never shows.
    void setImageWithUrl(const QUrl &url, const QPixmap &placeholder = {},
                         ImageLoader::Options options = ImageLoader::NoOptions);
    QUrl imageUrl() const { return m_url; }
    // True while the picture at imageUrl() waits for the view to be seen.
    bool waitsToBeSeen() const { return m_loads.isWaiting(); }
    void sizeToFit();

signals:
    void tapped();

protected:
    // A paint in sight starts the picture that waits, whatever a subclass paints.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void load(const QUrl &url, ImageLoader::Options options);

    QPixmap m_image;
    ContentMode m_mode = ContentMode::ScaleToFill;
    QUrl m_url;
    LoadsWhenSeen m_loads;
};

// A button with a title, colour, picture and background picture per state. clicked() is
// the touch-up-inside event.
class Button : public QAbstractButton
{
    Q_OBJECT
public:
    enum State { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

    explicit Button(QWidget *parent = nullptr);
    Button(const QRectF &frame, QWidget *parent = nullptr);

    void setTitle(const QString &title, int state = Normal);
    void setTitleColor(const QColor &color, int state = Normal);
    void setImage(const QPixmap &image, int state = Normal);
    void setBackgroundImage(const QPixmap &image, int state = Normal);
    void setImageWithUrl(const QUrl &url, int state = Normal, const QPixmap &placeholder = {});
    void setBackgroundImageWithUrl(const QUrl &url, int state = Normal, const QPixmap &placeholder = {},
                                   ImageLoader::Options options = ImageLoader::NoOptions);

    QString titleForState(int state) const;
    QColor titleColorForState(int state) const;
    QPixmap imageForState(int state) const;
    QPixmap backgroundImageForState(int state) const;
    // What the button shows now, after falling back to the normal state.
    int state() const;
    QString currentTitle() const;
    QColor currentTitleColor() const;
    QPixmap currentImage() const;
    QPixmap currentBackgroundImage() const;

    void setTitleFont(const QFont &font) { setFont(font); }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setHighlighted(bool highlighted) { setDown(highlighted); }
    void setAdjustsImageWhenHighlighted(bool adjusts) { m_adjustsImage = adjusts; }

    QMarginsF contentEdgeInsets, imageEdgeInsets, titleEdgeInsets;
    ui::Layer &layer() { return m_layer; }

    // The natural size: the larger of the picture (with the title beside it) and the
    // background picture.
    QSizeF sizeThatFits() const;
    void sizeToFit();
    QSize sizeHint() const override;
    QRectF imageRect() const;
    QRectF titleRect() const;

protected:
    // A paint in sight starts the pictures that wait, whatever a subclass paints.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    template<class T>
    T lookUp(const QMap<int, T> &table, int state) const;

    QMap<int, QString> m_titles;
    QMap<int, QColor> m_titleColors;
    QMap<int, QPixmap> m_images;
    QMap<int, QPixmap> m_backgrounds;
    // The key of a state's background picture; a state alone keys its picture.
    static constexpr int kBackgroundKey = 0x100;
    QMap<int, QUrl> m_urls; // key -> address being loaded
    LoadsWhenSeen m_loads;
    bool m_selected = false;
    bool m_adjustsImage = true;
    ui::Layer m_layer;
};

// A one-line text field: placeholder, hidden input, an optional pattern the text must match.
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);
    TextField(const QRectF &frame, QWidget *parent = nullptr);

    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setTextColor(const QColor &color);
    // Input that would stop the text from matching the whole pattern is refused.
    void setPattern(const QString &regularExpression);
    void setBorderVisible(bool visible);
};

// Several lines of text, editable or read-only.
class TextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextView(QWidget *parent = nullptr);
    void setEditable(bool editable) { setReadOnly(!editable); }
    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }
};

// An on/off switch.
class Switch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);
    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }
    QColor onTintColor = ui::theme().tintColor;
    QSize sizeHint() const override { return {51, 31}; }

signals:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A horizontal slider of a real value. valueChanged while dragging (when continuous); on
// release touchUpInside or touchUpOutside, then touchUp. Inside is the slider's frame widened
// by kTouchInsideMargin on every side, the room a finger is given around a control. The
// track pictures stretch along the track at their own height; without them the track is
// drawn in the tint colours. The thumb's centre travels inside the slider by half its width.
class Slider : public View
{
    Q_OBJECT
public:
    static constexpr qreal kTouchInsideMargin = 70;

    explicit Slider(QWidget *parent = nullptr);

    float value() const { return m_value; }
    void setValue(float value);
    float minimumValue = 0;
    float maximumValue = 1;
    bool continuous = true;
    QColor minimumTrackTintColor = ui::theme().tintColor;
    QColor maximumTrackTintColor = QColor(182, 182, 182);
    void setThumbImage(const QPixmap &image);
    QPixmap thumbImage() const { return m_thumb; }
    // The track left of the thumb, and right of it.
    void setMinimumTrackImage(const QPixmap &image);
    QPixmap minimumTrackImage() const { return m_minimumTrack; }
    void setMaximumTrackImage(const QPixmap &image);
    QPixmap maximumTrackImage() const { return m_maximumTrack; }
    // A finger is on the slider: from its press to its release.
    bool isTracking() const { return m_tracking; }
    // Stood upright (a turn of 3π/2): the track runs from the bottom (minimum) to the top. The
    // frame is then the turned one, as tall as the track is long.
    bool isUpright() const { return m_upright; }
    void setUpright(bool upright);

signals:
    void valueChanged(float value);
    void touchUpInside();
    void touchUpOutside();
    void touchUp();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool paintsLayer() const override { return false; }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal thumbWidth() const;
    float valueAt(qreal x) const;
    qreal thumbCenterX() const;
    // Along the track and across it, whichever way the slider stands.
    qreal trackLength() const;
    qreal trackThickness() const;
    qreal along(const QPointF &point) const;
    float m_value = 0;
    bool m_tracking = false;
    bool m_upright = false;
    QPixmap m_thumb, m_minimumTrack, m_maximumTrack;
};

// Dots for pages; a tap on either side of the current dot moves one page.
class PageControl : public View
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage = false;
    QColor pageIndicatorTintColor = QColor(255, 255, 255, 128);
    QColor currentPageIndicatorTintColor = Qt::white;
    QSizeF sizeForNumberOfPages(int pages) const;

signals:
    void valueChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool paintsLayer() const override { return false; }
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_pages = 0;
    int m_current = 0;
};

// A row of segments; one is selected (or none: -1).
class SegmentedControl : public View
{
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList &items, QWidget *parent = nullptr);

    int numberOfSegments() const { return int(m_items.size()); }
    QString titleForSegment(int index) const { return m_items.value(index); }
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    QColor tintColor = ui::theme().tintColor;

signals:
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool paintsLayer() const override { return false; }
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList m_items;
    int m_selected = -1;
};

// The spinning busy mark.
class ActivityIndicatorView : public View
{
    Q_OBJECT
public:
    enum class Style { WhiteLarge, White, Gray };
    explicit ActivityIndicatorView(Style style = Style::White, QWidget *parent = nullptr);
    ~ActivityIndicatorView() override;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    bool hidesWhenStopped = true;
    QColor color;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool paintsLayer() const override { return false; }

private:
    std::unique_ptr<RepeatingTimer> m_timer;
    int m_phase = 0;
};
