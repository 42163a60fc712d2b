#!/usr/bin/env python3
"""Writes the grenades-and-medkits panel, the coin screen and the daily-reward window into the main menu
scene, the top bar's coin and video buttons, the DAILY REWARD button of the main panel, and their pictures
under assets/pictures. Run after make_menu_scene.py and make_shop_panels.py.

Only the objects written here (found by name) are replaced; the rest of the scene is kept."""
import math
import os

import menu_panels
from make_menu_scene import child, put, rewrite
from make_mission_scene import GREY, ORANGE, layout, picture, stretch, text
from make_render_art import png, rounded
from menu_panels import CREAM, GOLD, GREEN, on

STOCK = "Canvas/GunMedicSelectionPanel"
STOCK_TYPE = "GernadeMedicSelection"
COINS = "CashBundlesScreen"
DAILY = "Canvas/DailyRewards"
WINDOW = f"{DAILY}/Window"
MENU = "MainMenuController"
DARK = (0.05, 0.06, 0.09, 1)
PANEL = (0.12, 0.14, 0.19, 1)

GRENADE_PRICE = 200
MEDKIT_PRICE = 300

# The daily prizes, day 1 first: coins, and on the last day the shotgun (its owned flag is its name).
DAILY_PRIZES = [("Coins", n, "Cash", n, "coin_stack.png") for n in (100, 200, 300, 400, 500, 750)] + [
    ("Shotgun", 0, "Shotgun", 1, "gift.png")]


def button(name, place, words, bindings, color=GREY, size=26):
    return menu_panels.scene_bound(name, place, words, bindings, color, size)


def stock_button(name, method, place, words, color=GREY, size=26):
    return button(name, place, words, [on(STOCK, STOCK_TYPE, method)], color, size)


def item_column(name, heading, lines, active):
    """An item's detail panel on the right: its name and what it does."""
    rows = [text(f"Line{i}", 24, layout((0, 0), (440, 34), (0, 70 + i * 38)), align=0, color=CREAM, words=line)
            for i, line in enumerate(lines)]
    return {"name": name, "active": active, "components": [layout((0, 0), (460, 200), (760, 120))],
            "children": [text("Name", 44, layout((0, 0), (440, 60), (0, 0)), align=0, bold=True, color=GOLD,
                              words=heading), *rows]}


def stock_row(name, value_name, active):
    """The player's stock of an item, inside an object shown only with that item."""
    return {"name": name, "active": active, "components": [layout((0, 0), (440, 44), (760, 448))], "children": [
        text("Caption", 24, layout((0, 0.5), (200, 40), (0, 0), pivot=(0, 0.5)), align=0, words="YOU HAVE"),
        text(value_name, 34, layout((0, 0.5), (200, 44), (200, 0), pivot=(0, 0.5)), align=0, bold=True,
             color=GOLD, words="0")]}


def item_picture(name, picture_name, active):
    return {"name": name, "active": active, "components": [layout((0, 0), (320, 320), (250, 170)),
                                                           picture(picture_name)]}


