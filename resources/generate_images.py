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
    # the featured video over a column's first tag page: the screen's width less 7 either side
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
    # the local media strip: a glyph beside each segment's title, inside its 28-point height;
    # the selected segment is filled green, so its glyph is white
    "Parsonal_mediaImage": (18, 18, "player_icon", GREY, "photo"),
    "Parsonal_mediaImage_press": (18, 18, "player_icon", "#ffffff", "photo"),
    "Parsonal_mediaVideo": (18, 18, "player_icon", GREY, "film"),
    "Parsonal_mediaVideo_press": (18, 18, "player_icon", "#ffffff", "film"),
    "Parsonal_mediaMusic": (18, 18, "player_icon", GREY, "note"),
    "Parsonal_mediaMusic_press": (18, 18, "player_icon", "#ffffff", "note"),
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
    # the top lists: the first place's mark over its big picture, and that picture's placeholder
    "Category_topOne": (52, 43, "rank", "#e5412d", "1"),
    "Tolva_Default_Middle": (305, 160, "placeholder", LIGHT, "Tolva"),
    # search, sign-in, history, about
    "Search_voice": (30, 30, "glyph", "#ffffff", "♪"),  # white: it sits on the green bar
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
    "About_weixin_number": (120, 120, "squareicon", "#93c47d", "微信"),
    "About_client_down": (120, 120, "squareicon", "#6fa8dc", "下载"),
    # the tag order editor's close button (it slides the editor up)
    "order_back": (56, 44, "chevronup", GREY, ""),
    "order_back_select": (56, 44, "chevronup", SELECT, ""),
    # the delete bar of the watch history, favourites and recommendations
    "Media_play_bottom": (320, 44, "fill", "#f4f4f4", ""),
    # the profile screen: default avatar, row arrow, sign-out button
    "Parsonal_userDefault": (48, 48, "avatar", "#b7c9d6", ""),
    "Parsonal_arrow": (8, 13, "chevronright", "#c7c7cc", ""),
    "Parsonal_logout_normal": (292, 41, "titled", "#e5412d", "退出登录"),
    "Parsonal_logout_press": (292, 41, "titled", "#b83424", "退出登录"),
    # the share services' icons, in the bundle "Resource" (the share panels of the prize page
    # and the players)
    "Resource.bundle/Icon_7/sns_icon_1": (50, 50, "icon", "#e6162d", "微博"),
    "Resource.bundle/Icon_7/sns_icon_6": (50, 50, "icon", "#f5b700", "空间"),
    "Resource.bundle/Icon_7/sns_icon_22": (50, 50, "icon", "#1aad19", "微信"),
    "Resource.bundle/Icon_7/sns_icon_23": (50, 50, "icon", "#5abe3c", "朋友圈"),
}

# the search screen's suggestion rows: the arrow at the right end of each row
IMAGES.update({
    "SearchKey": (14, 14, "glyph", GREY, "↖"),
})


