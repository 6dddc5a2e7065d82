#include "HistoryViewController.h"

HistoryViewController::HistoryViewController(const QString &type, const QString &title, QObject *parent)
    : CustomViewController(parent)
    , m_historyType(type)
    , m_historyTitle(title)
{}

void HistoryViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(m_historyTitle);
}
