#!/usr/bin/env python3
"""Writes the talents panel, the weapon shop with its model view and the talents button into the main menu
scene, and the talent pictures under assets/pictures.

Only the objects written here (found by name) are replaced; the rest of the scene is kept. The weapon models
come from weapon_models.py, which the missions' weapon pickups share."""
import json
import math
import pathlib
import struct
import zlib

from make_menu_scene import child, put, rewrite
from make_mission_scene import GREY, ORANGE, button, in_card, layout, picture, stretch, text
from weapon_models import WEAPON_MODELS

ROOT = pathlib.Path(__file__).resolve().parent.parent
PICTURES = ROOT / "assets" / "pictures"
WEAPONS_TABLE = ROOT / "assets" / "data" / "WeaponsData.json"

CREAM = (1, 0.93, 0.8, 1)
GOLD = (1, 0.8, 0.25, 1)
DARK = (0.05, 0.06, 0.09, 1)
GREEN = (0.3, 0.75, 0.35, 1)
TALENTS = "Canvas/TalentsPanel"
SHOP = "Canvas/ItemSelectionPanel"
MENU = "MainMenuController"


def stretched(x0, y0, x1, y1, inset=0):
    """A rectangle spanning fractions of the parent, so it keeps its share of any screen shape."""
    return layout((x0, y0), (-2 * inset, -2 * inset), anchor_max=(x1, y1), pivot=(0.5, 0.5))


def call(target, component, method, arg=None):
    binding = {"target": target, "component": component, "method": method}
    if arg is not None:
        binding["arg"] = arg
    return binding


def bound(name, calls, place, words, color=ORANGE, size=30):
    """A button with several listeners, or one with an argument."""
    b = button(name, calls[0]["method"], place=place, words=words, color=color)
    b["components"][2]["onClick"] = calls
    if words:
        b["children"][0]["components"][1]["fontSize"] = size
    return b


# Below the menus' top bar, whose strip holds the corners' row.
COINS_BOX_PLACE = (-24, 496)


def coins_box(name, top_right_offset, value_path):
    """The player's coin balance: a caption and the number, on the right."""
    return {"name": name, "components": [layout((1, 0), (300, 64), top_right_offset, pivot=(1, 0)),
                                         picture("ui_panel.png", (1, 1, 1, 0.9), 16, catches=False)],
            "children": [text("Caption", 22, layout((0, 0.5), (110, 40), (18, 0), pivot=(0, 0.5)), align=0, bold=True,
                              color=GOLD, words="COINS"),
                         text(value_path, 34, layout((1, 0.5), (170, 48), (-18, 0), pivot=(1, 0.5)), align=2,
                              bold=True, color=CREAM, words="0")]}


# ---- Talents ------------------------------------------------------------------------------------------------

TALENT_DATA = [
    ("HEALTH", "Health bonus", "More hit points at the start of every mission.", [0, 15, 30, 45, 60]),
    ("MORE COINS", "Coin bonus", "More coins for every mission you win.", [0, 15, 30, 45, 60]),
    ("MORE BULLETS", "Ammunition bonus", "More rounds loaded and carried in every weapon.", [0, 15, 30, 45, 60]),
    ("RAPID FIRE", "Fire rate bonus", "Every weapon fires a little faster.", [0, 15, 35, 50, 60]),
    ("RAPID RELOAD", "Reload bonus", "Every weapon reloads a little faster.", [0, 10, 20, 30, 40]),
    ("POWER", "Power bonus", "Adds to your combat value.", [0, 10, 20, 30, 40]),
]
COMBAT_POINTS = [10, 20, 30, 40, 50]
UPGRADE_PRICES = [300, 400, 500, 600, 700, 800, 900, 1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400, 2600, 2800,
                  3000, 3300, 3600, 3900, 4200, 4600, 5000]