# ---- the movie player and the video screen: controls drawn in a 24-point box, still pictures
# at the band's (320 x 180) and the landscape screens' sizes so their tile shows once, the
# control bar's background sized for a 568 x 320 screen.
PLAYER_GREY = "#9a9a9a"
IMAGES.update({
    "Movie_portrait": (320, 180, "player_still", "#1d2a1a", "Tolva"),
    "Movie_langscape_5": (568, 320, "player_still", "#1d2a1a", "Tolva"),
    "Movie_langscape_4s": (480, 320, "player_still", "#1d2a1a", "Tolva"),
    "Media_play_normal": (26, 26, "player_icon", "#ffffff", "play"),
    "Media_vPlay_normal": (26, 26, "player_icon", "#ffffff", "pause"),
    "Media_vPlay_press": (26, 26, "player_icon", SELECT, "pause"),
    "Media_set_normal": (26, 26, "player_icon", "#ffffff", "set"),
    "Media_set_press": (26, 26, "player_icon", SELECT, "set"),
    "Media_retreat_normal": (26, 26, "player_icon", "#ffffff", "retreat"),
    "Media_retreat_press": (26, 26, "player_icon", SELECT, "retreat"),
    "Media_forward_normal": (26, 26, "player_icon", "#ffffff", "forward"),
    "Media_forward_press": (26, 26, "player_icon", SELECT, "forward"),
    "Media_voice_normal": (26, 26, "player_icon", "#ffffff", "voice"),
    "Media_voice_press": (26, 26, "player_icon", SELECT, "voice"),
    "Media_fullScreen": (18, 18, "player_icon", "#ffffff", "full"),
    "Media_fullScreen_press": (18, 18, "player_icon", SELECT, "full"),
    "Media_screenUnLock": (24, 24, "player_icon", "#ffffff", "unlock"),
    "Media_screenLock": (24, 24, "player_icon", SELECT, "lock"),
    "Media_airPlay_normal": (24, 24, "player_icon", "#ffffff", "airplay"),
    "Media_airPlay_press": (24, 24, "player_icon", SELECT, "airplay"),
    "Media_playRecommend_normal": (20, 20, "player_icon", "#ffffff", "heart"),
    "Media_playRecommend_press": (20, 20, "player_icon", SELECT, "heart"),
    "Media_playCollect_normal": (20, 20, "player_icon", "#ffffff", "star"),
    "Media_playCollect_press": (20, 20, "player_icon", SELECT, "star"),
    "Media_playShare_normal": (20, 20, "player_icon", "#ffffff", "share"),
    "Media_playShare_press": (20, 20, "player_icon", SELECT, "share"),
    "Media_playunRecommend_normal": (20, 20, "player_icon", PLAYER_GREY, "heart"),
    "Media_playunCollect_normal": (20, 20, "player_icon", PLAYER_GREY, "star"),
    "Music_progress_greenLine": (8, 3, "player_track", SELECT, ""),
    "Media_progress_line": (8, 3, "player_track", "#d0d0d0", ""),
    "Media_thumb": (14, 14, "player_thumb", "#ffffff", ""),
    "Media_playSet_bg": (300, 50, "player_panel", "#000000", ""),
    "Media_leftBar_Bg": (48, 145, "player_panel", "#000000", ""),
    "Media_moviePlay_series_normal": (28, 28, "player_icon", "#ffffff", "list"),
    "Media_moviePlay_series_press": (28, 28, "player_icon", SELECT, "list"),
    "Media_movieComment_normal": (28, 28, "player_icon", "#ffffff", "bubble"),
    "Media_movieComment_press": (28, 28, "player_icon", SELECT, "bubble"),
    "Media_movieRecommend_normal": (28, 28, "player_icon", "#ffffff", "heart"),
    "Media_movieRecommend_press": (28, 28, "player_icon", SELECT, "heart"),
    # the video screen's bottom bar (four buttons of 80 x 44)
    "Media_back_normal": (80, 44, "player_caption", GREY, "back|返回"),
    "Media_back_press": (80, 44, "player_caption", SELECT, "back|返回"),
    "Media_recommended_normal": (80, 44, "player_caption", GREY, "heart|推荐"),
    "Media_recommended_press": (80, 44, "player_caption", SELECT, "heart|推荐"),
    "Media_collection_normal": (80, 44, "player_caption", GREY, "star|收藏"),
    "Media_collection_press": (80, 44, "player_caption", SELECT, "star|收藏"),
    "Media_share_normal": (80, 44, "player_caption", GREY, "share|分享"),
    "Media_share_press": (80, 44, "player_caption", SELECT, "share|分享"),
    "Media_unrecommended_normal": (80, 44, "player_caption", LIGHT, "heart|推荐"),
    "Media_uncollection_normal": (80, 44, "player_caption", LIGHT, "star|收藏"),
})

# the Personal tab's header buttons and the registration form's register button
IMAGES.update({
    "Parsonal_BtnBg": (65, 25, "pill", "#ffffff", ""),
    "Parsonal_register_normal": (260, 24, "titled", SELECT, "注 册"),
    "Parsonal_register_press": (260, 24, "titled", "#3e8f10", "注 册"),
})

# the settings' feedback form and the about page: the submit key and the header band
IMAGES.update({
    "Parsonal_commit": (150, 36, "titled", SELECT, "提 交"),
    "Parsonal_commit_press": (150, 36, "titled", "#3e8f10", "提 交"),
    "About_Tips_bg": (320, 140, "launch", GREEN, "澜图影视"),
})

# the Live tab: a channel's logo until its own arrives
IMAGES.update({
    "Live_TVlogo_default": (50, 50, "titled", LIGHT, "TV"),
})

# the episodes module: the cast button of a film's source rows
IMAGES.update({
    "Video_cast_normal": (24, 24, "player_icon", GREY, "airplay"),
    "Video_cast_press": (24, 24, "player_icon", SELECT, "airplay"),
})


# the live guide's rows: the on-air mark and the "点播" button's background
IMAGES.update({
    "Media_live_play": (14, 14, "glyph", SELECT, "▶"),
    "Media_vod_play": (50, 26, "pill", "#eeeeee", ""),
})

# the live tab's on-air cards: a broadcast button's plate, darker while pressed
IMAGES.update({
    "Live_EPGBtn_normal": (85, 35, "tile", "#f4f3f7", ""),
    "Live_EPGBtn_press": (85, 35, "tile", "#cfcdd6", ""),
})

