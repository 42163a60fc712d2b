#!/usr/bin/env python3
"""Writes the sound manager and the framework (ads, analytics and promotion managers, house adverts, the
promotion icon and full-screen advert, message box) into the splash scene, and into the main menu scene the
settings panel, the top bar, the popup, the main panel's buttons, the squad panel and the dialogs.

The rest of those scenes is kept as it is: this script owns only the objects it writes (found by name) and
rewrites both files in their usual layout."""
import json
import pathlib

import menu_panels
from make_mission_scene import GREY, ORANGE, button, in_card, layout, picture, stretch, text

SCENES = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes"
WIDTH = 110

# Every named effect and track the game asks for; a clip's name is its file under assets/sounds.
SOUND_CLIPS = ["Music_MainMenu", "typewriter-key", "InappSuccess", "pickup_health", "terminal_hacked",
               "fire in the hole", "hurt", "LevelCOmplete", "iSR-Well_Done", "Failed", "iSR-Enemy_Down",
               "iSR-Go_Go_Go", "iSR-Good_Luck", "headshot"]
SWITCH_ON = "switch_on.png"
SWITCH_OFF = "switch_off.png"


def sound_manager():
    """The scene-surviving sound manager: effects on its first source, looping music on its second."""
    return {"name": "SoundManager", "components": [
        {"type": "OrvSoundManager", "_Clip_Btnclick": "click", "audioClips": SOUND_CLIPS},
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "AudioSource", "playOnAwake": False, "loop": True},
    ]}


def switch_row(name, method, words, top, card_size):
    """A whole-width button with the switch picture on the left, its name and its state on the right."""
    row = button(name, method, target="SettingsPanel", component="SettingsPanel",
                 place=in_card(card_size, top, (460, 72)), color=GREY)
    row["children"] = [
        {"name": "Icon", "components": [layout((0, 0.5), (52, 52), (14, 0)), picture(SWITCH_ON)]},
        text("Label", 28, layout((0, 0.5), (240, 48), (84, 0)), align=0, bold=True, words=words),
        text("State", 28, layout((1, 0.5), (120, 48), (-18, 0)), align=2, bold=True, words="ON"),
    ]
    return row


def settings_panel():
    """Its own interface tree, drawn over the menus and kept across scene loads; hidden until shown."""
    size = (560, 480)
    root = "SettingsPanel/Root"
    panel = {
        "type": "SettingsPanel",
        "_UIRoot": root,
        "Sound": f"{root}/SoundButton",
        "Music": f"{root}/MusicButton",
        "Sound_child_Img": f"{root}/SoundButton/Icon",
        "Music_child_Img": f"{root}/MusicButton/Icon",
        "soundText": f"{root}/SoundButton/State",
        "musicText": f"{root}/MusicButton/State",
        "OnImage": SWITCH_ON,
        "OffImage": SWITCH_OFF,
        "smoothMouse": f"{root}/Sensitivity",
    }
    slider = {"name": "Sensitivity", "components": [
        in_card(size, 312, (420, 44)),
        {"type": "Slider", "value": 0.2,
         "onValueChanged": [{"target": "SettingsPanel", "component": "SettingsPanel", "method": "ChangeSensitivity"}]},
    ]}
    children = [
        {"name": "Card", "components": [layout(size=size), picture("ui_panel.png", (1, 1, 1, 1), 16, catches=True)]},
        text("Title", 40, in_card(size, 24, (480, 60)), bold=True, words="SETTINGS"),
        switch_row("SoundButton", "OnSoundBtnClick", "SOUND", 100, size),
        switch_row("MusicButton", "OnMusicBtnClick", "MUSIC", 184, size),
        text("SensitivityLabel", 24, in_card(size, 268, (420, 36)), words="LOOK SENSITIVITY"),
        slider,
        button("CloseButton", "Hide", target="SettingsPanel", component="SettingsPanel",
               place=in_card(size, size[1] - 96, (260, 64)), words="BACK", color=ORANGE),
    ]
    return {
        "name": "SettingsPanel",
        "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720], "fitInside": True, "order": 10}, panel],
        "children": [{"name": "Root", "active": False,
                      "components": [stretch(), picture("", (0, 0, 0, 0.55), catches=True)],
                      "children": children}],
    }


