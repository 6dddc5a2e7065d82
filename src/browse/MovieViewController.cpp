#include "MovieViewController.h"

#include "CategoryDefault.h"

MovieViewController::MovieViewController(const QString &type, QObject *parent)
    : CustomViewController(parent)
    , m_mType(type)
{}

void MovieViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(CategoryDefault::categoryMovieChineseType().value(m_mType));
}
