"""The squad members on offer, shared by the menu's squad panel and the mission's squad templates so the
stat bars show what a member does in a fight. The first member is the free one and must keep its name."""

SQUAD = [
    {"name": "Zovoder", "price": 0, "hitPoints": 100, "damage": 6, "fireRate": 0.12, "inaccuracy": 0.5,
     "colour": (0.24, 0.43, 0.86)},
    {"name": "Kestrel", "price": 1500, "hitPoints": 140, "damage": 8, "fireRate": 0.1, "inaccuracy": 0.35,
     "colour": (0.22, 0.6, 0.36)},
    {"name": "Ironside", "price": 4000, "hitPoints": 190, "damage": 11, "fireRate": 0.085, "inaccuracy": 0.2,
     "colour": (0.55, 0.38, 0.7)},
]

# What a full bar stands for.
MOST_HIT_POINTS = 200
MOST_DAMAGE = 12
SLOWEST_FIRE = 0.2


def bars(member):
    """The four bar fills, 0 … 1: health, damage, fire rate (shorter gaps fill more) and accuracy."""
    return {
        "healthValue": round(member["hitPoints"] / MOST_HIT_POINTS, 3),
        "damageValue": round(member["damage"] / MOST_DAMAGE, 3),
        "fireRateValue": round((SLOWEST_FIRE - member["fireRate"]) / SLOWEST_FIRE, 3),
        "accuracyValue": round(1 - member["inaccuracy"], 3),
    }