ADVERT_CARD = (960, 560)
GREEN = (0.3, 0.7, 0.35, 1)


def framework():
    """The scene-surviving framework: the server choice, the ads manager and the house network that serves
    its ADMOB and UNITY places (quick and always filled; the second a little slower), and the analytics
    manager (off until its document switches it on), and the download of the games promoted."""
    return {"name": "Framework", "components": [
        {"type": "OrvAllPluginsDonotDestroy", "_domianNameURL": 1},
        {"type": "OrvAdsManager", "admobNetwork": "Framework/HouseNetwork", "unityNetwork": "Framework/SecondHouseNetwork"},
        {"type": "OrvAnalyticsManager"},
        {"type": "CrossPromotionServerController"},
    ], "children": [
        {"name": "HouseNetwork", "components": [
            {"type": "HouseAdNetwork", "screen": "HouseAdverts", "fillRate": 1.0, "loadDelaySeconds": 0.5}]},
        {"name": "SecondHouseNetwork", "components": [
            {"type": "HouseAdNetwork", "screen": "HouseAdverts", "fillRate": 1.0, "loadDelaySeconds": 1.0}]},
    ]}


def house_adverts():
    """The house network's full-screen advert (drawn over everything) and its banner strip."""
    size = ADVERT_CARD
    root = "HouseAdverts/FullScreen"
    screen = {
        "type": "HouseAdvertScreen",
        "_fullScreen": root,
        "_headline": f"{root}/Headline",
        "_countdown": f"{root}/Countdown",
        "_progress": f"{root}/ProgressBar",
        "_closeButton": f"{root}/CloseButton",
        "_closeLabel": f"{root}/CloseButton/Label",
        "_banner": "HouseAdverts/Banner",
        "_bannerLayout": "HouseAdverts/Banner",
        "interstitialHeadline": "FIRELINE: NEW MISSIONS EVERY WEEK",
        "rewardedHeadline": "WATCH TO THE END FOR YOUR REWARD",
        "interstitialSeconds": 5,
        "rewardedSeconds": 15,
    }
    children = [
        {"name": "Card", "components": [layout(size=size), picture("ui_panel.png", (0.2, 0.22, 0.26, 1), 16, catches=True)]},
        text("Sponsor", 22, in_card(size, 24, (600, 34), x=-150), align=0, color=(1, 0.75, 0.45, 1),
             words="HOUSE ADVERT"),
        text("Headline", 36, in_card(size, 70, (880, 56)), bold=True, color=(1, 0.93, 0.8, 1)),
        {"name": "Creative", "components": [in_card(size, 140, (720, 260)), picture("splash.png")],
         "children": [text("Slogan", 72, stretch(), bold=True, color=(1, 0.93, 0.8, 1), words="HOLD THE LINE")]},
        text("Countdown", 26, in_card(size, 420, (600, 40)), color=(1, 0.93, 0.8, 1)),
        {"name": "ProgressBack", "components": [in_card(size, 470, (720, 14)), picture("", (0, 0, 0, 0.6))]},
        {"name": "ProgressBar", "components": [in_card(size, 470, (720, 14)), picture("", ORANGE)]},
        button("CloseButton", "OnCloseClick", target="HouseAdverts", component="HouseAdvertScreen",
               place=in_card(size, 20, (170, 56), x=size[0] / 2 - 105), words="CLOSE", color=GREY),
    ]
    banner = {"name": "Banner", "active": False,
              "components": [layout((0.5, 1), (600, 64)), picture("ui_button.png", (0.16, 0.2, 0.26, 0.94), 16)],
              "children": [text("Words", 24, stretch(), bold=True, color=(1, 0.93, 0.8, 1),
                                words="FIRELINE  -  NEW MISSIONS EVERY WEEK")]}
    return {
        "name": "HouseAdverts",
        "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720], "fitInside": True, "order": 50}, screen],
        "children": [banner, {"name": "FullScreen", "active": False,
                              "components": [stretch(), picture("", (0.02, 0.03, 0.05, 0.96), catches=True)],
                              "children": children}],
    }