TALENT_COLOURS = [(220, 60, 60), (235, 190, 40), (210, 140, 50), (240, 110, 30), (70, 160, 230), (150, 90, 220)]
TILE = (300, 150)


def png_rgba(path, width, height, pixel):
    """A PNG with an alpha channel, so a round badge has no corners."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def talent_pictures():
    """One round badge per talent, with a light mark in its middle."""
    size = 64
    for i, colour in enumerate(TALENT_COLOURS):
        def pixel(x, y, colour=colour, i=i):
            dx, dy = x - size / 2 + 0.5, y - size / 2 + 0.5
            r = math.hypot(dx, dy)
            if r > size / 2 - 1:
                return (0, 0, 0, 0)
            mark = abs(dx) < 5 and abs(dy) < 18 or (i % 2 == 0 and abs(dy) < 5 and abs(dx) < 18)
            edge = r > size / 2 - 6
            base = tuple(int(c * 0.6) for c in colour) if edge else colour
            return (250, 245, 230, 255) if mark else (*base, 255)
        png_rgba(str(PICTURES / f"talent_{i}.png"), size, size, pixel)


def talent_tile(i):
    col, row = i % 3, i // 3
    place = layout((0.5, 0), TILE, ((col - 1) * (TILE[0] + 24), 120 + row * (TILE[1] + 20)), pivot=(0.5, 0))
    return {"name": f"Talent{i}", "components": [place, picture("ui_panel.png", (1, 1, 1, 1), 16, catches=False)],
            "children": [
                {"name": "Icon", "components": [layout((0, 0.5), (72, 72), (16, 0), pivot=(0, 0.5)),
                                                picture(f"talent_{i}.png", catches=False)]},
                text("Name", 24, layout((0, 0), (190, 40), (100, 30), pivot=(0, 0)), align=0, bold=True,
                     color=CREAM, words="LOCKED"),
                text("Level", 22, layout((0, 0), (190, 36), (100, 76), pivot=(0, 0)), align=0, color=GOLD,
                     words="Lvl 0"),
                {"name": "Lock", "components": [stretch(), picture("ui_button.png", (0.05, 0.05, 0.07, 0.55), 16)]},
                {"name": "Highlight", "active": False,
                 "components": [stretch(-8), picture("ui_frame.png", (1, 0.9, 0.3, 1), 16)]},
            ]}


def talent_items():
    items = []
    for i, (name, popup_name, message, values) in enumerate(TALENT_DATA):
        tile = f"{TALENTS}/Tiles/Talent{i}"
        items.append({"itemsUnlockedNames": name, "itemsPopupName": popup_name, "itemsUnlockedMsg": message,
                      "itemsUnlockedText": f"{tile}/Name", "itemsLvlText": f"{tile}/Level",
                      "itemsLvlValue": values, "itemsLvlNumber": 0, "itemsCombatLvl": COMBAT_POINTS,
                      "highlightImages": f"{tile}/Highlight", "itemsLockedImages": f"{tile}/Lock",
                      "itemsUnlockedSprite": f"talent_{i}.png"})
    return items


def step_row(name, caption, top, card):
    """One line of the popup: what it is, now, and after the next upgrade."""
    return {"name": name, "components": [in_card(card, top, (560, 44))], "children": [
        text("Caption", 24, layout((0, 0.5), (200, 40), (0, 0), pivot=(0, 0.5)), align=0, bold=True, color=GOLD,
             words=caption),
        text("Now", 26, layout((0.5, 0.5), (140, 40), (40, 0)), bold=True, words="0"),
        text("Arrow", 26, layout((0.5, 0.5), (40, 40), (130, 0)), bold=True, color=GOLD, words=">"),
        text("Next", 26, layout((0.5, 0.5), (140, 40), (220, 0)), bold=True, words="0"),
    ]}


def talent_popup():
    card = (640, 520)
    popup = f"{TALENTS}/Popup"
    children = [
        {"name": "Backing", "components": [layout(size=(card[0] - 12, card[1] - 12)), picture("", (0.08, 0.09, 0.12, 1), catches=True)]},
        {"name": "Card", "components": [layout(size=card), picture("ui_panel.png", (1, 1, 1, 1), 16, catches=True)]},
        {"name": "Picture", "components": [in_card(card, 24, (345, 345)), picture("talent_0.png")]},
        text("Title", 36, in_card(card, 24, (560, 50)), bold=True, color=CREAM, words="HEALTH"),
        text("Message", 22, in_card(card, 80, (560, 60)), words=""),
        text("Item", 24, in_card(card, 150, (560, 40)), bold=True, color=GOLD, words=""),
        step_row("Level", "LEVEL", 200, card),
        step_row("Bonus", "BONUS %", 250, card),
        step_row("Combat", "COMBAT", 300, card),
        button("CloseButton", "UnlockedPopupDisable", target=TALENTS, component="TalentsManager",
               place=in_card(card, card[1] - 96, (240, 64)), words="OK", color=ORANGE),
    ]
    # The picture sits behind the words, faded, as the badge of the talent won.
    children[2]["components"][1]["color"] = [1, 1, 1, 0.2]
    return {"name": "Popup", "active": False,
            "components": [stretch(), picture("", (0, 0, 0, 0.6), catches=True)], "children": children}


def talents_manager():
    popup = f"{TALENTS}/Popup"
    return {"type": "TalentsManager", "itemsList": talent_items(), "upgradePrices": UPGRADE_PRICES,
            "upgradePriceText": f"{TALENTS}/Upgrade/Price", "mainCombatValue": f"{TALENTS}/Combat/Value",
            "upgradeValue": f"{TALENTS}/Count", "_TextCoinsTotal": f"{TALENTS}/Coins/Value",
            "upgradeBtn": f"{TALENTS}/Upgrade/UpgradeButton", "unlockedPopup": popup,
            "popupTitle": f"{popup}/Title", "popupMsg": f"{popup}/Message", "popupItem": f"{popup}/Item",
            "popupItemCuurentValue": f"{popup}/Bonus/Now", "popupItemNextValue": f"{popup}/Bonus/Next",
            "popupCurrentCombatValue": f"{popup}/Combat/Now", "popupNextCombatValue": f"{popup}/Combat/Next",
            "popupCurrentLvl": f"{popup}/Level/Now", "popupNextLvl": f"{popup}/Level/Next",
            "popupUnlock": f"{popup}/Picture", "audioSource": TALENTS, "audioClip": "click"}


def talents_panel():
    upgrade = {"name": "Upgrade", "components": [layout((0.5, 1), (520, 84), (150, -40), pivot=(0.5, 1))],
               "children": [
                   text("PriceCaption", 22, layout((0, 0), (150, 30), (0, 0), pivot=(0, 0)), align=0, bold=True,
                        color=GOLD, words="PRICE"),
                   text("Price", 38, layout((0, 1), (180, 50), (0, 0), pivot=(0, 1)), align=0, bold=True,
                        color=CREAM, words="300"),
                   button("UpgradeButton", "UpgradeBtnClick", target=TALENTS, component="TalentsManager",
                          place=layout((1, 0.5), (300, 84), (0, 0), pivot=(1, 0.5)), words="UPGRADE", color=GREEN),
               ]}
    combat = {"name": "Combat", "components": [layout((0.5, 0), (400, 44), (0, 470), pivot=(0.5, 0))], "children": [
        text("Caption", 26, layout((0, 0.5), (240, 40), (0, 0), pivot=(0, 0.5)), align=0, bold=True, color=GOLD,
             words="COMBAT VALUE"),
        text("Value", 32, layout((1, 0.5), (150, 44), (0, 0), pivot=(1, 0.5)), align=2, bold=True, color=CREAM,
             words="0")]}
    children = [
        text("Title", 44, layout((0.5, 0), (800, 70), (0, 24), pivot=(0.5, 0)), bold=True, color=CREAM,
             words="TALENTS"),
        coins_box("Coins", COINS_BOX_PLACE, "Value"),
        {"name": "Tiles", "components": [stretch()], "children": [talent_tile(i) for i in range(6)]},
        combat,
        text("Count", 24, layout((0.5, 0), (500, 36), (0, 516), pivot=(0.5, 0)), color=CREAM,
             words="Upgraded  0  times"),
        upgrade,
        button("Back", "ClosePanel", target=TALENTS, component="TalentsManager",
               place=layout((0, 1), (180, 64), (24, -24), pivot=(0, 1)), words="BACK", color=GREY),
        talent_popup(),
    ]
    return {"name": "TalentsPanel", "active": False,
            "components": [stretch(), talents_manager(), {"type": "AudioSource", "playOnAwake": False},
                           picture("", (0.04, 0.05, 0.08, 1), catches=True)],
            "children": children}


# ---- Weapon shop --------------------------------------------------------------------------------------------

# The model view: the part of the screen the shop's camera draws into, left open by the panel around it.
VIEW = (0.3, 0.15, 0.7, 0.68)
STATS = [("Damage", "DAMAGE"), ("Accuracy", "ACCURACY"), ("Aim", "AIM"), ("Scope", "SCOPE"), ("Range", "RANGE")]


def weapon_names():
    return [w["weaponName"] for w in json.loads(WEAPONS_TABLE.read_text())["weaponsList"]]


def shop_tile(i, name, count):
    calls = [call(SHOP, "ItemSelectionManager", "NewGunSelectON", i),
             call(SHOP, "ItemSelectionManager", "SetGunNumbersAccordingToBrak", i + 1)]
    place = layout((0.5, 0), (320, 60), (0, 8 + i * 70), pivot=(0.5, 0))
    tile = bound(f"Tile{i}", calls, place, "", color=GREY)
    tile["children"] = [
        text("Name", 26, layout((0, 0.5), (200, 44), (20, 0), pivot=(0, 0.5)), align=0, bold=True, words=name),
        text("Status", 20, layout((1, 0.5), (110, 40), (-16, 0), pivot=(1, 0.5)), align=2, bold=True, color=GOLD,
             words=""),
        {"name": "Selected", "active": False, "components": [stretch(-6), picture("ui_frame.png", (1, 0.9, 0.3, 1), 16)]},
    ]
    return tile


def stat_row(i, key, caption):
    # As wide as the stats column less a margin each side, so a narrow screen keeps the figures on it.
    place = layout((0, 0), (-40, 64), (0, 12 + i * 76), pivot=(0.5, 0), anchor_max=(1, 0))
    return {"name": key, "components": [place], "children": [
        text("Caption", 20, layout((0, 0), (200, 28), (0, 0), pivot=(0, 0)), align=0, bold=True, color=GOLD,
             words=caption),
        text("Value", 20, layout((1, 0), (120, 28), (0, 0), pivot=(1, 0)), align=2, bold=True, color=CREAM,
             words="0 %"),
        {"name": "Track", "components": [layout((0, 1), (0, 18), (0, -6), pivot=(0.5, 1), anchor_max=(1, 1)),
                                         picture("", (0.15, 0.17, 0.22, 1))]},
        {"name": "Bar", "components": [layout((0, 1), (0, 18), (0, -6), pivot=(0.5, 1), anchor_max=(1, 1)),
                                       {"type": "Image", "picture": "", "color": list(ORANGE), "fillAmount": 0.0,
                                        "catchesPointer": False}]},
    ]}


def frame_pieces():
    """The panel's background around the model view: four pieces, so the view stays open."""
    x0, y0, x1, y1 = VIEW
    look = picture("", DARK, catches=True)
    return [{"name": name, "components": [stretched(*box), dict(look)]} for name, box in
            [("Top", (0, 0, 1, y0)), ("Bottom", (0, y1, 1, 1)), ("Left", (0, y0, x0, y1)), ("Right", (x1, y0, 1, y1))]]


