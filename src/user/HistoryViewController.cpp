#include "HistoryViewController.h"

HistoryViewController::HistoryViewController(const QString &type, const QString &title, QObject *parent)
    : CustomViewController(parent)
    , m_type(type)
    , m_title(title)
{}

void HistoryViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(m_title);
}