# the player's right bars: their backing and the live bar's programmes-on-air tab
IMAGES.update({
    "Media_RightBar_Bg": (48, 188, "player_panel", "#000000", ""),
    "Media_hotLive_normal": (28, 28, "player_icon", "#ffffff", "play"),
    "Media_hotLive_press": (28, 28, "player_icon", SELECT, "play"),
})

# the celebrity module: the mark under the chosen person's portrait, the introduction's fold arrow
IMAGES.update({
    "Media_starArrow": (16, 8, "notch", SELECT, ""),
    "Media_arrowDown": (12, 12, "chevrondown", GREY, ""),
})

# the details and comments module: the synopsis arrow and a commenter without a picture
IMAGES.update({
    "Media_comment_userHead": (40, 40, "avatar", "#b7c9d6", ""),
})

# Shapes in a 24 x 24 box.
# ---- the player's volume panel: its backing and the upright slider's track and thumb
IMAGES.update({
    "Media_playVoice_bg": (60, 140, "player_panel", "#000000", ""),
    "Music_progress_line": (8, 3, "player_track", "#d0d0d0", ""),
    "Music_progress_dot": (14, 14, "player_thumb", "#ffffff", ""),
})


# ---- the children's column's cartoon figures: the card a figure's picture stands in for
IMAGES.update({
    "Category_cartoonBg": (97, 129, "placeholder", "#ffe599", "卡通"),
})


# ---- the column's filter sheet: the plate under a row's title
IMAGES.update({
    "Category_filterSelect": (64, 22, "tile", SELECT, ""),
})


# ---- the dongle remote control: the key pad's keys and direction pad (drawn at the large
# sizes; the small screens scale them), the touch pad's surface, guide and marks, the play
# bar's option keys and the slider's thumb.
IMAGES.update({
    "control_volume_down_btn": (48, 48, "rc_key", GREY, "minus"),
    "control_volume_down_btn_press": (48, 48, "rc_key", SELECT, "minus"),
    "control_volume_off_btn": (48, 48, "rc_key", GREY, "mute"),
    "control_volume_off_btn_press": (48, 48, "rc_key", SELECT, "mute"),
    "control_volume_up_btn": (48, 48, "rc_key", GREY, "plus"),
    "control_volume_up_btn_press": (48, 48, "rc_key", SELECT, "plus"),
    "control_menuBg": (270, 270, "rc_pad", "#f4f5f6", ""),
    "control_left_btn": (120, 267, "rc_arrow", GREY, "left"),
    "control_left_btn_press": (120, 267, "rc_arrow", SELECT, "left"),
    "control_right_btn": (120, 267, "rc_arrow", GREY, "right"),
    "control_right_btn_press": (120, 267, "rc_arrow", SELECT, "right"),
    "control_up_btn": (267, 120, "rc_arrow", GREY, "up"),
    "control_up_btn_press": (267, 120, "rc_arrow", SELECT, "up"),
    "control_down_btn": (267, 120, "rc_arrow", GREY, "down"),
    "control_down_btn_press": (267, 120, "rc_arrow", SELECT, "down"),
    "control_ok_btn": (85, 85, "rc_ok", GREY, "OK"),
    "control_ok_btn_press": (85, 85, "rc_ok", SELECT, "OK"),
    "home_normal": (48, 48, "rc_key", GREY, "home"),
    "home_press": (48, 48, "rc_key", SELECT, "home"),
    "menu_normal": (48, 48, "rc_key", GREY, "menu"),
    "menu_press": (48, 48, "rc_key", SELECT, "menu"),
    "exit_normal": (164, 44, "rc_wide", GREY, "退出"),
    "exit_press": (164, 44, "rc_wide", SELECT, "退出"),
    "control_collect_btn": (62, 27, "rc_option", GREY, "收藏"),
    "control_collect_btn_press": (62, 27, "rc_option", SELECT, "收藏"),
    "control_recommend_btn": (62, 27, "rc_option", GREY, "推荐"),
    "control_recommend_btn_press": (62, 27, "rc_option", SELECT, "推荐"),
    "control_ episodes": (62, 27, "rc_option", GREY, "选集"),
    "control_ episodes_press": (62, 27, "rc_option", SELECT, "选集"),
    "Gesture_Background": (320, 424, "rc_surface", "#eef1f3", ""),
    "Control_gestureGuide": (268, 268, "rc_guide", SELECT, "滑动选择 点击确认"),
    "Control_arrowLeft": (66, 66, "rc_mark", SELECT, "left"),
    "Control_arrowRight": (66, 66, "rc_mark", SELECT, "right"),
    "Control_arrowUp": (66, 66, "rc_mark", SELECT, "up"),
    "Control_arrowDown": (66, 66, "rc_mark", SELECT, "down"),
    "Control_sure": (66, 66, "rc_mark", SELECT, "OK"),
    "Media_green_thumb": (15, 15, "player_thumb", "#ffffff", ""),
})