def notice(name, words, close_method=None):
    size = (620, 260)
    children = [
        {"name": "Card", "components": [layout(size=size), picture("ui_panel.png", (1, 1, 1, 1), 16, catches=True)]},
        text("Message", 28, in_card(size, 40, (560, 100)), bold=True, color=CREAM, words=words),
    ]
    if close_method:
        children.append(button("OkButton", close_method, target=SHOP, component="ItemSelectionManager",
                               place=in_card(size, size[1] - 90, (220, 64)), words="OK", color=ORANGE))
    return {"name": name, "active": False, "components": [stretch(), picture("", (0, 0, 0, 0.55), catches=True)],
            "children": children}


def shop_manager(names):
    tiles = [{"itemName": f"{SHOP}/Tiles/Tile{i}/Name", "itemIndex": i + 1, "itemObject": f"ItemView/Guns/{n}"}
             for i, n in enumerate(names)]
    stats = {f"{key[0].lower()}{key[1:]}Bar": f"{SHOP}/Stats/{key}/Bar" for key, _ in STATS}
    stats.update({f"{key[0].lower()}{key[1:]}Text": f"{SHOP}/Stats/{key}/Value" for key, _ in STATS})
    return {"type": "ItemSelectionManager", "weaponsData": "WeaponsData.json", "itemsList": tiles,
            "selectedIndicator": [f"{SHOP}/Tiles/Tile{i}/Selected" for i in range(len(names))],
            "Guns": [f"ItemView/Guns/{n}" for n in names],
            "tileStatus": [f"{SHOP}/Tiles/Tile{i}/Status" for i in range(len(names))],
            "cashTxt": f"{SHOP}/Coins/Value", "itemNameTxt": f"{SHOP}/Weapon/Name",
            "itemPriceTxt": f"{SHOP}/Weapon/Price", "selectBtn": f"{SHOP}/Weapon/SelectButton",
            "purchaseBtn": f"{SHOP}/Weapon/PurchaseButton", "backBtn": f"{SHOP}/Back",
            "SorryPanel": f"{SHOP}/SorryPanel", "sorryText": f"{SHOP}/SorryPanel/Message",
            "itemViewCamera": "ItemView/Camera", "RewardPanel2": f"{SHOP}/RewardPanel",
            "UnlockedSOund": SHOP, "selectedGun": 0, **stats}