def stock_panel():
    p = STOCK
    selection = {
        "type": STOCK_TYPE, "gernadeModel": f"{p}/Grenade", "medicKitModel": f"{p}/Medkit",
        "gernadeSpecs": f"{p}/GrenadeSpecs", "medicKitSpecs": f"{p}/MedkitSpecs",
        "rightArrow": f"{p}/RightArrow", "leftArrow": f"{p}/LeftArrow",
        "gernadePrice": GRENADE_PRICE, "medicKitPrice": MEDKIT_PRICE,
        "gernadeDescriptionString": "Thrown in the mission with G or the GRENADE button.",
        "medicDescriptionString": "Used in the mission with M or the MEDKIT button.",
        "itemPriceText": f"{p}/Price/Value", "descriptionText": f"{p}/Description",
        "totalGernadeText": f"{p}/GrenadeStock/Value", "totalMedicKitsText": f"{p}/MedkitStock/Value",
        "_TextCoinsTotal": f"{p}/Coins/Value"}
    price = {"name": "Price", "components": [layout((0, 0), (440, 48), (760, 390))], "children": [
        text("Caption", 24, layout((0, 0.5), (200, 40), (0, 0), pivot=(0, 0.5)), align=0, words="PRICE"),
        {"name": "Coin", "components": [layout((0, 0.5), (36, 36), (200, 0), pivot=(0, 0.5)), picture("coin.png")]},
        text("Value", 34, layout((0, 0.5), (200, 44), (246, 0), pivot=(0, 0.5)), align=0, bold=True, color=GOLD)]}
    coins = {"name": "Coins", "components": [layout((0, 0), (440, 44), (760, 500))], "children": [
        text("Caption", 24, layout((0, 0.5), (200, 40), (0, 0), pivot=(0, 0.5)), align=0, words="YOUR COINS"),
        text("Value", 30, layout((0, 0.5), (200, 44), (200, 0), pivot=(0, 0.5)), align=0, bold=True,
             color=GOLD)]}
    children = [
        text("Title", 40, layout((0.5, 0), (500, 60), (0, 28)), bold=True, color=CREAM, words="GRENADES & MEDKITS"),
        {"name": "Stage", "components": [layout((0, 0), (480, 420), (170, 120)),
                                         picture("ui_panel.png", PANEL, 16)]},
        item_picture("Grenade", "grenade.png", True),
        item_picture("Medkit", "medkit.png", False),
        stock_button("LeftArrow", "LeftArrow", layout((0, 0), (80, 120), (80, 270)), "<", size=48),
        stock_button("RightArrow", "RightArrow", layout((0, 0), (80, 120), (660, 270)), ">", size=48),
        item_column("GrenadeSpecs", "GRENADE", ["Thrown with your weapon in hand", "One per throw"], True),
        item_column("MedkitSpecs", "MEDKIT", ["Health back up to 100", "One per use"], False),
        text("Description", 22, layout((0, 0), (460, 64), (760, 300)), align=0),
        price,
        stock_row("GrenadeStock", "Value", True),
        stock_row("MedkitStock", "Value", False),
        coins,
        stock_button("BuyButton", "BuyItem", layout((0, 0), (300, 76), (760, 560)), "BUY", ORANGE, 32),
        stock_button("Back", "Back", layout((0, 1), (180, 64), (24, -24), pivot=(0, 1)), "BACK"),
        stock_button("NextButton", "Next", layout((1, 1), (260, 64), (-24, -24), pivot=(1, 1)), "START MISSION",
                     GREEN),
    ]
    return {"name": "GunMedicSelectionPanel", "active": False,
            "components": [stretch(), selection, picture("", DARK, catches=True)], "children": children}


def coin_offer(name, x, title, words, amount_words, bindings, color=ORANGE, button_name="Button"):
    """One of the coin screen's offers: a card with its picture, what it pays and its button."""
    return {"name": name, "components": [layout((0.5, 0.5), (330, 340), (x, 70)),
                                         picture("ui_panel.png", PANEL, 16, catches=True)],
            "children": [
                text("Title", 30, layout((0.5, 0), (300, 44), (0, 20), pivot=(0.5, 0)), bold=True, color=CREAM,
                     words=title),
                {"name": "Picture", "components": [layout((0.5, 0), (110, 110), (0, 70), pivot=(0.5, 0)),
                                                   picture("coin_stack.png")]},
                text("Amount", 34, layout((0.5, 0), (300, 48), (0, 188), pivot=(0.5, 0)), bold=True, color=GOLD,
                     words=amount_words),
                menu_panels.scene_bound(button_name, layout((0.5, 1), (270, 70), (0, -22), pivot=(0.5, 1)),
                                        words, bindings, color, 26)]}


def coin_screen():
    root = f"{COINS}/Root"
    call = lambda method: [on(COINS, COINS, method)]  # noqa: E731
    close = [on(COINS, COINS, "HideCashBundleScreen"), on(COINS, COINS, "ShowIcon")]
    series = coin_offer("Series", 370, "VIDEO SERIES", "WATCH 3 VIDEOS", "+3000", call("ThreeVideosBtnClick"),
                        GREEN)
    offers = [
        coin_offer("Free", -370, "FREE GIFT", "CLAIM", "+1000", call("ClaimFreeBtnClick")),
        coin_offer("Video", 0, "WATCH A VIDEO", "WATCH", "+1000", call("WatchVideoCoinsBtnClick"), GREEN),
        series,
    ]
    shown = {"name": "Root", "active": False,
             "components": [stretch(), picture("", (0.03, 0.04, 0.06, 0.96), catches=True)],
             "children": [
                 text("Title", 44, layout((0.5, 0), (500, 64), (0, 96)), bold=True, color=CREAM, words="GET COINS"),
                 {"name": "Coins", "components": [layout((0.5, 0), (360, 56), (0, 166)),
                                                  picture("ui_panel.png", (1, 1, 1, 0.9), 16)],
                  "children": [{"name": "Icon", "components": [layout((0, 0.5), (40, 40), (16, 0), pivot=(0, 0.5)),
                                                               picture("coin.png")]},
                               text("Value", 32, layout((0, 0.5), (280, 48), (70, 0), pivot=(0, 0.5)), align=0,
                                    bold=True, color=GOLD, words="0")]},
                 *offers,
                 menu_panels.scene_bound("CloseButton", layout((0.5, 1), (220, 64), (0, -24), pivot=(0.5, 1)),
                                         "CLOSE", close)]}
    screen = {"type": COINS, "_UIRoot": root, "_ClaimFreeBtn": f"{root}/Free/Button",
              "WatchThreeVideoTxt": f"{root}/Series/Button/Label", "_TextCoinsTotal": f"{root}/Coins/Value"}
    return {"name": COINS,
            "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720], "match": 0.5, "order": 9}, screen],
            "children": [shown]}


