// The yardstick of bench_launch: an empty phone-sized Qt Widgets window, shown, painted once and
// closed. It links Qt Widgets alone, as the smallest program of its kind would.

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (!m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, &QWidget::close);
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Window window;
    window.resize(320, 568);
    window.show();
    return app.exec();
}