RC_TURN = {"right": 0, "down": 90, "left": 180, "up": 270}


def rc_glyph(t, cx, cy, r, c):
    """A key's glyph in a circle of radius r around (cx, cy)."""
    if t == "minus":
        return f'<rect x="{cx-r*0.5}" y="{cy-r*0.09}" width="{r}" height="{r*0.18}" fill="{c}"/>'
    if t == "plus":
        return (f'<rect x="{cx-r*0.5}" y="{cy-r*0.09}" width="{r}" height="{r*0.18}" fill="{c}"/>'
                f'<rect x="{cx-r*0.09}" y="{cy-r*0.5}" width="{r*0.18}" height="{r}" fill="{c}"/>')
    if t == "mute":
        return (f'<g transform="translate({cx-r*0.55},{cy-r*0.5}) scale({r/24})">'
                f'<polygon points="1,8 6,8 12,3 12,21 6,16 1,16" fill="{c}"/>'
                f'<path d="M15,8 L22,16 M22,8 L15,16" stroke="{c}" stroke-width="2.4"/></g>')
    if t == "home":
        return (f'<polygon points="{cx},{cy-r*0.55} {cx+r*0.6},{cy} {cx+r*0.42},{cy} {cx+r*0.42},{cy+r*0.5} '
                f'{cx-r*0.42},{cy+r*0.5} {cx-r*0.42},{cy} {cx-r*0.6},{cy}" fill="{c}"/>')
    if t == "menu":
        return ''.join(f'<rect x="{cx-r*0.5}" y="{cy+dy*r-r*0.07}" width="{r}" height="{r*0.14}" rx="{r*0.07}" '
                       f'fill="{c}"/>' for dy in (-0.35, 0, 0.35))
    if t in RC_TURN:
        return (f'<g transform="rotate({RC_TURN[t]} {cx} {cy})"><polygon points="{cx+r*0.5},{cy} '
                f'{cx-r*0.3},{cy-r*0.5} {cx-r*0.3},{cy+r*0.5}" fill="{c}"/></g>')
    return text(cx, cy, r * 0.8, c, t, "bold")


def remote_body(w, h, kind, c, t):
    m = min(w, h)
    if kind == "rc_key":  # a round key with its glyph
        return (f'<circle cx="{w/2}" cy="{h/2}" r="{m/2-1}" fill="#ffffff" stroke="{c}" stroke-width="2"/>'
                + rc_glyph(t, w / 2, h / 2, m * 0.32, c))
    if kind == "rc_pad":  # the pad's round plate
        return (f'<circle cx="{w/2}" cy="{h/2}" r="{m/2-2}" fill="{c}" stroke="#c4c9cd" stroke-width="3"/>'
                f'<circle cx="{w/2}" cy="{h/2}" r="{m*0.2}" fill="none" stroke="#d5d9dc" stroke-width="2"/>')
    if kind == "rc_arrow":  # a wedge of the pad pointing outwards
        return rc_glyph(t, w / 2, h / 2, m * 0.28, c)
    if kind == "rc_ok":
        return (f'<circle cx="{w/2}" cy="{h/2}" r="{m/2-2}" fill="{c}"/>'
                + text(w / 2, h / 2, m * 0.32, "#ffffff", t, "bold"))
    if kind == "rc_wide":
        return (f'<rect x="1" y="1" width="{w-2}" height="{h-2}" rx="{h/2-1}" fill="#ffffff" stroke="{c}" '
                f'stroke-width="2"/>' + text(w / 2, h / 2, h * 0.4, c, t, "bold"))
    if kind == "rc_option":
        return (f'<rect x="0.75" y="0.75" width="{w-1.5}" height="{h-1.5}" rx="4" fill="#ffffff" stroke="{c}" '
                f'stroke-width="1.5"/>' + text(w / 2, h / 2, h * 0.48, c, t))
    if kind == "rc_surface":  # a quiet field of dots
        dots = ''.join(f'<circle cx="{x}" cy="{y}" r="1.2" fill="#cfd5da"/>'
                       for x in range(20, w, 40) for y in range(20, h, 40))
        return f'<rect width="{w}" height="{h}" fill="{c}"/>' + dots
    if kind == "rc_guide":  # a finger between the four arrows, the caption under it
        arrows = ''.join(rc_glyph(d, w / 2 + dx * w * 0.3, h * 0.42 + dy * w * 0.3, w * 0.07, c)
                         for d, dx, dy in (("left", -1, 0), ("right", 1, 0), ("up", 0, -1), ("down", 0, 1)))
        return (f'<circle cx="{w/2}" cy="{h*0.42}" r="{w*0.13}" fill="#ffffff" stroke="{c}" stroke-width="4"/>'
                f'<circle cx="{w/2}" cy="{h*0.42}" r="{w*0.05}" fill="{c}"/>' + arrows
                + text(w / 2, h * 0.9, 18, DARK, t, "bold"))
    if kind == "rc_mark":  # where the touch pad was used
        return (f'<circle cx="{w/2}" cy="{h/2}" r="{m/2-1}" fill="{c}" fill-opacity="0.85"/>'
                + rc_glyph(t, w / 2, h / 2, m * 0.3, "#ffffff"))
    return None