# Where the promotion icon sits on each screen (main menu, loading, mission, weapon selection): its offset
# from the top right corner, its size, and whether its close button shows.
PROMO_PLACES = [
    ("MainMenu", 1, (-40, 120), (150, 150)),
    ("Loading", 0, (-40, 500), (120, 120)),
    ("GamePlay", 1, (-140, 110), (90, 90)),
    ("ItemSelection", 1, (-40, 120), (120, 120)),
]


def cross_promotion():
    """The promotion icon: hidden until icons have loaded, then rotating through the promoted games."""
    root = "CrossPromotion/Panel"
    models = [{"_screenName": i, "hideButtonShowstatus": close, "iconPosition": [x, y, 0], "iconSize": list(size)}
              for i, (_, close, (x, y), size) in enumerate(PROMO_PLACES)]
    client = {"type": "CrossPromoClientController", "_crossPromoModel": models,
              "_crossPromoBtn": f"{root}/Icon", "_Bagde": f"{root}/Badge", "_CrossPromoPannel": root,
              "_hideButton": f"{root}/HideButton"}
    icon = {"name": "Icon", "components": [
        stretch(), picture("", catches=True),
        {"type": "Button", "onClick": [{"target": "CrossPromotion", "component": "CrossPromoClientController",
                                        "method": "OnClick"}]}]}
    badge = {"name": "Badge", "components": [
        layout((0, 0), (64, 30), (-10, -10)), picture("ui_button.png", ORANGE, 12),
        {"type": "Text", "fontSize": 18, "bold": True, "text": "NEW"}]}
    close = button("HideButton", "HideBtnClick", target="CrossPromotion", component="CrossPromoClientController",
                   place=layout((1, 0), (40, 40), (12, -12)), words="X", color=GREY)
    panel = {"name": "Panel", "active": False,
             "components": [layout((1, 0), PROMO_PLACES[0][3], PROMO_PLACES[0][2]),
                            picture("ui_panel.png", (1, 1, 1, 1), 12)],
             "children": [icon, badge, close]}
    return {"name": "CrossPromotion",
            "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720], "match": 0.5, "order": 40},
                           client],
            "children": [panel]}


def cross_promo_interstitial():
    """The maker's full-screen advert for one promoted game: its picture, INSTALL and CLOSE."""
    size = ADVERT_CARD
    root = "CrossPromoInterstitial/Panel"
    children = [
        {"name": "Card", "components": [layout(size=size), picture("ui_panel.png", (0.2, 0.22, 0.26, 1), 16, catches=True)]},
        text("Sponsor", 22, in_card(size, 24, (600, 34), x=-150), align=0, color=(1, 0.75, 0.45, 1),
             words="MORE GAMES FROM US"),
        {"name": "Picture", "components": [in_card(size, 76, (800, 380)), picture("", catches=True)]},
        button("InstallButton", "OnClick", target="CrossPromoInterstitial", component="CrossPromoInterstitial",
               place=in_card(size, size[1] - 88, (300, 64)), words="INSTALL", color=GREEN),
        button("CloseButton", "hideInterstitial", target="CrossPromoInterstitial",
               component="CrossPromoInterstitial", place=in_card(size, 20, (170, 56), x=size[0] / 2 - 105),
               words="CLOSE", color=GREY),
    ]
    return {"name": "CrossPromoInterstitial",
            "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720], "match": 0.5, "order": 55},
                           {"type": "CrossPromoInterstitial", "_interstitialPanel": root,
                            "_installButton": f"{root}/InstallButton", "_adImage": f"{root}/Picture"}],
            "children": [{"name": "Panel", "active": False,
                          "components": [stretch(), picture("", (0.02, 0.03, 0.05, 0.96), catches=True)],
                          "children": children}]}


