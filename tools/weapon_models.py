"""The player's weapons as models built of primitive meshes, the barrel along +x and the grip down, centred
on the origin so a model turns about its middle. Shared by the shop's view and the weapon pickups."""
STEEL = (0.22, 0.23, 0.25)
DARK = (0.1, 0.1, 0.11)
WOOD = (0.45, 0.28, 0.14)
OLIVE = (0.3, 0.33, 0.22)
BLADE = (0.75, 0.77, 0.8)


def part(name, position, size, colour, mesh="box", rotation=None):
    from make_mission_scene import renderer  # here, not above: the mission generator imports this file

    obj = {"name": name, "position": list(position), "components": [renderer(mesh, list(size), color=colour)]}
    if rotation:
        obj["rotation"] = list(rotation)
    return obj


def barrel(name, x, length, radius, colour=DARK, y=0.0):
    """A cylinder lying along x, its middle at (x, y)."""
    return part(name, (x, y, 0), (radius * 2, length, radius * 2), colour, mesh="cylinder", rotation=(0, 0, 90))


def model(*parts, scale=1.0):
    return {"name": "Model", "scale": [scale, scale, scale], "children": list(parts)}


def pistol():
    return model(part("Slide", (0.02, 0.05, 0), (0.2, 0.05, 0.035), STEEL),
                 part("Frame", (0.0, 0.015, 0), (0.17, 0.03, 0.03), DARK),
                 part("Grip", (-0.055, -0.05, 0), (0.045, 0.11, 0.032), DARK, rotation=(0, 0, -12)),
                 barrel("Muzzle", 0.125, 0.03, 0.009), scale=3.0)


def knife():
    return model(part("Blade", (0.07, 0, 0), (0.16, 0.03, 0.006), BLADE),
                 part("Guard", (-0.015, 0, 0), (0.012, 0.06, 0.02), STEEL),
                 part("Handle", (-0.07, 0, 0), (0.1, 0.026, 0.022), DARK), scale=3.0)


def carbine():
    return model(part("Receiver", (0.0, 0.0, 0), (0.32, 0.07, 0.045), OLIVE),
                 barrel("Barrel", 0.28, 0.26, 0.012),
                 part("Magazine", (0.04, -0.08, 0), (0.04, 0.11, 0.03), DARK, rotation=(0, 0, 10)),
                 part("Stock", (-0.25, -0.01, 0), (0.2, 0.06, 0.035), OLIVE),
                 part("Grip", (-0.07, -0.06, 0), (0.035, 0.08, 0.03), DARK, rotation=(0, 0, -15)),
                 part("Sight", (0.02, 0.05, 0), (0.1, 0.025, 0.025), DARK), scale=1.2)


def shotgun():
    return model(barrel("Barrel", 0.18, 0.5, 0.016, STEEL, y=0.02),
                 barrel("Tube", 0.14, 0.4, 0.013, DARK, y=-0.015),
                 part("Receiver", (-0.1, 0.0, 0), (0.16, 0.07, 0.045), DARK),
                 part("Pump", (0.12, -0.02, 0), (0.12, 0.04, 0.05), WOOD),
                 part("Stock", (-0.3, -0.03, 0), (0.26, 0.07, 0.04), WOOD, rotation=(0, 0, 6)), scale=1.4)


def rifle():
    return model(part("Receiver", (0.0, 0.0, 0), (0.36, 0.08, 0.05), DARK),
                 barrel("Barrel", 0.34, 0.34, 0.013),
                 part("Handguard", (0.22, 0.0, 0), (0.16, 0.06, 0.055), OLIVE),
                 part("Magazine", (0.05, -0.1, 0), (0.045, 0.13, 0.03), DARK, rotation=(0, 0, 12)),
                 part("Stock", (-0.28, -0.015, 0), (0.22, 0.07, 0.04), OLIVE),
                 part("Grip", (-0.09, -0.07, 0), (0.035, 0.09, 0.03), DARK, rotation=(0, 0, -15)),
                 barrel("Scope", 0.0, 0.2, 0.02, STEEL, y=0.075), scale=1.1)


WEAPON_MODELS = {"Pistol": pistol, "Knife": knife, "Carbine": carbine, "Shotgun": shotgun, "Rifle": rifle}
