"""What of the shop the mission scenes carry: the owned-weapon rule on the HUD's weapon buttons, and the
weapon gift panel with its boxes and the zone in the level that offers it. Used by make_mission_scene.py."""

HUD = "Canvas/GamePlay/WeaponHud"
GIFT_PANEL = "Canvas/WeaponGiftPanel"
# The weapons the gift boxes hand out, by weapon number, with their labels.
GIFTS = [(4, "SHOTGUN"), (5, "RIFLE")]


def weapon_buttons():
    """The HUD's weapon buttons in the table's order (weapon numbers 1 to 5); the carbine has none."""
    def entry(number):
        if number == 3:
            return {"mainButton": None, "gunNameText": None}
        return {"mainButton": f"{HUD}/Weapon{number}", "gunNameText": f"{HUD}/Weapon{number}/Label"}
    return {"type": "GamePlayWeaponSelection", "weaponsData": "WeaponsData.json",
            "weaponBtns": [entry(n) for n in range(1, 6)]}


def gift_panel(layout, picture, text, button, stretch, orange):
    """Shown while the player stands in the gift zone: one box per gift weapon, taken with a click."""
    boxes = []
    for i, (number, words) in enumerate(GIFTS):
        box = button(f"Gift{number}", "SelectWeapon", target=f"{GIFT_PANEL}/Gift{number}", component="WeaponBoxGift",
                     place=layout((0.5, 0.5), (260, 120), ((i - 0.5) * 300, 20)), words=words, color=orange)
        box["components"][2]["onClick"][0]["arg"] = number
        box["components"].append({"type": "WeaponBoxGift", "playerWeapons": "CameraRig/MainCamera/Weapons"})
        boxes.append(box)
    title = text("Title", 34, layout((0.5, 0.5), (700, 50), (0, -90)), bold=True, words="TAKE A WEAPON")
    return {"name": "WeaponGiftPanel", "active": False, "components": [stretch(), picture("", (0, 0, 0, 0))],
            "children": [title, *boxes]}


def gift_links(stat):
    stat["weaponGiftPanel"] = GIFT_PANEL
    stat["giftBoxes"] = [f"{GIFT_PANEL}/Gift{number}" for number, _ in GIFTS]


def gift_zone(at, renderer):
    return {"name": "WeaponGiftZone", "tag": "WeaponGift", "position": list(at), "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [3, 2, 3]}], "children": [
        {"name": "Crate", "position": [0, 0.3, 0], "components": [renderer("box", [0.8, 0.6, 0.5], color=(0.3, 0.45, 0.2))]}]}
