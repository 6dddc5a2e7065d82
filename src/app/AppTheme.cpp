/*
 * Defines the app's colours and builds the platform theme from them and its texts; install hands
 * that theme to the platform. pagerColor answers only for the indicator and the tabs background,
 * so every other pager component keeps its own colour.
 */
#include "AppTheme.h"

#include "TabPagerController.h"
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

// The component is an int so that any TabPagerController component can be asked; the unlisted ones
// return nothing.
std::optional<QColor> pagerColor(int component)
{
    switch (component) {
    case TabPagerController::IndicatorColor:
        return selectionGreen();
    case TabPagerController::TabsViewBackgroundColor:
        return QColor(Qt::white);
    default:
        return std::nullopt;
    }
}

ui::Theme theme()
{
    ui::Theme theme;
    theme.fontFamily = QStringLiteral("WenQuanYi Micro Hei");
    // The selection green doubles as the tint of the platform's controls.
    theme.tintColor = selectionGreen();
    theme.carrierName = QStringLiteral("中国移动");
    theme.deleteTitle = QStringLiteral("删除");
    // Three texts each for the header and footer refresh states, and eight for the speech panel,
    // in the order the lists are written.
    theme.headerTexts = {QStringLiteral("下拉可以刷新"), QStringLiteral("松开即可刷新..."),
                         QStringLiteral("加载中...")};
    theme.footerTexts = {QStringLiteral("上拉加载更多"), QStringLiteral("松开即可加载..."),
                         QStringLiteral("加载中...")};
    theme.speechTexts = {QStringLiteral("请说话..."),
                         QStringLiteral("说完了"),
                         QStringLiteral("取消"),
                         QStringLiteral("没有听到声音"),
                         QStringLiteral("未检测到麦克风"),
                         QStringLiteral("语音识别暂不支持该语言"),
                         QStringLiteral("语音模型缺失或已损坏"),
                         QStringLiteral("已取消")};
    return theme;
}

void install()
{
    // Replaces the platform's whole theme, so calling it again resets any change made to it since.
    ui::setTheme(theme());
}

} // namespace AppTheme