TILE = (160, 230)
TILE_GAP = 18
STRIP_VIEW = 960


def day_tile(i, prize):
    unit, amount, _, _, sprite = prize
    path = f"{WINDOW}/Strip/Tiles/Day{i + 1}"
    ui = {"type": "DailyRewardUI", "textDay": f"{path}/Day", "textReward": f"{path}/Reward",
          "imageRewardBackground": path, "imageReward": f"{path}/Picture", "Outline": "tile_outline.png",
          "Claimed": "tile_claimed.png", "showRewardName": False}
    return {"name": f"Day{i + 1}",
            "components": [layout((0, 0.5), TILE, (i * (TILE[0] + TILE_GAP), 0), pivot=(0, 0.5)),
                           {"type": "Image", "picture": "tile_plain.png", "color": [1, 1, 1, 1], "border": 16},
                           {"type": "Button", "interactable": False}, ui],
            "children": [
                text("Day", 26, layout((0.5, 0), (150, 40), (0, 12), pivot=(0.5, 0)), bold=True, color=CREAM),
                {"name": "Picture", "components": [layout((0.5, 0), (96, 96), (0, 60), pivot=(0.5, 0)),
                                                   picture(sprite)]},
                text("Reward", 28, layout((0.5, 0), (150, 40), (0, 168), pivot=(0.5, 0)), bold=True, color=GOLD)]}


def daily_window():
    w = WINDOW
    rewards = [{"unit": u, "reward": a, "BexoprefsKey": k, "BexoRewardKey": g, "sprite": s}
               for u, a, k, g, s in DAILY_PRIZES]
    width = len(DAILY_PRIZES) * (TILE[0] + TILE_GAP) - TILE_GAP
    tiles = {"name": "Tiles", "components": [layout((0, 0.5), (width, TILE[1]), (0, 0), pivot=(0, 0.5))],
             "children": [day_tile(i, p) for i, p in enumerate(DAILY_PRIZES)]}
    strip = {"name": "Strip", "components": [layout((0.5, 0), (STRIP_VIEW, TILE[1] + 20), (0, 200), pivot=(0.5, 0)),
                                             {"type": "ScrollView", "content": f"{w}/Strip/Tiles", "horizontal": True,
                                              "vertical": False}],
             "children": [tiles]}
    prize = {"name": "PrizePanel", "active": False,
             "components": [stretch(), picture("", (0, 0, 0, 0.6), catches=True)],
             "children": [{"name": "Card", "components": [layout(size=(620, 420)), picture("ui_panel.png", PANEL, 16,
                                                                                               catches=True)],
                           "children": [
                               text("Title", 30, layout((0.5, 0), (580, 80), (0, 24), pivot=(0.5, 0)), bold=True,
                                    color=CREAM),
                               {"name": "Picture", "components": [layout((0.5, 0), (130, 130), (0, 112),
                                                                         pivot=(0.5, 0)), picture("coin_stack.png")]},
                               text("Reward", 34, layout((0.5, 0), (580, 50), (0, 256), pivot=(0.5, 0)), bold=True,
                                    color=GOLD),
                               menu_panels.code_bound("OkButton", layout((0.5, 1), (220, 64), (0, -24), pivot=(0.5, 1)),
                                                      "OK", ORANGE)]}]}
    window = {"name": "Window", "active": False,
              "components": [stretch(), picture("", (0.03, 0.04, 0.06, 0.94), catches=True)],
              "children": [
                  text("Title", 44, layout((0.5, 0), (500, 64), (0, 100)), bold=True, color=CREAM,
                       words="DAILY REWARDS"),
                  strip,
                  text("TimeDue", 30, layout((0.5, 0), (900, 48), (0, 480), pivot=(0.5, 0)), color=CREAM),
                  menu_panels.code_bound("CloseButton", layout((0.5, 1), (220, 64), (0, -40), pivot=(0.5, 1)), "CLOSE"),
                  menu_panels.code_bound("CloseWindow", layout((1, 0), (64, 64), (-70, 100), pivot=(1, 0)), "X"),
                  menu_panels.code_bound("ClaimButton", layout((0.5, 1), (220, 64), (0, -120), pivot=(0.5, 1)),
                                         "CLAIM", ORANGE),
                  prize]}
    interface = {"type": "DailyRewardsInterface", "NewRewards": rewards,
                 "dailyRewardPrefab": [f"{w}/Strip/Tiles/Day{i + 1}" for i in range(len(DAILY_PRIZES))],
                 "canvas": w, "panelReward": f"{w}/PrizePanel", "textReward": f"{w}/PrizePanel/Card/Reward",
                 "imageReward": f"{w}/PrizePanel/Card/Picture", "RewardPanelText": f"{w}/PrizePanel/Card/Title",
                 "buttonCloseReward": f"{w}/PrizePanel/Card/OkButton", "buttonClaim": f"{w}/ClaimButton",
                 "buttonClose": f"{w}/CloseButton", "buttonCloseWindow": f"{w}/CloseWindow",
                 "textTimeDue": f"{w}/TimeDue", "dailyRewardsGroup": f"{w}/Strip/Tiles", "scrollRect": f"{w}/Strip"}
    return {"name": "DailyRewards", "components": [stretch(), {"type": "DailyRewards", "isSingleton": False},
                                                   interface],
            "children": [window]}


