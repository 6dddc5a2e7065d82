#!/usr/bin/env python3
"""Writes the app's own artwork as small SVG files and the resource list resources.qrc.

This table is the one list of picture names the screens ask for. Each entry gives the
name (exactly as the screens spell it, without ".png" or "@2x"), its natural size in
points and a simple look. Run it after changing the table; the output is checked in.
"""
import html
import os

GREEN = "#4fb531"      # 79,181,49: the navigation bar
SELECT = "#4fb513"     # 79,181,19: selection and pressed states
GREY = "#8a8a8a"
DARK = "#2b2b2b"
LIGHT = "#dcdcdc"
FONT = "WenQuanYi Micro Hei, sans-serif"

# name: (width, height, kind, colour, text)
IMAGES = {
    # tab bar (four tabs of 80 points, 49 high)
    "TabBar_recommend": (80, 49, "tab", GREY, "推荐"),
    "TabBar_recommend_press": (80, 49, "tab", SELECT, "推荐"),
    "TabBar_category": (80, 49, "tab", GREY, "分类"),
    "TabBar_category_press": (80, 49, "tab", SELECT, "分类"),
    "TabBar_live": (80, 49, "tab", GREY, "直播"),
    "TabBar_live_Press": (80, 49, "tab", SELECT, "直播"),
    "TabBar_parsonal": (80, 49, "tab", GREY, "我的"),
    "TabBar_parsonal_press": (80, 49, "tab", SELECT, "我的"),
    # navigation bar
    "NaviBar_Bg": (320, 64, "fill", GREEN, ""),
    "NavBtn_Back": (12, 21, "chevron", "#ffffff", ""),
    "Home_nimboLogo": (70, 26, "logo", "#ffffff", "Tolva"),
    "Home_history": (26, 26, "glyph", "#ffffff", "⌚"),
    "Home_history_press": (26, 26, "glyph", "#cfeec4", "⌚"),
    "Home_search": (26, 26, "glyph", "#ffffff", "⚲"),
    "Home_search_press": (26, 26, "glyph", "#cfeec4", "⚲"),
    "Home_dongle": (26, 26, "glyph", "#ffffff", "▣"),
    "Home_dongle_press": (26, 26, "glyph", "#cfeec4", "▣"),
    "Home_recently_btnBg": (64, 24, "pill", SELECT, ""),
    "Home_dot_select": (7, 2, "fill", SELECT, ""),
    "Home_dot_normal": (7, 2, "fill", "#ffffff", ""),
    # stretching header of the personal centre
    "refresh": (25, 25, "glyph", "#ffffff", "↻"),
    # placeholders
    "Tolva_Default_Small": (97, 130, "placeholder", LIGHT, "Tolva"),
    "Tolva_Default_Big": (320, 160, "placeholder", LIGHT, "Tolva"),
    "Default": (320, 480, "launch", GREEN, "Tolva"),
    "Default-568h": (320, 568, "launch", GREEN, "Tolva"),
    # toasts and marks
    "CheckmarkSuccess": (37, 37, "check", "#ffffff", "✓"),
    "CheckmarkFailed": (37, 37, "check", "#ffffff", "✕"),
    "Dot_selected": (5, 5, "dot", SELECT, ""),
    "Dot_unselected": (5, 5, "dot", LIGHT, ""),
    # first-launch guide
    "LanchGuide_0": (320, 568, "page", "#6cc24a", "发现好看的视频"),
    "LanchGuide_1": (320, 568, "page", "#3fa1d8", "随时随地 想看就看"),
    "LanchGuide_2": (320, 568, "page", "#f08a3c", "开始体验"),
    "LanchGuide_4s_0": (320, 480, "page", "#6cc24a", "发现好看的视频"),
    "LanchGuide_4s_1": (320, 480, "page", "#3fa1d8", "随时随地 想看就看"),
    "LanchGuide_4s_2": (320, 480, "page", "#f08a3c", "开始体验"),
    "Guide_item_1": (123, 115, "tile", "#f6b26b", ""),
    "Guide_item_2": (123, 115, "tile", "#93c47d", ""),
    "Guide_item_3": (75, 115, "tile", "#6fa8dc", ""),
    "Guide_item_4": (75, 115, "tile", "#c27ba0", ""),
    "Guide_item_5": (75, 55, "tile", "#e06666", ""),
    "Guide_item_6": (75, 55, "tile", "#8e7cc3", ""),
    "Guide_item_7": (75, 55, "tile", "#76a5af", ""),
    "Guide_item_8": (75, 55, "tile", "#ffd966", ""),
    "Guide_itemSelected": (20, 20, "check", SELECT, "✓"),
    "Guide_itemSelect_sure": (84, 35, "solidpill", SELECT, ""),
    "Guide_itemSelect_ignore": (84, 35, "solidpill", GREY, ""),
    # poster cells and personal lists
    "Parsonal_delete_unselected": (22, 22, "ring", GREY, ""),
    "Parsonal_delete_selected": (22, 22, "check", "#e5412d", "✓"),
    "Parsonal_BG": (320, 200, "fill", "#3f8f2a", ""),
    "Parsonal_history": (30, 30, "glyph", SELECT, "⌚"),
    "Parsonal_collect": (30, 30, "glyph", SELECT, "★"),
    "Parsonal_recommend": (30, 30, "glyph", SELECT, "♥"),
    "Parsonal_localMedia": (30, 30, "glyph", SELECT, "▤"),
    "Parsonal_DongleSet": (30, 30, "glyph", SELECT, "▣"),
    "Parsonal_Setting": (30, 30, "glyph", SELECT, "⚙"),
    "Parsonal_agon": (30, 30, "glyph", SELECT, "♛"),
    "Parsonal_shareBtn": (30, 30, "glyph", "#ffffff", "⇪"),
    "Parsonal_mediaImage": (50, 50, "icon", "#6fa8dc", "图"),
    "Parsonal_mediaImage_press": (50, 50, "icon", SELECT, "图"),
    "Parsonal_mediaVideo": (50, 50, "icon", "#e06666", "视"),
    "Parsonal_mediaVideo_press": (50, 50, "icon", SELECT, "视"),
    "Parsonal_mediaMusic": (50, 50, "icon", "#f6b26b", "音"),
    "Parsonal_mediaMusic_press": (50, 50, "icon", SELECT, "音"),
    "Parsonal_activityShare": (100, 100, "icon", "#f08a3c", "奖"),
    # catalogue
    "Category_arrowDown": (10, 6, "arrow", GREY, ""),
    "Category_arrowDown_press": (10, 6, "arrow", SELECT, ""),
    "Category_Movie": (60, 60, "icon", "#e06666", "电影"),
    "Category_TV": (60, 60, "icon", "#6fa8dc", "电视"),
    "Category_ variety": (60, 60, "icon", "#f6b26b", "综艺"),
    "Category_ Anime": (60, 60, "icon", "#93c47d", "动漫"),
    "Category_Documentary": (60, 60, "icon", "#76a5af", "纪录"),
    "Category_ Children": (60, 60, "icon", "#ffd966", "少儿"),
    "Category_ Information": (60, 60, "icon", "#8e7cc3", "资讯"),
    "Category_Sports": (60, 60, "icon", "#c27ba0", "体育"),
    "Category_ Entertainment": (60, 60, "icon", "#e69138", "娱乐"),
    "Category_ Project": (60, 60, "icon", "#45818e", "专题"),
    "Category_Star": (60, 60, "icon", "#a64d79", "明星"),
    "Category_List": (60, 60, "icon", "#3d85c6", "榜单"),
    "Category_Old": (60, 60, "icon", "#999999", "经典"),
    "Category_custom": (60, 60, "icon", SELECT, "定制"),
    "Category_topTwo": (22, 18, "rank", "#f08a3c", "2"),
    "Category_topThree": (22, 18, "rank", "#f6b26b", "3"),
    "Category_topFour": (22, 18, "rank", GREY, "4"),
    # search, sign-in, history, about
    "Search_voice": (30, 30, "glyph", SELECT, "♪"),
    "Search_top": (22, 18, "rank", "#e5412d", "热"),
    "QQ_login": (135, 41, "titled", "#3d85c6", "QQ登录"),
    "QQ_login_press": (135, 41, "titled", "#2f6aa0", "QQ登录"),
    "Sina_login": (135, 41, "titled", "#e5412d", "微博登录"),
    "Sina_login_press": (135, 41, "titled", "#b83424", "微博登录"),
    "Parsonal_login": (292, 41, "titled", SELECT, "登 录"),
    "Parsonal_login_press": (292, 41, "titled", "#3e8f10", "登 录"),
    "Parsonal_login_line": (292, 16, "divider", GREY, "其他账号登录"),
    "Parsonal_Mark": (16, 16, "box", SELECT, "✓"),
    "Parsonal_unMark": (16, 16, "box", GREY, ""),
    "History_red": (8, 8, "dot", "#e5412d", ""),
    "History_green": (8, 8, "dot", SELECT, ""),
    "HeaderViewR": (4, 16, "fill", SELECT, ""),
    "MovieCellSectionOne": (320, 30, "fill", "#f2f2f2", ""),
    "About_weixin_number": (120, 120, "icon", "#93c47d", "微信"),
    "About_client_down": (120, 120, "icon", "#6fa8dc", "下载"),
    # the tag order editor's close button (it slides the editor up)
    "order_back": (56, 44, "chevronup", GREY, ""),
    "order_back_select": (56, 44, "chevronup", SELECT, ""),
    # the share services' icons, in the bundle "Resource" (the share panels of the prize page
    # and the players)
    "Resource.bundle/Icon_7/sns_icon_1": (50, 50, "icon", "#e6162d", "微博"),
    "Resource.bundle/Icon_7/sns_icon_6": (50, 50, "icon", "#f5b700", "空间"),
    "Resource.bundle/Icon_7/sns_icon_22": (50, 50, "icon", "#1aad19", "微信"),
    "Resource.bundle/Icon_7/sns_icon_23": (50, 50, "icon", "#5abe3c", "朋友圈"),
}


