#pragma once

#include "CollectionView.h"

#include <memory>

class ImageView;
class Label;
class ViewController;

// A poster cell built with the toolkit: picture, title and play count, as the grids of
// the app show them. The demo and the scrolling benchmark use it.
class DemoPosterCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit DemoPosterCell(QWidget *parent = nullptr);
    void fill(const QString &title, const QString &count);
    ImageView *picture() const { return m_picture; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_picture = nullptr;
    Label *m_title = nullptr;
    Label *m_count = nullptr;
};

// The toolkit's demo: a tab bar with a poster grid screen (pull to refresh, an alert, a
// busy box, a pushed detail screen with the controls) and a grouped table, for the tour's
// test: it walks every kind of platform view.
namespace ToolkitDemo {
std::unique_ptr<ViewController> make();
// Tags the tour taps.
constexpr int kGrid = 300;
constexpr int kAlertButton = 201;
constexpr int kBusyButton = 202;
constexpr int kDetailButton = 203;
constexpr int kAlertConfirm = 210;
} // namespace ToolkitDemo