def message_box():
    """The framework's message box, over the adverts."""
    size = (620, 280)
    root = "MessageBox/Root"
    children = [
        {"name": "Card", "components": [layout(size=size), picture("ui_panel.png", (1, 1, 1, 1), 16, catches=True)]},
        text("Message", 28, in_card(size, 40, (540, 120)), bold=True),
        button("OkButton", "Hide", target="MessageBox", component="OrvNativeAlert",
               place=in_card(size, size[1] - 96, (220, 64)), words="OK", color=ORANGE),
    ]
    return {
        "name": "MessageBox",
        "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720], "fitInside": True, "order": 60},
                       {"type": "OrvNativeAlert", "_UIRoot": root, "_message": f"{root}/Message"}],
        "children": [{"name": "Root", "active": False,
                      "components": [stretch(), picture("", (0, 0, 0, 0.55), catches=True)], "children": children}],
    }


def put(objects, obj, after=None):
    """Replaces the object of the same name, or inserts it after the named one (at the end without)."""
    names = [o["name"] for o in objects]
    if obj["name"] in names:
        objects[names.index(obj["name"])] = obj
    elif after in names:
        objects.insert(names.index(after) + 1, obj)
    else:
        objects.append(obj)


def child(obj, name):
    return next(c for c in obj["children"] if c["name"] == name)


def formatted(value, indent=0, tail=0):
    """JSON with objects and arrays on one line when they fit, as the scene files are written."""
    flat = json.dumps(value, ensure_ascii=False)
    if not isinstance(value, (dict, list)) or indent + len(flat) + tail <= WIDTH or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [(json.dumps(k) + ": ", v) for k, v in value.items()]
        lines = [pad + key + formatted(v, indent + 2, len(key) + 1) for key, v in items]
        return "{\n" + ",\n".join(lines) + "\n" + " " * indent + "}"
    lines = [pad + formatted(v, indent + 2, 1) for v in value]
    return "[\n" + ",\n".join(lines) + "\n" + " " * indent + "]"


def rewrite(file, change):
    path = SCENES / file
    scene = json.loads(path.read_text())
    change(scene)
    path.write_text(formatted(scene) + "\n")
    print(f"wrote {path}")


def splash(scene):
    put(scene["objects"], sound_manager(), after="GameConfiguration")
    put(scene["objects"], framework(), after="SoundManager")
    put(scene["objects"], house_adverts(), after="Framework")
    put(scene["objects"], cross_promotion(), after="HouseAdverts")
    put(scene["objects"], cross_promo_interstitial(), after="CrossPromotion")
    put(scene["objects"], message_box(), after="CrossPromoInterstitial")


def main_menu(scene):
    put(scene["objects"], settings_panel(), after="MainMenuController")
    # The frame-rate label sat on every menu's BACK button; the log reports the frame rate instead.
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "FPSCounter"]
    # The modes cover the main panel whole: its title no longer shows through under theirs.
    modes = child(next(o for o in scene["objects"] if o["name"] == "Canvas"), "ModePanel")
    next(c for c in modes["components"] if c["type"] == "Image")["color"] = [0.05, 0.06, 0.09, 1]


def with_back(panel_obj, bindings):
    """Back leaves the panel as its own back button does."""
    comps = [c for c in panel_obj["components"] if c["type"] != "BackCloses"]
    panel_obj["components"] = comps + [{"type": "BackCloses", "onBack": bindings}]


