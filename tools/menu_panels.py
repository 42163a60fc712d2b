"""The main menu's own objects: its main panel and buttons, the top bar, the shared popup, the squad panel
and the exit, privacy and more-games dialogs. make_menu_scene.py puts them into the menu scene."""
from make_mission_scene import GREY, ORANGE, button, card, label, layout, panel, picture, stretch, text
from squad import SQUAD, bars

MENU = "MainMenuController"
GREEN = (0.3, 0.7, 0.35, 1)
GOLD = (1, 0.85, 0.3, 1)
CREAM = (1, 0.93, 0.8, 1)
STORE_LINK = "https://example.com/fireline/more-games"


def on(target, component, method, arg=None):
    binding = {"target": target, "component": component, "method": method}
    if arg is not None:
        binding["arg"] = arg
    return binding


def code_bound(name, place, words, color=GREY, size=26):
    """A button whose handler the menu binds when it is created."""
    return {
        "name": name,
        "components": [place, {"type": "Image", "picture": "ui_button.png", "color": list(color), "border": 16},
                       {"type": "Button"}],
        "children": [label(words, size)],
    }


def scene_bound(name, place, words, bindings, color=GREY, size=26):
    obj = code_bound(name, place, words, color, size)
    obj["components"][2]["onClick"] = bindings
    return obj


# The main panel: the title, PLAY, and a row of smaller buttons along the bottom. The talents and daily
# reward buttons join the row when the scene has their panels.
ROW = ["SquadButton", "TalentsButton", "DailyRewardButton", "FreeCoinsButton", "SettingsButton", "PrivacyButton",
       "RateUsButton", "MoreGamesButton"]
OPTIONAL = {"TalentsButton": "TalentsPanel", "DailyRewardButton": "DailyRewards"}
ROW_WORDS = {"SquadButton": "SQUAD", "TalentsButton": "TALENTS", "DailyRewardButton": "DAILY",
             "FreeCoinsButton": "FREE COINS",
             "SettingsButton": "SETTINGS", "PrivacyButton": "PRIVACY", "RateUsButton": "RATE US",
             "MoreGamesButton": "MORE GAMES"}
ROW_SPAN = 1230
ROW_GAP = 12


def row_place(i, count):
    width = min(184, (ROW_SPAN - ROW_GAP * (count - 1)) // count)
    x = (i - (count - 1) / 2) * (width + ROW_GAP)
    return layout((0.5, 1), (width, 60), (x, -26))


def main_panel(old, canvas):
    """Keeps the panel's title and tagline and lays out its buttons."""
    keep = [c for c in old["children"] if c["name"] in ("Title", "Tagline")]
    panels = {c["name"] for c in canvas["children"]}
    names = [n for n in ROW if OPTIONAL.get(n, "MainMenuPanel") in panels]
    start = code_bound("StartButton", layout((0.5, 1), (360, 96), (0, -110)), "PLAY", ORANGE, 44)
    scene_handlers = {"SquadButton": [on(MENU, MENU, "OnTeamSelectionBtnClick")],
                      "TalentsButton": [on(MENU, MENU, "OnTalentsBtnClick")],
                      "DailyRewardButton": [on(MENU, MENU, "OpenDailyRewardDialogue")],
                      "FreeCoinsButton": [on(MENU, MENU, "OnWatchVideoBtnClick")]}
    row = []
    for i, name in enumerate(names):
        colour = GREEN if name == "FreeCoinsButton" else GREY
        place = row_place(i, len(names))
        if name in scene_handlers:
            row.append(scene_bound(name, place, ROW_WORDS[name], scene_handlers[name], colour, 22))
        else:
            row.append(code_bound(name, place, ROW_WORDS[name], colour, 22))
    reward = {"name": "RewardPanel", "active": False,
              "components": [layout((0.5, 0.5), (520, 150), (0, -40)), card()],
              "children": [text("Message", 34, stretch(24), bold=True, color=GOLD, words="+100 COINS!")]}
    old["children"] = keep + [start, *row, reward]
    return old


def top_bar():
    """The persistent strip: the coin total on the left, settings, more games and exit on the right, in the
    room the panels leave between their corner buttons and their titles. Drawn over the settings panel;
    the exit dialog is beside the strip, not in it, since opening it hides the strip."""
    root = "TopBar/Root"
    coins = {"name": "Coins", "components": [layout((0, 0), (196, 56), (188, 26)),
                                             picture("ui_button.png", (0.1, 0.12, 0.16, 0.85), 16)],
             "children": [{"name": "Icon", "components": [layout((0, 0.5), (40, 40), (8, 0)), picture("coin.png")]},
                          text("Amount", 28, layout((0, 0.5), (136, 48), (54, 0)), align=0, bold=True,
                               color=GOLD, words="0")]}

    def round_button(name, method, picture_name, x):
        return {"name": name,
                "components": [layout((1, 0), (44, 44), (x, 32)),
                               {"type": "Image", "picture": "ui_button.png", "color": list(GREY), "border": 14},
                               {"type": "Button", "onClick": [on("TopBar", "TopBarGameplay", method)]}],
                "children": [{"name": "Icon", "components": [stretch(9), picture(picture_name)]}]}

    strip = {"name": "Root", "components": [stretch()], "children": [
        coins,
        round_button("SettingsButton", "OpenSettingPanel", "icon_gear.png", -288),
        round_button("MoreGamesButton", "OpenMoreGames", "icon_grid.png", -238),
        round_button("ExitButton", "ExitBtnClick", "icon_power.png", -188),
    ]}
    no = on("TopBar", "TopBarGameplay", "OnExitNO")
    exit_dialog = question("ExitPanel", "Leave the game?", "Your progress is saved.",
                           [on("TopBar", "TopBarGameplay", "OnExitYes")], [no], back=[no])
    bar = {"type": "TopBarGameplay", "_TextCoinsTOtal": f"{root}/Coins/Amount", "_MoreGamesLink": STORE_LINK,
           "_UIRoot": root, "_ExitPanel": "TopBar/ExitPanel", "_ExitBtn": f"{root}/ExitButton"}
    return {"name": "TopBar",
            "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720], "fitInside": True, "order": 11}, bar],
            "children": [strip, exit_dialog]}


def popup():
    """The shared message: a card under the top bar that takes no presses, so play goes on around it."""
    message = text("Message", 28, stretch(20), bold=True, words="")
    shown = {"name": "Popup", "active": False,
             "components": [layout((0.5, 0), (700, 130), (0, 100)),
                            picture("ui_button.png", (0.12, 0.14, 0.19, 1), 16, catches=False)],
             "children": [message]}
    return {"name": "GenericPopup",
            "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720], "fitInside": True, "order": 12},
                           {"type": "GenericPopup", "messageText": "GenericPopup/Popup/Message",
                            "genericPopup": "GenericPopup/Popup"}],
            "children": [shown]}