# the dongle set-up: the state banner under the bar (the step reached, of four), the start
# buttons' plate, the expand arrow (drawn at half size), the push icon of the success lines, the
# section headers' refresh arrow and the rows' arrow
IMAGES.update({
    "Dongle_firstState": (320, 125, "dongle_state", SELECT, "1|连接飞屏热点"),
    "Dongle_secondState": (320, 125, "dongle_state", SELECT, "2|选择家中网络"),
    "Dongle_thirdState": (320, 125, "dongle_state", SELECT, "3|飞屏已连上网络"),
    "Dongle_fourthState": (320, 125, "dongle_state", SELECT, "4|在网络中找到飞屏"),
    "Dongle_btnBg": (201, 45, "outlineplate", SELECT, ""),
    "Dongle_showState": (40, 24, "chevrondown", GREY, ""),
    "Dongle_push": (15, 11, "player_icon", SELECT, "airplay"),
    "Dongle_wifiRefreash": (22, 16, "refresharrow", SELECT, ""),
    "Dongle_tableAccess": (8, 17, "chevronright", "#c7c7cc", ""),
})


def dongle_body(w, h, kind, c, t):
    if kind == "dongle_state":  # a phone, a dongle and a router, and the four steps under them
        step, caption = t.split("|")
        step = int(step)
        parts = [f'<rect width="{w}" height="{h}" fill="#fbfbfb"/>',
                 # the phone
                 '<rect x="58" y="14" width="26" height="44" rx="4" fill="none" stroke="#555" stroke-width="2"/>',
                 '<circle cx="71" cy="52" r="2" fill="#555"/>',
                 # the dongle on a television
                 '<rect x="134" y="16" width="52" height="34" rx="3" fill="none" stroke="#555" stroke-width="2"/>',
                 '<rect x="152" y="50" width="16" height="7" fill="#555"/>',
                 f'<rect x="176" y="42" width="16" height="8" rx="2" fill="{c}"/>',
                 # the router
                 '<rect x="234" y="36" width="40" height="16" rx="3" fill="none" stroke="#555" stroke-width="2"/>',
                 '<path d="M244,36 V22 M264,36 V22" stroke="#555" stroke-width="2"/>']
        # the links reached so far turn green
        links = [(88, 36, 130, 36), (196, 36, 230, 44)]
        for i, (x1, y1, x2, y2) in enumerate(links):
            colour = c if step > i + 1 or (step == 4 and i == 1) else "#c8c8c8"
            parts.append(f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{colour}" stroke-width="2.5" '
                         'stroke-dasharray="5 3"/>')
        for i in range(4):
            x = 70 + i * 60
            done = i < step
            parts.append(f'<circle cx="{x}" cy="86" r="9" fill="{c if done else "#ffffff"}" '
                         f'stroke="{c if done else "#c8c8c8"}" stroke-width="1.5"/>')
            parts.append(text(x, 86, 11, "#ffffff" if done else "#9a9a9a", str(i + 1), "bold"))
            if i < 3:
                parts.append(f'<line x1="{x + 11}" y1="86" x2="{x + 49}" y2="86" '
                             f'stroke="{c if i + 1 < step else "#c8c8c8"}" stroke-width="1.5"/>')
        parts.append(text(w / 2, 111, 13, DARK, caption))
        return "".join(parts)
    if kind == "outlineplate":  # a white plate with a green rim under a green title
        return (f'<rect x="1" y="1" width="{w-2}" height="{h-2}" rx="{min(h/2-1, 8)}" fill="#ffffff" '
                f'stroke="{c}" stroke-width="1.5"/>')
    if kind == "refresharrow":  # a round arrow, open at the top right
        r = min(w, h) / 2 - 2
        cx, cy = w / 2, h / 2
        return (f'<path d="M{cx + r},{cy} A{r},{r} 0 1 1 {cx + r * 0.5},{cy - r * 0.87}" fill="none" '
                f'stroke="{c}" stroke-width="2"/>'
                f'<polygon points="{cx + r * 0.2},{cy - r - 2.5} {cx + r + 1.5},{cy - r * 0.9} '
                f'{cx + r * 0.3},{cy - r * 0.1}" fill="{c}"/>')
    return None