def menu_whole(scene):
    """The top bar, the popup, the main panel's buttons, the squad panel and the dialogs."""
    objects = scene["objects"]
    put(objects, menu_panels.top_bar(), after="SettingsPanel")
    put(objects, menu_panels.popup(), after="TopBar")
    controller = next(c for c in child_of(objects, "MainMenuController")["components"] if c["type"] == "MainMenuController")
    controller.update(menu_panels.controller_fields())
    canvas = child_of(objects, "Canvas")
    menu_panels.main_panel(child(canvas, "MainMenuPanel"), canvas)
    put(canvas["children"], menu_panels.squad_panel(), after="ItemSelectionPanel")
    for dialog in menu_panels.menu_dialogs():
        put(canvas["children"], dialog)
    with_back(child(canvas, "ModePanel"), [menu_panels.on("MainMenuController", "MainMenuController", "GoToMenu")])
    with_back(child(canvas, "LevelSelectionPanel"),
              [menu_panels.on("Canvas/LevelSelectionPanel", "NewLevelSelection", "GoToModeSelection")])


def child_of(objects, name):
    return next(o for o in objects if o["name"] == name)


def privacy_notice(scene):
    """The first start's notice: one button opens the privacy policy in the browser, the other closes the
    notice without it (Escape and back do the same)."""
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    notice = child(canvas, "PrivacyPolicyPanel")

    def notice_button(name, method, words, x, color):
        b = button(name, method, target="Canvas/PrivacyPolicyPanel", component="NewPrivacyPolicy",
                   place=layout((0.5, 1), (260, 56), (x, -18), pivot=(0.5, 1)), words=words, color=color)
        b["children"][0]["components"][1]["fontSize"] = 24
        return b

    kept = [c for c in notice["children"] if c["name"] in ("Blocker", "Message")]
    notice["children"] = kept + [notice_button("ReadPolicyButton", "OpenPrivacyLink", "READ THE POLICY", -145, ORANGE),
                                 notice_button("CloseButton", "Close", "CLOSE", 145, GREY)]


# The versus entries' names, by the scene each entry loads in the versus mode.
VERSUS_MAPS = ["Desert Outpost", "Mountain Pass", "Harbour District", "Frozen Base"]


def versus_map_names(scene):
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    versus = child(child(canvas, "LevelSelectionPanel"), "VersusMaps")
    for env, name in enumerate(VERSUS_MAPS):
        label = child(child(versus, f"Env{env}"), "Name")
        next(c for c in label["components"] if c["type"] == "Text")["text"] = name


# What the loading panels tell a player: only what this game has. Controls are named as the screen labels them.
LOADING_TIPS = [
    "Tip: aim with the right mouse button or AIM, and fire with the left or FIRE.",
    "Tip: a headshot kill pays 50 coins on top of the kill.",
    "Tip: each won level opens the next; enough of them open a new environment.",
    "Tip: coin packs on the map pay 50 coins each.",
    "Tip: Escape or P pauses; SOUND, MUSIC and AIM ASSIST are set there.",
]


def loading_tips(scene):
    def walk(node):
        if isinstance(node, dict):
            for component in node.get("components", []):
                if component.get("type") == "Loading":
                    component["AllTips"] = LOADING_TIPS
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)
    walk(scene["objects"])


# The scene each environment's entry loads, in the missions and in the versus list.
MISSION_SCENES = [2, 4, 3, 5]
VERSUS_SCENES = [2, 3, 4, 5]
LOCK = "icon_lock.png"


def lock(place, caption_place, icon_place, words="", shade=(0.08, 0.09, 0.11, 0.6)):
    """A lock over an entry: a shade, the lock picture and what opens it. It takes no presses: a locked
    entry still answers with its own locked levels."""
    return {"name": "Lock", "components": [place, picture("ui_button.png", shade, 16)], "children": [
        {"name": "Icon", "components": [icon_place, picture(LOCK, (1, 1, 1, 0.95))]},
        text("Caption", 18, caption_place, bold=True, words=words, color=(1, 0.92, 0.7, 1)),
    ]}