DIALOG = (600, 300)


def question(name, title, message, yes, no, back=None, yes_words="YES", no_words="NO"):
    """A dialog over a dimmed screen: the dialog, its card, and on the card the words and the two buttons,
    so each button's grandparent is the dialog. Back answers as no does."""
    w, h = DIALOG

    def on_card(top, size, x=0):
        return layout((0.5, 0), size, (x, top), pivot=(0.5, 0))

    buttons = []
    for words, bindings, x, colour in ((yes_words, yes, -130, ORANGE), (no_words, no, 130, GREY)):
        b = code_bound(f"{words.title()}Button", on_card(h - 96, (230, 64), x), words, colour)
        if bindings:
            b["components"][2]["onClick"] = bindings
        buttons.append(b)
    face = {"name": "Card", "components": [layout(size=DIALOG), card()], "children": [
        text("Title", 38, on_card(28, (w - 60, 56)), bold=True, color=CREAM, words=title),
        text("Message", 24, on_card(96, (w - 80, 80)), words=message),
        *buttons,
    ]}
    closes = {"type": "BackCloses"}
    if back:
        closes["onBack"] = back
    return panel(name, [face], visuals=[picture("", (0, 0, 0, 0.55), catches=True), closes])


def menu_dialogs():
    """The main panel's dialogs; the menu binds their buttons, but for the exit's yes, which the scene does."""
    return [
        question("ExitPanel", "Leave the game?", "Your progress is saved.", [on(MENU, MENU, "OnExitYes")], None),
        question("PrivacyPanel", "Privacy", "Read how we look after your data on our privacy page.", None, None,
                 yes_words="READ", no_words="CLOSE"),
        question("MoreGamesPanel", "More games", "See the other games we make?", None, None),
    ]


def dialog_fields():
    fields = {}
    for panel_name, yes, no in (("ExitPanel", "exitYesBtn", "exitNoBtn"),
                                ("PrivacyPanel", "privacyYesBtn", "privacyNoBtn"),
                                ("MoreGamesPanel", "moreGameYesBtn", "moreGameNoBtn")):
        fields[panel_name] = f"Canvas/{panel_name}"
        yes_name, no_name = ("ReadButton", "CloseButton") if panel_name == "PrivacyPanel" else ("YesButton",
                                                                                               "NoButton")
        fields[yes] = f"Canvas/{panel_name}/Card/{yes_name}"
        fields[no] = f"Canvas/{panel_name}/Card/{no_name}"
    return fields


# The squad panel.
SQUAD_PANEL = "Canvas/TeamSelectionPanel"
STATS = [("Health", "healthFiller"), ("Damage", "damageFiller"), ("FireRate", "fireRateFiller"),
         ("Accuracy", "accuracyFiller")]
STAT_WORDS = {"Health": "HEALTH", "Damage": "DAMAGE", "FireRate": "FIRE RATE", "Accuracy": "ACCURACY"}


