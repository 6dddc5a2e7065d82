#include "AppTheme.h"

#include "Theme.h"
#include "View.h"

namespace AppTheme {

QColor barGreen()
{
    return ui::rgb(79, 181, 49);
}

QColor selectionGreen()
{
    return ui::rgb(79, 181, 19);
}

void install()
{
    ui::Theme theme;
    theme.fontFamily = QStringLiteral("WenQuanYi Micro Hei");
    theme.tintColor = selectionGreen();
    theme.carrierName = QStringLiteral("中国移动");
    theme.deleteTitle = QStringLiteral("删除");
    theme.headerTexts = {QStringLiteral("下拉可以刷新"), QStringLiteral("松开即可刷新..."),
                         QStringLiteral("加载中...")};
    theme.footerTexts = {QStringLiteral("上拉加载更多"), QStringLiteral("松开即可加载..."),
                         QStringLiteral("加载中...")};
    ui::setTheme(theme);
}

} // namespace AppTheme