def text(x, y, size, colour, content, weight="normal"):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'fill="{colour}" text-anchor="middle" dominant-baseline="central">{html.escape(content)}</text>')


def body(w, h, kind, c, t):
    m = min(w, h)
    if kind == "fill":
        return f'<rect width="{w}" height="{h}" fill="{c}"/>'
    if kind == "tab":
        return (f'<rect x="{w/2-11}" y="6" width="22" height="20" rx="5" fill="none" stroke="{c}" stroke-width="2"/>'
                + f'<circle cx="{w/2}" cy="16" r="4" fill="{c}"/>' + text(w / 2, 37, 11, c, t))
    if kind == "chevron":
        return f'<polyline points="{w-2},2 2,{h/2} {w-2},{h-2}" fill="none" stroke="{c}" stroke-width="3"/>'
    if kind == "chevronup":
        return (f'<polyline points="{w/2-10},{h/2+5} {w/2},{h/2-5} {w/2+10},{h/2+5}" fill="none" stroke="{c}" '
                f'stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>')
    if kind == "logo":
        return text(w / 2, h / 2, h * 0.7, c, t, "bold")
    if kind == "glyph":
        return f'<circle cx="{w/2}" cy="{h/2}" r="{m/2-1.5}" fill="none" stroke="{c}" stroke-width="2"/>' + \
            text(w / 2, h / 2, m * 0.5, c, t)
    if kind == "solidpill":  # a button background under a white title
        return f'<rect x="0" y="0" width="{w}" height="{h}" rx="{h/2}" fill="{c}"/>'
    if kind == "titled":  # a button background whose picture carries the title
        return f'<rect width="{w}" height="{h}" rx="4" fill="{c}"/>' + text(w / 2, h / 2, 16, "#ffffff", t)
    if kind == "divider":  # a line either side of a caption
        gap = len(t) * 7 + 12
        return (f'<line x1="0" y1="{h/2}" x2="{w/2-gap}" y2="{h/2}" stroke="#c8c8c8"/>'
                + f'<line x1="{w/2+gap}" y1="{h/2}" x2="{w}" y2="{h/2}" stroke="#c8c8c8"/>'
                + text(w / 2, h / 2, 12, c, t))
    if kind == "box":  # a check box, ticked when it has a text
        fill = c if t else "#ffffff"
        return (f'<rect x="0.75" y="0.75" width="{w-1.5}" height="{h-1.5}" rx="2" fill="{fill}" stroke="{c}" '
                f'stroke-width="1.5"/>' + (text(w / 2, h / 2, h * 0.8, "#ffffff", t, "bold") if t else ""))
    if kind == "pill":
        return f'<rect x="0.5" y="0.5" width="{w-1}" height="{h-1}" rx="{h/2-0.5}" fill="none" stroke="{c}"/>'
    if kind == "dot":
        return f'<circle cx="{w/2}" cy="{h/2}" r="{m/2}" fill="{c}"/>'
    if kind == "ring":
        return f'<circle cx="{w/2}" cy="{h/2}" r="{m/2-1}" fill="#ffffff" stroke="{c}" stroke-width="1.5"/>'
    if kind == "check":
        fill = "#ffffff" if c != "#ffffff" else "none"
        bg = f'<circle cx="{w/2}" cy="{h/2}" r="{m/2-1}" fill="{c}"/>' if c != "#ffffff" else \
            f'<circle cx="{w/2}" cy="{h/2}" r="{m/2-1.5}" fill="none" stroke="#ffffff" stroke-width="2"/>'
        return bg + text(w / 2, h / 2, m * 0.6, "#ffffff" if fill else c, t, "bold")
    if kind == "placeholder":
        return f'<rect width="{w}" height="{h}" fill="{c}"/>' + text(w / 2, h / 2, m * 0.2, "#ffffff", t, "bold")
    if kind == "launch" or kind == "page":
        return (f'<rect width="{w}" height="{h}" fill="{c}"/>'
                + f'<circle cx="{w/2}" cy="{h*0.38}" r="{w*0.22}" fill="#ffffff" fill-opacity="0.25"/>'
                + text(w / 2, h * 0.62, 24, "#ffffff", t, "bold"))
    if kind == "tile":
        return f'<rect width="{w}" height="{h}" rx="3" fill="{c}"/>'
    if kind == "arrow":
        return f'<polygon points="0,0 {w},0 {w/2},{h}" fill="{c}"/>'
    if kind == "icon":
        return f'<rect width="{w}" height="{h}" rx="{m*0.18}" fill="{c}"/>' + text(w / 2, h / 2, m * 0.3, "#ffffff", t)
    if kind == "rank":
        return f'<rect width="{w}" height="{h}" fill="{c}"/>' + text(w / 2, h / 2, h * 0.7, "#ffffff", t, "bold")
    raise ValueError(kind)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "images")
    os.makedirs(out, exist_ok=True)
    for folder, _, names in os.walk(out):
        for old in names:
            if old.endswith(".svg"):
                os.remove(os.path.join(folder, old))
    files = []
    for name, (w, h, kind, c, t) in sorted(IMAGES.items()):
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
               + body(w, h, kind, c, t) + '</svg>\n')
        # A bundle's pictures keep its folders ("Resource.bundle/Icon_7/...").
        os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg)
        files.append(f"images/{name}.svg")
    with open(os.path.join(here, "resources.qrc"), "w", encoding="utf-8") as f:
        f.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
        for path in files + ["tour/tour.txt"]:
            f.write(f"    <file>{html.escape(path)}</file>\n")
        f.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