# the album photo grid and the photo viewer: the pressed thumbnail's frame, the viewer's
# translucent bottom bar with its back and AirPlay buttons
IMAGES.update({
    "hot_bottom_line": (78, 78, "frame", SELECT, ""),
    "Parsonal_image_bg": (320, 44, "fill", "#000000", ""),
    "Back_arrow_normal": (30, 30, "player_icon", "#ffffff", "back"),
    "Back_arrow_press": (30, 30, "player_icon", SELECT, "back"),
    "AirPlay_normal": (30, 30, "player_icon", "#ffffff", "airplay"),
    "AirPlay_press": (30, 30, "player_icon", SELECT, "airplay"),
})

# the local media browser: the album frame under an album's poster, a song without artwork
IMAGES.update({
    "Parsonal_album_default": (94, 94, "tile", "#e8e8e8", ""),
    "music_default": (70, 70, "icon", "#f6b26b", "♪"),
})

PLAYER_SHAPES = {
    "play": '<polygon points="7,4 20,12 7,20" fill="{c}"/>',
    "pause": '<rect x="6" y="4" width="4" height="16" fill="{c}"/><rect x="14" y="4" width="4" height="16" fill="{c}"/>',
    "retreat": '<polygon points="12,5 3,12 12,19" fill="{c}"/><polygon points="21,5 12,12 21,19" fill="{c}"/>',
    "forward": '<polygon points="3,5 12,12 3,19" fill="{c}"/><polygon points="12,5 21,12 12,19" fill="{c}"/>',
    "set": ('<circle cx="12" cy="12" r="6.5" fill="none" stroke="{c}" stroke-width="3" stroke-dasharray="3.4 1.7"/>'
            '<circle cx="12" cy="12" r="3.5" fill="none" stroke="{c}" stroke-width="2"/>'),
    "voice": ('<polygon points="3,9 8,9 13,4 13,20 8,15 3,15" fill="{c}"/>'
              '<path d="M16,8 Q19,12 16,16 M18.5,5.5 Q23,12 18.5,18.5" fill="none" stroke="{c}" stroke-width="1.8"/>'),
    "full": ('<path d="M3,9 V3 H9 M15,3 H21 V9 M21,15 V21 H15 M9,21 H3 V15" fill="none" stroke="{c}" '
             'stroke-width="2.5"/>'),
    "lock": ('<rect x="5" y="11" width="14" height="10" rx="1.5" fill="{c}"/>'
             '<path d="M8,11 V7.5 A4,4 0 0 1 16,7.5 V11" fill="none" stroke="{c}" stroke-width="2.2"/>'),
    "unlock": ('<rect x="5" y="11" width="14" height="10" rx="1.5" fill="{c}"/>'
               '<path d="M8,11 V7.5 A4,4 0 0 1 16,7.5 V8" fill="none" stroke="{c}" stroke-width="2.2"/>'),
    "airplay": ('<path d="M6,17 H3 V4 H21 V17 H18" fill="none" stroke="{c}" stroke-width="2"/>'
                '<polygon points="12,13 18,21 6,21" fill="{c}"/>'),
    "heart": '<path d="M12,21 L4,13 A4.5,4.5 0 0 1 12,6.5 A4.5,4.5 0 0 1 20,13 Z" fill="{c}"/>',
    "star": '<polygon points="12,2.5 14.8,9 21.5,9.3 16.3,13.6 18,20.5 12,16.7 6,20.5 7.7,13.6 2.5,9.3 9.2,9" fill="{c}"/>',
    "share": ('<circle cx="18" cy="5" r="3" fill="{c}"/><circle cx="6" cy="12" r="3" fill="{c}"/>'
              '<circle cx="18" cy="19" r="3" fill="{c}"/>'
              '<path d="M18,5 L6,12 L18,19" fill="none" stroke="{c}" stroke-width="1.8"/>'),
    "list": ('<path d="M4,6 H20 M4,12 H20 M4,18 H20" stroke="{c}" stroke-width="2.2"/>'),
    "bubble": '<path d="M3,4 H21 V16 H10 L5,20 V16 H3 Z" fill="none" stroke="{c}" stroke-width="2"/>',
    "back": '<polyline points="15,4 7,12 15,20" fill="none" stroke="{c}" stroke-width="2.5"/>',
}