def top_bar_buttons(bar):
    """The coin (+) button at the right end of the coin total's pill, and the video-for-coins button before
    the settings: clear of the panels' corner buttons and of their titles."""
    strip = child(bar, "Root")
    strip["children"] = [c for c in strip["children"] if c["name"] not in ("CashPlusButton", "VideoCoinsButton")]
    amount = child(child(strip, "Coins"), "Amount")
    amount["components"] = [layout((0, 0.5), (104, 48), (54, 0)) if c["type"] == "RectLayout" else c
                            for c in amount["components"]]

    def round_button(name, method, picture_name, place, inset):
        return {"name": name,
                "components": [place,
                               {"type": "Image", "picture": "ui_button.png", "color": list(GREEN), "border": 14},
                               {"type": "Button", "onClick": [on("TopBar", "TopBarGameplay", method)]}],
                "children": [{"name": "Icon", "components": [stretch(inset), picture(picture_name)]}]}

    strip["children"] += [round_button("CashPlusButton", "CashPlusBtnClick", "icon_plus.png",
                                       layout((0, 0), (44, 44), (336, 32)), 9),
                          round_button("VideoCoinsButton", "RewardedVideoCoins", "icon_video.png",
                                       layout((1, 0), (44, 44), (-338, 32)), 9)]


def main_menu(scene):
    objects = scene["objects"]
    canvas = next(o for o in objects if o["name"] == "Canvas")
    put(canvas["children"], stock_panel(), after="TalentsPanel")
    put(canvas["children"], daily_window(), after="GunMedicSelectionPanel")
    put(objects, coin_screen(), after="TopBar")
    top_bar_buttons(next(o for o in objects if o["name"] == "TopBar"))
    menu_panels.main_panel(child(canvas, "MainMenuPanel"), canvas)
    controller = next(c for c in next(o for o in objects if o["name"] == MENU)["components"] if c["type"] == MENU)
    controller.update({"gunMedicSelectionPanel": STOCK, "dailyRewardPanel": WINDOW})
    shop = next(c for c in child(canvas, "ItemSelectionPanel")["components"] if c["type"] == "ItemSelectionManager")
    shop["gunMedicSelectionPanel"] = STOCK


# Pictures.