def environment_lock():
    return lock(stretch(), layout((0.5, 0.5), (240, 30), (0, 8)), layout((0.5, 0.5), (40, 40), (0, -30)))


def under_frame(children, lock_obj):
    """The entry's children with its lock in place of any old one, drawn under the chosen entry's frame."""
    kept = [c for c in children if c["name"] not in ("Lock", "Selected")]
    return kept + [lock_obj] + [c for c in children if c["name"] == "Selected"]


def level_selection(scene):
    """Locked environments and levels show a lock and what opens them; the versus list shows the
    environments where, and as, the missions list does, each framed when chosen."""
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    panel = child(canvas, "LevelSelectionPanel")
    selection = next(c for c in panel["components"] if c["type"] == "NewLevelSelection")
    missions, versus = child(panel, "MissionMaps"), child(panel, "VersusMaps")
    path = "Canvas/LevelSelectionPanel"
    for env in range(len(MISSION_SCENES)):
        tile = child(missions, f"Env{env}")
        tile["children"] = under_frame(tile["children"], environment_lock())
    for env, scene_index in enumerate(VERSUS_SCENES):
        same = child(missions, f"Env{MISSION_SCENES.index(scene_index)}")
        tile = child(versus, f"Env{env}")
        tile["components"][0] = json.loads(json.dumps(same["components"][0]))
        looks = dict(next(c for c in same["components"] if c["type"] == "Image"))
        looks["picture"] = selection["siteMapSprites"][MISSION_SCENES.index(scene_index)]
        tile["components"] = [tile["components"][0], looks,
                              next(c for c in tile["components"] if c["type"] == "Button")]
        kept = [c for c in tile["children"] if c["name"] == "Name"]
        tile["children"] = kept + [environment_lock(), json.loads(json.dumps(child(same, "Selected")))]
    # Listed in the order they are drawn, left to right, so the list reads like the missions one.
    versus["children"].sort(key=lambda t: t["components"][0]["offset"][0])
    levels = child(panel, "Levels")
    for k, level in enumerate(levels["children"]):
        opener = f"Win level {k}" if k > 0 else ""
        level["children"] = [c for c in level["children"] if c["name"] != "Lock"] + [
            lock(stretch(), layout((0.5, 0.5), (124, 30), (0, 30)), layout((0.5, 0.5), (48, 48), (0, -14)), opener,
                 shade=(0.18, 0.19, 0.22, 1))]
    video = child(panel, "WatchVideo")
    next(c for c in child(video, "Label")["components"] if c["type"] == "Text")["text"] = "VIDEO: +1 LEVEL"
    selection["missionsOnly"] = [f"{path}/Levels", f"{path}/WatchVideo"]
    selection["versusSelectedImage"] = [f"{path}/VersusMaps/Env{e}/Selected" for e in range(len(VERSUS_SCENES))]
    selection["environmentLocks"] = [f"{path}/MissionMaps/Env{e}/Lock" for e in range(len(MISSION_SCENES))]
    selection["versusLocks"] = [f"{path}/VersusMaps/Env{e}/Lock" for e in range(len(VERSUS_SCENES))]


# The training ground's single-list levels: a fourth mode, opened on a list of its own. It plays in the
# fifth environment, whose scene holds the levels; they open one after another.
TRAINING_ENVIRONMENT = 4
TRAINING_PANEL = "Canvas/TrainingPanel"
TRAINING_LEVELS = ["KILL THEM ALL", "REACH THE POINT", "SURVIVE THE WAVES"]


def training_level(k, words):
    place = layout((0.5, 0.5), (300, 200), ((k - 1) * 340, -10))
    level = menu_panels.scene_bound(f"Level{k + 1}", place, "",
                                    [menu_panels.on(TRAINING_PANEL, "LevelManager", "LevelClicked", k + 1)],
                                    color=ORANGE)
    level["children"] = [
        text("Label", 64, layout((0.5, 0.5), (280, 90), (0, -24)), bold=True, words=str(k + 1)),
        {"name": "Selected", "active": False, "components": [stretch(-8), picture("ui_frame.png", (1, 1, 1, 1), 16)]},
        text("Kind", 24, layout((0.5, 1), (280, 40), (0, -24), pivot=(0.5, 1)), bold=True, words=words),
    ]
    return level


