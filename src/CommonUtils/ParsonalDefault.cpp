/*
 * Each function builds and returns a fixed QStringList, so callers can change their copy without
 * touching the next call's result. Several lists are read side by side by index, a title list with
 * an image list, or a normal image list with a pressed one, so their lengths and orders must stay
 * equal. The strings are shown as they are, blanks included.
 */
#include "ParsonalDefault.h"

QStringList ParsonalDefault::parsonalCustomType()
{
    return {"登 录", "注 册"};
}

// Image names for parsonalMessageType's two titles, index for index: reordering one list without
// the other pairs a title with the wrong icon.
QStringList ParsonalDefault::parsonalMessageImageType()
{
    return {"Parsonal_history", "Parsonal_collect"};
}

QStringList ParsonalDefault::parsonalMessageType()
{
    return {"最近观看", "我的收藏"};
}

// Three titles matched by index to parsonalTableImageType's three image names.
QStringList ParsonalDefault::parsonalTableType()
{
    return {"我的推荐", "澜图飞屏设置", "本地媒体"};
}

QStringList ParsonalDefault::parsonalTableImageType()
{
    return {"Parsonal_recommend", "Parsonal_DongleSet", "Parsonal_localMedia"};
}

// Two titles matched by index to parsonalTableSectionTwoImageType.
QStringList ParsonalDefault::parsonalTableSectionTwoType()
{
    return {"有奖活动", "设置"};
}

QStringList ParsonalDefault::parsonalTableSectionTwoImageType()
{
    return {"Parsonal_agon", "Parsonal_Setting"};
}

QStringList ParsonalDefault::loginTitleType()
{
    return {"账号:", "密码:"};
}

// One placeholder per loginTitleType label, in the same order: index 0 for the first field, index
// 1 for the second.
QStringList ParsonalDefault::loginPlaceHolderType()
{
    return {"请输入澜图ID或注册邮箱", "请输入密码"};
}

// Normal images; thirdLoginPressType holds the pressed image of the same button at the same index.
QStringList ParsonalDefault::thirdLoginNormalType()
{
    return {"QQ_login", "Sina_login"};
}

QStringList ParsonalDefault::thirdLoginPressType()
{
    return {"QQ_login_press", "Sina_login_press"};
}

QStringList ParsonalDefault::registerSectionOneType()
{
    return {"邮箱:", "密码:", "确认密码:"};
}

// Three placeholders for registerSectionOneType's three labels, in the same order.
QStringList ParsonalDefault::registerSectionOnePlaceHolderType()
{
    return {"请输入邮箱", "6-16位数字或字符", "再次输入上面的密码"};
}

QStringList ParsonalDefault::registerSectionTwoType()
{
    return {"性别:", "年龄:"};
}

// Index 0 is blank so the list still has one entry per registerSectionTwoType label.
QStringList ParsonalDefault::registerSectionTwoPlaceHolderType()
{
    return {"", "请输入出生年月日"};
}

// The leading blanks are part of each title.
QStringList ParsonalDefault::registerGenderType()
{
    return {"  女", "  男"};
}

QStringList ParsonalDefault::introSectionOneType()
{
    return {"昵称:", "性别:", "年龄:"};
}

QStringList ParsonalDefault::introSectionTwoType()
{
    return {"邮箱:", "修改密码"};
}

QStringList ParsonalDefault::introSectionThreeType()
{
    return {"注册时间:", "上次登录时间:"};
}

QStringList ParsonalDefault::settingSectionOneType()
{
    return {"遥控器按键震动开关"};
}

QStringList ParsonalDefault::settingSectionTwoType()
{
    return {"意见反馈", "版本更新"};
}

QStringList ParsonalDefault::settingSectionThreeType()
{
    return {"帮助", "关于我们"};
}

// Five choices, read by index.
QStringList ParsonalDefault::feedbackIdeasType()
{
    return {"改善建议", "内容需求", "其他", "故障投诉", "新手上路"};
}

// One blank per loaclMediaTitleType entry, three in all.
QStringList ParsonalDefault::loaclMediaType()
{
    return {" ", " ", " "};
}

QStringList ParsonalDefault::loaclMediaTitleType()
{
    return {"视频", "音乐", "图片"};
}

// Normal and pressed image names run parallel to loaclMediaTitleType's three titles.
QStringList ParsonalDefault::loaclMediaImageType()
{
    return {"Parsonal_mediaVideo", "Parsonal_mediaMusic", "Parsonal_mediaImage"};
}

QStringList ParsonalDefault::loaclMediaImagePressType()
{
    return {"Parsonal_mediaVideo_press", "Parsonal_mediaMusic_press", "Parsonal_mediaImage_press"};
}

QStringList ParsonalDefault::historyImageType()
{
    return {"History_green", "History_red"};
}

// Paired by index with historyImageType: index 0 and index 1 each take the image at the same
// place.
QStringList ParsonalDefault::historyTitleType()
{
    return {" 今天", " 更早"};
}

QStringList ParsonalDefault::aboutUsImageType()
{
    return {"About_client_down", "About_weixin_number"};
}

// Paired by index with aboutUsImageType's two image names.
QStringList ParsonalDefault::aboutUsTitleType()
{
    return {"手机客户端下载", "添加微信公众号"};
}

QStringList ParsonalDefault::deleteMovieType()
{
    return {"删除全部", "删除"};
}