def member_tile(i, member):
    """A member's tile on the left: portrait and name; the frame marks the member on display, the badge
    the equipped one."""
    return {"name": f"Member{i}",
            "components": [layout((0, 0), (330, 128), (40, 120 + i * 148)),
                           {"type": "Image", "picture": "ui_button.png", "color": [0.2, 0.24, 0.3, 1], "border": 16},
                           {"type": "Button", "onClick": [on(SQUAD_PANEL, "TeamSelection", "SelectTeamMember", i)]}],
            "children": [
                {"name": "Portrait", "components": [layout((0, 0.5), (100, 100), (14, 0)), picture(f"squad_{i}.png")]},
                text("Name", 28, layout((0, 0), (200, 44), (124, 20)), align=0, bold=True, words=member["name"]),
                text("Price", 22, layout((0, 0), (200, 36), (124, 66)), align=0, color=GOLD,
                     words="FREE" if member["price"] == 0 else f"{member['price']} COINS"),
                {"name": "Selected", "active": False,
                 "components": [stretch(-4), picture("ui_frame.png", ORANGE, 16)]},
                {"name": "Equipped", "active": False,
                 "components": [layout((1, 1), (130, 32), (-10, -10)), picture("ui_button.png", GREEN, 12)],
                 "children": [label("EQUIPPED", 18)]},
            ]}


def stat_bar(i, stat):
    name, _ = stat
    top = 250 + i * 58
    return [
        text(f"{name}Label", 22, layout((0, 0), (200, 32), (800, top)), align=0, bold=True, words=STAT_WORDS[name]),
        {"name": f"{name}Bar", "components": [layout((0, 0), (220, 22), (990, top + 5)),
                                              picture("", (0.15, 0.17, 0.22, 1))],
         "children": [{"name": "Fill", "components": [stretch(), {"type": "Image", "color": list(ORANGE),
                                                                  "fillAmount": 0.0, "catchesPointer": False}]}]},
    ]


def squad_panel():
    p = SQUAD_PANEL
    items = []
    for i, member in enumerate(SQUAD):
        item = {"memberName": member["name"], "teamMembers": f"{p}/Display/Member{i}", "memberPrice": member["price"],
                "memberIndex": i, "equippedImage": f"{p}/Member{i}/Equipped"}
        item.update(bars(member))
        items.append(item)
    selection = {"type": "TeamSelection", "itemsList": items, "_TextCoinsTotal": f"{p}/Coins",
                 "memberName": f"{p}/MemberName", "memberPrice": f"{p}/Price",
                 "selectedIndicator": [f"{p}/Member{i}/Selected" for i in range(len(SQUAD))],
                 "selectBtn": f"{p}/SelectButton", "purchaseBtn": f"{p}/BuyButton"}
    selection.update({field: f"{p}/{name}Bar/Fill" for name, field in STATS})
    display = {"name": "Display", "components": [layout((0, 0), (360, 360), (410, 150))], "children": [
        {"name": f"Member{i}", "active": False, "components": [stretch(), picture(f"squad_{i}.png")]}
        for i in range(len(SQUAD))]}
    children = [
        text("Title", 44, layout((0.5, 0), (600, 70), (0, 24)), bold=True, color=CREAM, words="SQUAD"),
        *[member_tile(i, m) for i, m in enumerate(SQUAD)],
        display,
        text("MemberName", 44, layout((0, 0), (440, 64), (800, 120)), align=0, bold=True, color=CREAM),
        text("PriceLabel", 22, layout((0, 0), (120, 36), (800, 190)), align=0, words="PRICE"),
        text("Price", 28, layout((0, 0), (200, 36), (900, 190)), align=0, bold=True, color=GOLD),
        *[part for i, stat in enumerate(STATS) for part in stat_bar(i, stat)],
        text("CoinsLabel", 22, layout((0, 0), (160, 36), (800, 488)), align=0, words="YOUR COINS"),
        text("Coins", 28, layout((0, 0), (200, 36), (960, 488)), align=0, bold=True, color=GOLD),
        code_bound("BuyButton", layout((0, 0), (300, 76), (800, 560)), "BUY", ORANGE, 32),
        code_bound("SelectButton", layout((0, 0), (300, 76), (800, 560)), "SELECT", GREEN, 32),
        scene_bound("Back", layout((0, 1), (150, 60), (40, -26)), "BACK",
                    [on(p, "TeamSelection", "OnBackBtnClick")]),
    ]
    back = {"type": "BackCloses", "onBack": [on(p, "TeamSelection", "OnBackBtnClick")]}
    return {"name": "TeamSelectionPanel", "active": False,
            "components": [stretch(), selection, picture("", (0.05, 0.06, 0.09, 1), catches=True), back],
            "children": children}


def controller_fields():
    """What the menu's controller is told of the objects above."""
    main = "Canvas/MainMenuPanel"
    fields = {"moreGamesLink": STORE_LINK, "teamSelectionPanel": SQUAD_PANEL, "RewardPanel": f"{main}/RewardPanel",
              "StartBtn": f"{main}/StartButton", "settingsBtn": f"{main}/SettingsButton",
              "privacyBtn": f"{main}/PrivacyButton", "rateUsBtn": f"{main}/RateUsButton",
              "moreGamesBtn": f"{main}/MoreGamesButton"}
    fields.update(dialog_fields())
    return fields