def training_panel():
    levels = {"name": "Levels", "components": [stretch()],
              "children": [training_level(k, w) for k, w in enumerate(TRAINING_LEVELS)]}
    manager = {"type": "LevelManager", "Levels": [f"{TRAINING_PANEL}/Levels/Level{k + 1}" for k in range(len(TRAINING_LEVELS))],
               "backBtn": f"{TRAINING_PANEL}/BackButton", "selectBtn": f"{TRAINING_PANEL}/PlayButton",
               "unlockLevelBtn": f"{TRAINING_PANEL}/VideoButton", "LockedImage": "ui_frame.png",
               "UnlockedImage": "ui_button.png", "CashTxt": f"{TRAINING_PANEL}/Coins"}
    return {"name": "TrainingPanel", "active": False,
            "components": [stretch(), picture("", (0.05, 0.06, 0.09, 1), catches=True), manager,
                           {"type": "BackCloses", "onBack": [menu_panels.on(TRAINING_PANEL, "LevelManager", "OnBackBtnCLick")]}],
            "children": [
                text("Title", 44, layout((0.5, 0), (800, 70), (0, 110), pivot=(0.5, 0)), bold=True, words="TRAINING GROUND"),
                text("Hint", 24, layout((0.5, 0), (900, 40), (0, 180), pivot=(0.5, 0)),
                     words="Each level won opens the next.", color=(0.85, 0.88, 0.92, 1)),
                levels,
                text("CoinsLabel", 24, layout((1, 0), (140, 40), (-160, 110), pivot=(1, 0)), align=2, words="COINS",
                     color=(1, 0.85, 0.3, 1)),
                text("Coins", 28, layout((1, 0), (110, 40), (-40, 110), pivot=(1, 0)), align=0, bold=True),
                menu_panels.code_bound("BackButton", layout((0, 1), (150, 60), (24, -24), pivot=(0, 1)), "BACK"),
                menu_panels.code_bound("VideoButton", layout((0.5, 1), (320, 64), (-200, -40), pivot=(0.5, 1)),
                                       "VIDEO: +1 LEVEL"),
                menu_panels.code_bound("PlayButton", layout((0.5, 1), (320, 64), (200, -40), pivot=(0.5, 1)), "PLAY",
                                       color=ORANGE),
            ]}


def training(scene):
    canvas = child_of(scene["objects"], "Canvas")
    modes = child(canvas, "ModePanel")
    selection = next(c for c in modes["components"] if c["type"] == "ModeSelection")
    selection.update({"singleListPanel": TRAINING_PANEL, "singleListEnvironment": TRAINING_ENVIRONMENT})
    put(modes["children"], menu_panels.scene_bound(
        "Training", layout((0.5, 0.5), (980, 84), (0, 200)), "TRAINING GROUND",
        [menu_panels.on("Canvas/ModePanel", "ModeSelection", "ShowSingleListLevels")], color=(0.55, 0.4, 0.8, 1),
        size=34), after="Endless")
    put(canvas["children"], training_panel(), after="LevelSelectionPanel")


if __name__ == "__main__":
    rewrite("splash.json", splash)
    rewrite("mainmenu.json", main_menu)
    rewrite("mainmenu.json", versus_map_names)
    rewrite("mainmenu.json", privacy_notice)
    rewrite("mainmenu.json", level_selection)
    rewrite("splash.json", loading_tips)
    rewrite("mainmenu.json", loading_tips)
    rewrite("mainmenu.json", menu_whole)
    rewrite("mainmenu.json", training)