def shop_panel():
    names = weapon_names()
    shop = "ItemSelectionManager"
    weapon = {"name": "Weapon", "components": [stretched(0, VIEW[3], 1, 1)], "children": [
        text("Name", 40, layout((0.5, 0), (600, 64), (0, 6), pivot=(0.5, 0)), bold=True, color=CREAM, words=""),
        text("PriceCaption", 22, layout((0.5, 0), (200, 30), (-170, 72), pivot=(0.5, 0)), bold=True, color=GOLD,
             words="PRICE"),
        text("Price", 34, layout((0.5, 0), (200, 44), (-170, 100), pivot=(0.5, 0)), bold=True, color=CREAM,
             words="0"),
        button("PurchaseButton", "OnPurchaseBtnClick", target=SHOP, component=shop,
               place=layout((0.5, 0), (280, 80), (90, 76), pivot=(0.5, 0)), words="PURCHASE", color=GREEN),
        # Bound by the shop itself when it is created: a binding here as well would select twice.
        {"name": "SelectButton", "active": False, "components": [
            layout((0.5, 0), (280, 80), (90, 76), pivot=(0.5, 0)),
            {"type": "Image", "picture": "ui_button.png", "color": list(ORANGE), "border": 16}, {"type": "Button"}],
         "children": [text("Label", 30, stretch(), bold=True, words="SELECT")]},
    ]}
    x0, y0, x1, y1 = VIEW
    arrows = {"name": "Arrows", "components": [stretched(x0, y0, x1, y1)], "children": [
        button("Prev", "OnPrevItemClick", target=SHOP, component=shop,
               place=layout((0, 0.5), (64, 96), (12, 0), pivot=(0, 0.5)), words="<", color=GREY),
        button("Next", "OnNextItemClick", target=SHOP, component=shop,
               place=layout((1, 0.5), (64, 96), (-12, 0), pivot=(1, 0.5)), words=">", color=GREY),
    ]}
    children = [
        *frame_pieces(),
        text("Title", 44, layout((0.5, 0), (800, 70), (0, 24), pivot=(0.5, 0)), bold=True, color=CREAM,
             words="WEAPONS"),
        coins_box("Coins", COINS_BOX_PLACE, "Value"),
        {"name": "Tiles", "components": [stretched(0, y0, x0, y1)],
         "children": [shop_tile(i, n, len(names)) for i, n in enumerate(names)]},
        {"name": "Stats", "components": [stretched(x1, y0, 1, y1)],
         "children": [stat_row(i, key, caption) for i, (key, caption) in enumerate(STATS)]},
        arrows,
        weapon,
        button("Back", "OnBackBtnCLick", target=SHOP, component=shop,
               place=layout((0, 1), (180, 64), (24, -24), pivot=(0, 1)), words="BACK", color=GREY),
        button("WatchVideo", "OnWatchVideoBtnClick2", target=SHOP, component=shop,
               place=layout((1, 1), (280, 64), (-24, -24), pivot=(1, 1)), words="+100 COINS (VIDEO)", color=GREY),
        notice("SorryPanel", "", "CloseSorryPanel"),
        notice("RewardPanel", "You have been awarded 100 coins"),
    ]
    video = next(c for c in children if c["name"] == "WatchVideo")
    video["children"][0]["components"][1]["fontSize"] = 22
    return {"name": "ItemSelectionPanel", "active": False,
            "components": [stretch(), shop_manager(names), {"type": "AudioSource", "playOnAwake": False,
                                                            "clip": "InappSuccess"},
                           picture("", (0, 0, 0, 0), catches=True)],
            "children": children}