def grenade():
    def pixel(x, y):
        cx, cy = 64, 74
        dx, dy = (x - cx) / 40, (y - cy) / 46
        if dx * dx + dy * dy <= 1:
            k = 0.75 + 0.25 * (1 - (dx + dy + 1.4) / 2.8)
            band = 0.82 if abs(y - cy) % 16 < 2 or abs(x - cx) % 18 < 2 else 1
            return (70 * k * band, 96 * k * band, 52 * k * band, 255)
        if 50 <= x <= 78 and 16 <= y <= 32:
            return (150, 150, 140, 255)
        if 78 <= x <= 104 and 20 <= y <= 26:
            return (170, 170, 160, 255)
        ring = math.hypot(x - 44, y - 18)
        if 6 <= ring <= 10:
            return (190, 190, 180, 255)
        return (0, 0, 0, 0)
    return pixel


def medkit():
    body = rounded(128, 96, 18, (236, 236, 232, 255), (150, 30, 30, 255), 5)

    def pixel(x, y):
        if 16 <= y < 112:
            if (52 <= x <= 76 and 36 <= y <= 92) or (36 <= x <= 92 and 52 <= y <= 76):
                return (200, 30, 34, 255)
            return body(x, y - 16)
        if 44 <= x <= 84 and 4 <= y < 16 and not (54 <= x <= 74 and y > 8):
            return (120, 120, 120, 255)
        return (0, 0, 0, 0)
    return pixel


def coin_stack():
    def coin_at(x, y, cx, cy):
        dx, dy = (x - cx) / 34, (y - cy) / 14
        if dx * dx + dy * dy <= 1:
            return (255, 200 + 30 * (1 - abs(dx)), 60, 255)
        if abs(x - cx) <= 34 and cy <= y <= cy + 8:
            return (200, 140, 30, 255)
        return None

    def pixel(x, y):
        for cx, cy in ((64, 30), (64, 46), (64, 62), (40, 82), (88, 82), (64, 100)):
            colour = coin_at(x, y, cx, cy)
            if colour:
                return colour
        return (0, 0, 0, 0)
    return pixel


def gift():
    def pixel(x, y):
        if 14 <= x <= 114 and 44 <= y <= 118:
            if 56 <= x <= 72:
                return (250, 210, 60, 255)
            return (200, 50, 60, 255)
        if 8 <= x <= 120 and 28 <= y < 44:
            return (250, 210, 60, 255) if 56 <= x <= 72 else (225, 70, 80, 255)
        if math.hypot(x - 50, y - 20) <= 12 or math.hypot(x - 78, y - 20) <= 12:
            return (250, 210, 60, 255)
        return (0, 0, 0, 0)
    return pixel


TILE_FILL = (52, 60, 78, 255)


def tile_plain():
    return rounded(64, 64, 14, TILE_FILL, (80, 90, 112, 255), 2)


def tile_outline():
    return rounded(64, 64, 14, TILE_FILL, (250, 150, 40, 255), 6)


def tile_claimed():
    body = rounded(64, 64, 14, (44, 92, 60, 255), (90, 200, 110, 255), 3)

    def pixel(x, y):
        # A tick in the top-right corner.
        if abs((y - 20) - (x - 46) * -1.2) < 2.2 and 46 <= x <= 56:
            return (255, 255, 255, 255)
        if abs((y - 20) - (x - 46) * 0.9) < 2.2 and 40 <= x <= 46:
            return (255, 255, 255, 255)
        return body(x, y)
    return pixel


def icon_plus():
    def pixel(x, y):
        if (26 <= x <= 38 and 8 <= y <= 56) or (8 <= x <= 56 and 26 <= y <= 38):
            return (255, 255, 255, 255)
        return (0, 0, 0, 0)
    return pixel


def icon_video():
    def pixel(x, y):
        if 4 <= x <= 42 and 14 <= y <= 50:
            return (255, 255, 255, 255)
        if 44 <= x <= 60 and abs(y - 32) <= (x - 44) * 1.1 + 4:
            return (255, 255, 255, 255)
        return (0, 0, 0, 0)
    return pixel


PICTURES = {"grenade.png": (128, grenade), "medkit.png": (128, medkit), "coin_stack.png": (128, coin_stack),
            "gift.png": (128, gift), "tile_plain.png": (64, tile_plain), "tile_outline.png": (64, tile_outline), "tile_claimed.png": (64, tile_claimed),
            "icon_plus.png": (64, icon_plus), "icon_video.png": (64, icon_video)}


def pictures():
    for name, (size, draw) in PICTURES.items():
        png(name, size, size, draw())
        print(f"wrote {os.path.join('assets', 'pictures', name)}")


if __name__ == "__main__":
    pictures()
    rewrite("mainmenu.json", main_menu)