def player_shape(shape, x, y, size, c):
    return (f'<g transform="translate({x},{y}) scale({size / 24})">' + PLAYER_SHAPES[shape].format(c=c) + '</g>')


def player_body(w, h, kind, c, t):
    if kind == "player_icon":
        return player_shape(t, 0, 0, min(w, h), c)
    if kind == "player_caption":  # a glyph over its caption
        shape, caption = t.split("|")
        return player_shape(shape, w / 2 - 10, 3, 20, c) + text(w / 2, h - 10, 11, c, caption)
    if kind == "player_track":
        return f'<rect y="0" width="{w}" height="{h}" rx="{h/2}" fill="{c}"/>'
    if kind == "player_thumb":
        return (f'<circle cx="{w/2}" cy="{h/2}" r="{w/2-0.5}" fill="{c}" stroke="#7a7a7a" stroke-width="0.6"/>'
                + f'<circle cx="{w/2}" cy="{h/2}" r="{w/6}" fill="{SELECT}"/>')
    if kind == "player_panel":  # a translucent rounded plate under white buttons
        return f'<rect width="{w}" height="{h}" rx="8" fill="{c}" fill-opacity="0.55"/>'
    if kind == "player_still":  # the picture shown while nothing plays
        return ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
                f'<stop offset="0" stop-color="#3a4a36"/><stop offset="1" stop-color="{c}"/></linearGradient></defs>'
                f'<rect width="{w}" height="{h}" fill="url(#g)"/>'
                f'<circle cx="{w/2}" cy="{h*0.38}" r="{h*0.16}" fill="none" stroke="#ffffff" stroke-opacity="0.35" '
                'stroke-width="3"/>'
                + player_shape("play", w / 2 - h * 0.1, h * 0.38 - h * 0.1, h * 0.2, "#ffffff")
                + text(w / 2, h * 0.64, h * 0.08, "#ffffff", t, "bold").replace('fill="#ffffff"',
                                                                                 'fill="#ffffff" fill-opacity="0.6"'))
    return None


# the music player: its background, the play-mode pictures, the volume button and the round
# play, pause, previous and next buttons (white rings; pressed, filled green)
PLAYER_SHAPES.update({
    "order": ('<path d="M3,6 H16 M3,12 H16 M3,18 H11" stroke="{c}" stroke-width="2"/>'
              '<polygon points="15,14.5 21.5,18 15,21.5" fill="{c}"/>'),
    "cycle": ('<path d="M4.5,13 A7.5,7.5 0 0 1 17,6.5" fill="none" stroke="{c}" stroke-width="2"/>'
              '<polygon points="19.5,2.5 20.5,10 13.5,8" fill="{c}"/>'
              '<path d="M19.5,11 A7.5,7.5 0 0 1 7,17.5" fill="none" stroke="{c}" stroke-width="2"/>'
              '<polygon points="4.5,21.5 3.5,14 10.5,16" fill="{c}"/>'),
    "random": ('<path d="M2,7 H7 L14,17 H18 M2,17 H7 L14,7 H18" fill="none" stroke="{c}" stroke-width="2"/>'
               '<polygon points="17.5,3.5 22,7 17.5,10.5" fill="{c}"/>'
               '<polygon points="17.5,13.5 22,17 17.5,20.5" fill="{c}"/>'),
    "previous": '<rect x="5" y="5" width="2.5" height="14" fill="{c}"/><polygon points="19,5 8.5,12 19,19" fill="{c}"/>',
    "next": '<polygon points="5,5 15.5,12 5,19" fill="{c}"/><rect x="16.5" y="5" width="2.5" height="14" fill="{c}"/>',
    "photo": ('<rect x="2.5" y="4.5" width="19" height="15" rx="1.5" fill="none" stroke="{c}" stroke-width="2"/>'
              '<polygon points="5,17 10,10 13.5,14.5 15.5,12.5 19,17" fill="{c}"/><circle cx="16" cy="8.5" r="1.6" fill="{c}"/>'),
    "note": ('<path d="M9,17.5 V4.5 L20,2.5 V15.5" fill="none" stroke="{c}" stroke-width="2"/>'
             '<ellipse cx="6.5" cy="17.5" rx="3.2" ry="2.6" fill="{c}"/><ellipse cx="17.5" cy="15.5" rx="3.2" ry="2.6" fill="{c}"/>'),
    "film": ('<rect x="2.5" y="5" width="14" height="14" rx="1.5" fill="none" stroke="{c}" stroke-width="2"/>'
             '<polygon points="17.5,10 22,6.5 22,17.5 17.5,14" fill="{c}"/><polygon points="7.5,9 12.5,12 7.5,15" fill="{c}"/>'),
})