def item_view():
    """The shop's camera and the weapons it shows, far from anything else of the menu."""
    x0, y0, x1, y1 = VIEW
    camera = {"name": "Camera", "active": False, "position": [0, 0.1, -1.7], "rotation": [4, 0, 0],
              "components": [{"type": "Camera", "fieldOfView": 40, "clearFlags": 1,
                              "backgroundColor": [0.1, 0.12, 0.16, 1], "viewport": [x0, y0, x1 - x0, y1 - y0]}]}
    light = {"name": "Light", "rotation": [40, 30, 0], "components": [{"type": "Light", "intensity": 1.1}]}
    guns = {"name": "Guns", "children": [
        {"name": name, "active": False, "components": [{"type": "ModelTurntable", "degreesPerSecond": 25}],
         "children": [model]} for name, model in ((n, WEAPON_MODELS[n]()) for n in weapon_names())]}
    return {"name": "ItemView", "position": [0, 0, 0], "children": [camera, light, guns]}


def main_menu(scene):
    objects = scene["objects"]
    controller = next(c for c in child_object(objects, MENU)["components"] if c["type"] == MENU)
    controller["talentsPanel"] = TALENTS
    canvas = child_object(objects, "Canvas")
    put(canvas["children"], shop_panel(), after="LevelSelectionPanel")
    put(canvas["children"], talents_panel(), after="ItemSelectionPanel")
    put(objects, item_view(), after="Canvas")


def child_object(objects, name):
    return next(o for o in objects if o["name"] == name)


if __name__ == "__main__":
    talent_pictures()
    rewrite("mainmenu.json", main_menu)