def music_body(w, h, kind, c, t):
    if kind == "music_backdrop":  # a dark ground, lighter at the top
        return ('<defs><linearGradient id="m" x1="0" y1="0" x2="0" y2="1">'
                f'<stop offset="0" stop-color="#4a4f57"/><stop offset="1" stop-color="{c}"/></linearGradient></defs>'
                f'<rect width="{w}" height="{h}" fill="url(#m)"/>')
    if kind == "music_round":  # a glyph in a ring; the pressed look fills the ring
        r = min(w, h) / 2 - 1
        fill = c if c != "#ffffff" else "none"
        return (f'<circle cx="{w/2}" cy="{h/2}" r="{r}" fill="{fill}" stroke="#ffffff" stroke-width="1.5"/>'
                + player_shape(t, w * 0.2, h * 0.2, min(w, h) * 0.6, "#ffffff"))
    return None


IMAGES.update({
    "Music_backGround": (320, 568, "music_backdrop", "#17191d", ""),
    "Music_order": (24, 24, "player_icon", "#ffffff", "order"),
    "Music_cycle": (24, 24, "player_icon", "#ffffff", "cycle"),
    "Music_random": (24, 24, "player_icon", "#ffffff", "random"),
    "Music_voice": (24, 24, "player_icon", "#ffffff", "voice"),
    "Music_play_normal": (35, 35, "music_round", "#ffffff", "play"),
    "Music_play_press": (35, 35, "music_round", SELECT, "play"),
    "Music_pause_normal": (35, 35, "music_round", "#ffffff", "pause"),
    "Music_pause_press": (35, 35, "music_round", SELECT, "pause"),
    "Music_previous_normal": (35, 35, "music_round", "#ffffff", "previous"),
    "Music_previous_press": (35, 35, "music_round", SELECT, "previous"),
    "Music_next_normal": (35, 35, "music_round", "#ffffff", "next"),
    "Music_next_press": (35, 35, "music_round", SELECT, "next"),
})


def text(x, y, size, colour, content, weight="normal"):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'fill="{colour}" text-anchor="middle" dominant-baseline="central">{html.escape(content)}</text>')


def body(w, h, kind, c, t):
    if kind.startswith("music_"):
        return music_body(w, h, kind, c, t)
    if kind.startswith("player_"):
        return player_body(w, h, kind, c, t)
    if kind.startswith("rc_"):
        return remote_body(w, h, kind, c, t)
    if kind in ("dongle_state", "outlineplate", "refresharrow"):
        return dongle_body(w, h, kind, c, t)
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
    if kind == "chevrondown":
        return f'<polyline points="1.5,{h*0.3} {w/2},{h*0.75} {w-1.5},{h*0.3}" fill="none" stroke="{c}" stroke-width="2"/>'
    if kind == "notch":  # a small triangle pointing up
        return f'<polygon points="0,{h} {w/2},0 {w},{h}" fill="{c}"/>'
    if kind == "chevronright":
        return f'<polyline points="1.5,1.5 {w-1.5},{h/2} 1.5,{h-1.5}" fill="none" stroke="{c}" stroke-width="2"/>'
    if kind == "avatar":  # a head and shoulders on a round ground
        return (f'<rect width="{w}" height="{h}" fill="{c}"/>'
                + f'<circle cx="{w/2}" cy="{h*0.4}" r="{m*0.19}" fill="#ffffff"/>'
                + f'<ellipse cx="{w/2}" cy="{h*0.95}" rx="{m*0.34}" ry="{m*0.3}" fill="#ffffff"/>')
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
    if kind == "frame":  # a coloured border round a clear middle
        return f'<rect x="1.5" y="1.5" width="{w-3}" height="{h-3}" fill="none" stroke="{c}" stroke-width="3"/>'
    if kind == "tile":
        return f'<rect width="{w}" height="{h}" rx="3" fill="{c}"/>'
    if kind == "arrow":
        return f'<polygon points="0,0 {w},0 {w/2},{h}" fill="{c}"/>'
    if kind == "icon":
        return f'<rect width="{w}" height="{h}" rx="{m*0.18}" fill="{c}"/>' + text(w / 2, h / 2, m * 0.3, "#ffffff", t)
    if kind == "squareicon":  # an icon that fills its square to the corners
        return f'<rect width="{w}" height="{h}" fill="{c}"/>' + text(w / 2, h / 2, m * 0.3, "#ffffff", t)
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
