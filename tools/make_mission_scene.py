#!/usr/bin/env python3
"""Writes the mission scenes, one per environment (assets/scenes/gameplay.json for the first, then
mission_<key>.json): each environment's map, spawn points, patrol routes and look, with the same player,
soldier templates, interface and mission manager in all of them. Edit this file and re-run it rather than the
JSON by hand."""
import json
import math
import pathlib

import first_person
import shop_mission_parts
from squad import SQUAD

SCENES = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes"

PLAYER_LAYER = 11
CHARACTER_LAYER = 13
KILL_TARGETS = [5, 6, 7, 8, 9, 10, 11, 12, 13, 15]
REWARDS = [500, 600, 700, 800, 900, 1000, 1200, 1400, 1600, 2000]


def material(texture=None, color=(1, 1, 1), tile=0.0, **extra):
    m = {"color": list(color)}
    if texture:
        m["texture"] = texture
    if tile:
        m["tileSize"] = tile
    m.update(extra)
    return m


def renderer(mesh, size=None, center=None, **mat):
    r = {"type": "MeshRenderer", "mesh": mesh, "material": material(**mat)}
    if size is not None:
        r["size"] = size
    if center is not None:
        r["center"] = center
    return r


def box(name, centre, size, look=None, **extra):
    """A static box collider: ground, wall, building or crate, drawn as a box of its size when it has a look."""
    components = [{"type": "BoxCollider", "size": size}]
    if look is not None:
        components.append(renderer("box", size, **look))
    obj = {"name": name, "position": centre, "components": components}
    obj.update(extra)
    return obj


SAND = {"texture": "sand.png", "tile": 6.0}
CONCRETE = {"texture": "concrete.png", "color": (0.85, 0.82, 0.78), "tile": 4.0}
CRATE = {"texture": "crate.png", "tile": 1.2}
SANDBAGS = {"texture": "sandbags.png", "color": (0.95, 0.9, 0.8), "tile": 1.0}


def facade(color):
    return {"texture": "facade.png", "color": color, "tile": 3.0}


def spawn_points(positions):
    return {
        "name": "SpawnPoints",
        "children": [{
            "name": f"SpawnPoint{i}",
            "position": p,
            # Out of the way of shots and sight rays, which report triggers on the layers they look at.
            "layer": 2,
            # Facing the middle of the map, so whoever appears here looks into the fight, not at the wall.
            "rotation": [0, round(math.degrees(math.atan2(-p[0], -p[2])), 1), 0],
            "components": [
                {"type": "NPCSpawnPoint"},
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [3, 2, 3]},
            ],
        } for i, p in enumerate(positions)],
    }


def patrols(routes):
    """Patrol routes by name; the second is the squad's."""
    return {
        "name": "Patrols",
        "children": [{
            "name": name,
            "components": [{"type": "WaypointGroup", "wayPoints": [f"Level/Patrols/{name}/P{j}" for j in range(len(points))]}],
            "children": [{"name": f"P{j}", "position": p} for j, p in enumerate(points)],
        } for name, points in routes],
    }


def desert_level():
    ground = box("Ground", [0, -0.5, 0], [80, 1, 80], SAND, tag="Sand")
    walls = [
        box("WallNorth", [0, 1.5, 40.5], [82, 3, 1], CONCRETE),
        box("WallSouth", [0, 1.5, -40.5], [82, 3, 1], CONCRETE),
        box("WallEast", [40.5, 1.5, 0], [1, 3, 82], CONCRETE),
        box("WallWest", [-40.5, 1.5, 0], [1, 3, 82], CONCRETE),
    ]
    buildings = [
        box("Barracks", [-18, 3, 16], [14, 6, 8], facade((0.78, 0.84, 0.7))),
        box("Depot", [18, 4, 18], [10, 8, 10], facade((0.95, 0.86, 0.72))),
        box("Tower", [0, 6, 0], [5, 12, 5], CONCRETE),
        box("Hangar", [-16, 3.5, -18], [16, 7, 10], facade((0.72, 0.76, 0.82))),
        box("Office", [17, 2.5, -16], [9, 5, 12], facade((1.0, 0.94, 0.86))),
    ]
    cover = [
        box("CrateA", [-6, 0.6, 8], [1.2, 1.2, 1.2], CRATE),
        box("CrateB", [7, 0.6, -6], [1.2, 1.2, 1.2], CRATE),
        box("CrateC", [-8, 0.6, -7], [1.2, 1.2, 1.2], CRATE),
        box("SandbagsA", [6, 0.5, 9], [4, 1, 0.8], SANDBAGS),
        box("SandbagsB", [-27, 0.5, 0], [0.8, 1, 5], SANDBAGS),
        box("SandbagsC", [28, 0.5, 2], [0.8, 1, 5], SANDBAGS),
    ]
    spawn_positions = [[-30, 0, 30], [30, 0, 30], [30, 0, -30], [-30, 0, -30], [0, 0, 30], [0, 0, -30], [-32, 0, 0],
                       [32, 0, 0]]
    routes = [
        ("RouteNorth", [[-24, 0, 26], [-6, 0, 26], [10, 0, 28], [28, 0, 8], [8, 0, 12], [-10, 0, 10]]),
        ("RouteSquad", [[-8, 0, -4], [8, 0, -3], [9, 0, 8], [-9, 0, 6]]),
        ("RouteSouth", [[-26, 0, -30], [-4, 0, -28], [28, 0, -28], [30, 0, -6], [6, 0, -8], [-26, 0, -6]]),
    ]
    return {
        "name": "Level",
        "children": [ground, *walls, *buildings, *cover, spawn_points(spawn_positions), patrols(routes)],
    }


def desert_scenery():
    """What is only seen: dunes beyond the walls, palms over them, roof clutter and an antenna. No colliders, so
    neither the navigation mesh nor the physics world knows about any of it."""
    dunes = []
    for i in range(12):
        a = math.radians(i * 30 + 10)
        r = 100 + 18 * math.sin(i * 1.7)
        size = [70 + 20 * math.cos(i * 2.3), 14 + 8 * math.sin(i * 1.3), 45]
        dunes.append({"name": f"Dune{i}", "position": [round(r * math.cos(a), 2), -2, round(r * math.sin(a), 2)],
                      "rotation": [0, round(-i * 30 - 10 + 90, 1), 0],
                      "components": [renderer("sphere", size, texture="sand.png", tile=10.0, color=(0.9, 0.84, 0.76))]})
    palms = []
    for i, (x, z) in enumerate([(-46, 30), (-47, 8), (-45, -24), (46, 26), (47, -4), (45, -30), (-20, 46), (14, 47),
                                (30, -46), (-8, -47)]):
        height = 7 + (i % 3)
        palms.append({"name": f"Palm{i}", "position": [x, 0, z], "children": [
            {"name": "Trunk", "position": [0, height / 2, 0],
             "components": [renderer("cylinder", [0.45, height, 0.45], color=(0.45, 0.34, 0.24))]},
            {"name": "Crown", "position": [0, height, 0],
             "components": [renderer("sphere", [4.2, 1.4, 4.2], color=(0.24, 0.45, 0.2))]},
        ]})
    # Flat roofs with a lip, over the walls' picture of windows.
    roofs = [{"name": f"Roof{name}", "position": [c[0], c[1] + h / 2 + 0.15, c[2]],
              "components": [renderer("box", [w + 0.4, 0.3, d + 0.4], texture="concrete.png", color=(0.7, 0.68, 0.66),
                                      tile=4.0)]}
             for name, c, (w, h, d) in [("Barracks", (-18, 3, 16), (14, 6, 8)), ("Depot", (18, 4, 18), (10, 8, 10)),
                                        ("Hangar", (-16, 3.5, -18), (16, 7, 10)),
                                        ("Office", (17, 2.5, -16), (9, 5, 12))]]
    roof = [
        {"name": "CoolerBarracks", "position": [-20, 6.8, 15], "components": [renderer("box", [2, 1, 1.5], color=(0.6, 0.62, 0.64))]},
        {"name": "CoolerDepot", "position": [20, 8.9, 20], "components": [renderer("box", [2.5, 1.2, 2], color=(0.6, 0.62, 0.64))]},
        {"name": "TankOffice", "position": [15, 6.2, -13], "components": [renderer("cylinder", [1.6, 1.8, 1.6], color=(0.3, 0.32, 0.3))]},
        {"name": "Antenna", "position": [0, 15, 0], "components": [renderer("cylinder", [0.15, 6, 0.15], color=(0.25, 0.25, 0.28))]},
        {"name": "Beacon", "position": [0, 18.1, 0], "components": [renderer("sphere", [0.4, 0.4, 0.4], color=(1, 0.2, 0.1), unlit=True)]},
    ]
    # A burnt-out truck with its smoke, and burn marks on the ground.
    wreck = {"name": "Wreck", "position": [22, 0, 31], "rotation": [0, 28, 0], "children": [
        {"name": "Body", "position": [0, 0.9, 0], "components": [renderer("box", [2.2, 1.4, 4.6], color=(0.16, 0.15, 0.14))]},
        {"name": "Cab", "position": [0, 2.0, 1.3], "components": [renderer("box", [2.1, 1.0, 1.6], color=(0.2, 0.18, 0.16))]},
        {"name": "Smoke", "position": [0, 2.6, 0.4], "rotation": [0, 0, 8], "components": [{
            "type": "ParticleEmitter", "rate": 14, "lifetime": 5, "speed": 1.6, "spread": 14, "gravity": -0.15,
            "startSize": 0.9, "endSize": 4.5, "startColor": [0.18, 0.17, 0.16, 0.75], "endColor": [0.5, 0.48, 0.46, 0],
            "texture": "soft_dot.png", "maxParticles": 120}]},
        {"name": "Scorch", "position": [0, 0.02, 0], "components": [
            renderer("plane", [7, 1, 8], texture="scorch.png", transparent=True)]},
    ]}
    marks = [{"name": f"Scorch{i}", "position": [x, 0.02, z], "rotation": [0, a, 0],
              "components": [renderer("plane", [s, 1, s], texture="scorch.png", transparent=True, color=(1, 1, 1, 0.8))]}
             for i, (x, z, a, s) in enumerate([(-4, 14, 20, 2.5), (9, -2, 70, 3.0), (-12, -4, 140, 2.2)])]
    return {"name": "Scenery", "children": [*dunes, *palms, *roofs, *roof, wreck, *marks]}


DESERT_SUN = {"rotation": [42, 24, 0], "color": [1, 0.95, 0.84], "intensity": 1.05}

DESERT_LOOK = {
    "skyTop": [0.22, 0.42, 0.78],
    "skyHorizon": [0.86, 0.82, 0.74],
    "skyGround": [0.6, 0.52, 0.4],
    "ambientSky": [0.48, 0.52, 0.6],
    "ambientGround": [0.4, 0.34, 0.27],
    "fogDensity": 0.005,
}


# Layers a shot can hit: the default layer, props, characters and water; never the player (11).
WATER_LAYER = 18
BULLET_MASK = (1 << 0) | (1 << 1) | (1 << CHARACTER_LAYER) | (1 << WATER_LAYER)


def weapon(name, number, active, **settings):
    """One weapon of the player: its settings are what make it a pistol, a rifle, a shotgun or a knife."""
    base = {"type": "WeaponBehavior", "weaponNumber": number, "haveWeapon": True, "bulletMask": BULLET_MASK,
            "useTracers": True,
            "fireSnd": "gunshot", "reloadSnd": "reload", "reloadLastSnd": "reload",
            "noammoSnd": "click"}
    base.update(settings)
    return {"name": name, "active": active, "components": [base]}


def knife():
    return weapon("Knife", 0, False, meleeSwingDelay=0.25, tpMeleeSwingDelay=0.4, damage=50, force=80, range=2.2,
                  fireRate=0.6, bulletsPerClip=1, doReload=False, ammo=1, maxAmmo=1, nonReloadWeapon=True,
                  semiAuto=True, fireSnd="", meleeSnd="footstep", kickUp=1, kickSide=0.5, kickRoll=6)


def pistol():
    return weapon("Pistol", 1, False, semiAuto=True, fireRate=0.3, damage=25, bulletsPerClip=12, bulletsLeft=12,
                  bulletsToReload=12, ammo=60, maxAmmo=120, reloadTime=1.4, shotSpread=0.006, kickUp=5, kickSide=1.5,
                  PistolSprintAnim=True, offhandMeleeAttack=True)


def rifle():
    return weapon("Rifle", 5, True, fireRate=0.097, damage=10, bulletsPerClip=30, bulletsLeft=30, bulletsToReload=30,
                  ammo=150, maxAmmo=999, reloadTime=1.75, shotSpread=0.012, fireModeSelectable=True,
                  useRecoilIncrease=True, shotsBeforeRecoil=4, useViewClimb=True, offhandMeleeAttack=True)


def shotgun():
    return weapon("Shotgun", 4, False, semiAuto=True, fireRate=0.8, damage=12, projectileCount=8, bulletsPerClip=8,
                  bulletsLeft=8, bulletsToReload=1, reloadTime=0.5, reloadLastTime=1.2, ammo=40, maxAmmo=80,
                  shotSpread=0.06, range=40, force=300, kickUp=9, kickSide=3)


def weapons():
    """The weapon holder under the camera: the three sound sources every weapon plays on, then the weapons,
    the rifle in hand."""
    sources = [{"type": "AudioSource", "playOnAwake": False, "volume": 1.0} for _ in range(3)]
    return {"name": "Weapons", "position": [0.2, -0.22, 0.45], "components": sources,
            "children": [pistol(), rifle(), shotgun(), knife()]}


def player():
    """The player's body: a capsule on a physics body, its feet at the object's origin."""
    return {
        "name": "Player",
        "tag": "Player",
        "layer": PLAYER_LAYER,
        "position": [0, 0, 20],
        "components": [
            {"type": "Rigidbody", "mass": 80, "angularDrag": 0},
            {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.5, "height": 2},
            *player_controls(),
            {"type": "OnScreenControls"},
        ],
    }


def player_controls():
    """What turns the player's input into movement."""
    return [
        {"type": "InputControl", "deadzone": 0.2},
        {"type": "FPSRigidBodyWalker"},
    ]


STEP_SOUNDS = ["footstep"]


def camera_rig():
    """The look and footsteps on a rig of its own (not under the body, whose yaw follows it), with the main
    camera under it that places the rig at the player's eye and casts the aim ray."""
    return {
        "name": "CameraRig",
        "position": [0, 1.89, 20],
        "components": [
            {"type": "SmoothMouseLook", "inputControl": "Player"},
            {"type": "Footsteps", "defaultSteps": STEP_SOUNDS, "dirtSteps": STEP_SOUNDS, "sandSteps": STEP_SOUNDS,
             "stoneSteps": STEP_SOUNDS, "dirtStepVol": 0.6, "dirtLand": "footstep", "stoneLand": "footstep"},
        ],
        "children": [{"name": "MainCamera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.1, "farClipPlane": 400,
             "cullingMask": first_person.MAIN_CAMERA_MASK},
            {"type": "CameraControl", "playerObj": "Player"},
        ], "children": [weapons(), first_person.weapon_camera()]}],
    }


SIDE_COLOURS = {True: ((0.22, 0.42, 0.85), (0.12, 0.22, 0.48)), False: ((0.82, 0.2, 0.16), (0.45, 0.1, 0.08))}
SKIN = (0.86, 0.68, 0.52)


def soldier_look(friend):
    """Placeholder figure: body in the side's colour, a head with a helmet, legs and a rifle."""
    body, dark = SIDE_COLOURS[friend]
    return [
        {"name": "Legs", "position": [0, 0.38, 0], "components": [renderer("box", [0.46, 0.76, 0.28], color=dark)]},
        {"name": "Rifle", "position": [0.22, 1.05, 0.32],
         "components": [renderer("box", [0.07, 0.1, 0.75], color=(0.12, 0.12, 0.12))],
         "children": [{"name": "Flash", "position": [0, 0, 0.42],
                       "components": [renderer("sphere", [0.12, 0.12, 0.18], color=(1, 0.85, 0.4))]}]},
        {"name": "Helmet", "position": [0, 1.71, 0],
         "components": [renderer("sphere", [0.34, 0.2, 0.36], color=dark)]},
    ], body


def soldier_brain(faction, friend, speed):
    """The brain's data: side, speeds, ranges and how it perceives. Eyes level with the player's aim point."""
    return {"type": "AI", "factionNum": faction, "IsFriend": friend, "followOnUse": friend,
            "walkSpeed": speed, "runSpeed": speed * 3, "shootRange": 15, "attackRange": 30, "listenRange": 30,
            "sneakRangeMod": 0.4, "shootAngle": 3, "delayShootTime": 0.35, "shotDuration": 0.5, "eyeHeight": 1.4,
            "pickNextDestDist": 2.5, "footSteps": ["footstep"], "walkStepTime": 0.6, "runStepTime": 0.35}


def soldier_weapon(name, friend):
    """The rifle: short bursts, a spread of half a metre, enemy rounds a little weaker than the squad's."""
    return {"type": "NPCAttack", "inaccuracy": 0.5, "fireRate": 0.12, "burstShots": 3, "randomShots": 2,
            "force": 20, "damage": 4 if not friend else 6, "muzzleFlash": f"@{name}/Rifle/Flash", "firesnd": "gunshot"}


def soldier_damage(name, faction):
    """Hit points, and the death reported with the soldier's faction through its own AiDie."""
    die = {"target": "@" + name, "component": "CharacterDamage", "method": "AiDie", "arg": faction}
    return {"type": "CharacterDamage", "hitPoints": 100, "onDie": [die]}


def soldier(name, faction, friend, speed):
    """A soldier: a body on the navigation mesh with body-part colliders that weapons hit."""
    part = {"layer": CHARACTER_LAYER, "tag": "Flesh"}
    extras, body = soldier_look(friend)
    return {
        "name": name,
        "components": [
            soldier_brain(faction, friend, speed),
            {"type": "NavMeshAgent", "speed": speed, "radius": 0.4, "height": 1.8, "stoppingDistance": 0.5},
            soldier_weapon(name, friend),
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1.0, "volume": 0.8},
            soldier_damage(name, faction),
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 70},
        ],
        "children": [
            dict(part, name="Body", position=[0, 0.8, 0],
                 components=[{"type": "CapsuleCollider", "radius": 0.35, "height": 1.4},
                             renderer("capsule", [0.62, 0.45, 0.5], [0, 0.1, 0], color=body)]),
            dict(part, name="Head", position=[0, 1.65, 0],
                 components=[{"type": "SphereCollider", "radius": 0.15},
                             renderer("sphere", [0.3, 0.3, 0.3], color=SKIN)]),
            *extras,
        ],
    }


def npc_manager():
    """The object every soldier's brain registers with."""
    return {"name": "NPC Manager", "components": [{"type": "NPCRegistry"}]}


# Soldiers' damage and death: body parts that weapons hit, the ragdoll, the dead body, the drops.

# (name, collider, centre, mass, multiplier, look size, renderer mesh)
BODY_PARTS = [
    ("Head", {"type": "SphereCollider", "radius": 0.14}, [0, 1.72, 0], 5, 3.0, [0.28, 0.28, 0.28], "sphere"),
    ("Chest", {"type": "CapsuleCollider", "radius": 0.22, "height": 0.7}, [0, 1.2, 0], 30, 1.0, [0.5, 0.7, 0.36],
     "capsule"),
    ("ArmL", {"type": "CapsuleCollider", "radius": 0.07, "height": 0.6}, [-0.33, 1.2, 0], 4, 0.75,
     [0.14, 0.6, 0.14], "capsule"),
    ("ArmR", {"type": "CapsuleCollider", "radius": 0.07, "height": 0.6}, [0.33, 1.2, 0], 4, 0.75,
     [0.14, 0.6, 0.14], "capsule"),
    ("LegL", {"type": "CapsuleCollider", "radius": 0.09, "height": 0.8}, [-0.12, 0.42, 0], 10, 0.75,
     [0.18, 0.8, 0.18], "capsule"),
    ("LegR", {"type": "CapsuleCollider", "radius": 0.09, "height": 0.8}, [0.12, 0.42, 0], 10, 0.75,
     [0.18, 0.8, 0.18], "capsule"),
]
# A fallen part rests where it lies: it resists rolling on the ground, so the loose limbs come to a stop and
# Bullet puts them to sleep after two seconds below these speeds (metres and radians per second).
PART_ROLLING_FRICTION = 0.1
PART_SLEEP = {"sleepVelocity": 0.8, "sleepAngularVelocity": 1.0}


def part_collider(collider):
    return dict(collider, rollingFriction=PART_ROLLING_FRICTION)


REWARD_ITEMS = [("CoinsReward", "pickupcoins", (1.0, 0.82, 0.2)), ("AmmoReward", "pickupbullets", (0.35, 0.45, 0.25)),
                ("HealthReward", "pickuphealthkit", (0.9, 0.9, 0.9))]


def part_look(name, size, mesh, friend):
    body, dark = SIDE_COLOURS[friend]
    colour = SKIN if name == "Head" else (dark if name.startswith("Leg") else body)
    return renderer(mesh, size, color=colour)


def body_part(owner, friend, part):
    """A live body part: a kinematic body the soldier carries, turned dynamic when it dies as a ragdoll."""
    name, collider, centre, mass, multiplier, size, mesh = part
    damage = {"type": "LocationDamage", "AIComponent": f"@{owner}", "damageMultiplier": multiplier}
    if name == "Head":
        damage["headShot"] = "headshot"
    obj = {"name": name, "layer": CHARACTER_LAYER, "tag": "Flesh", "position": centre,
           "components": [{"type": "Rigidbody", "isKinematic": True, "mass": mass, **PART_SLEEP},
                          part_collider(collider), damage,
                          part_look(name, size, mesh, friend)]}
    if name == "Head":
        obj["children"] = [{"name": "Helmet", "position": [0, 0.06, 0],
                            "components": [renderer("sphere", [0.34, 0.2, 0.36], color=SIDE_COLOURS[friend][1])]}]
    return obj


def dead_body(name, friend):
    """A dead replacement: the same parts by name, as loose bodies that fall where the soldier stood."""
    parts = []
    for part_name, collider, centre, mass, _, size, mesh in BODY_PARTS:
        parts.append({"name": part_name, "position": centre,
                      "components": [{"type": "Rigidbody", "mass": mass, "drag": 0.1, "angularDrag": 0.5, **PART_SLEEP},
                                     part_collider(collider), part_look(part_name, size, mesh, friend)]})
    return {"name": name, "components": [{"type": "RemoveBody", "bodyStayTime": 15}], "children": parts}


def gun_pickup():
    return {"name": "RiflePickup", "tag": "Usable",
            "components": [{"type": "Rigidbody", "mass": 3}, {"type": "BoxCollider", "size": [0.07, 0.1, 0.75]},
                           renderer("box", [0.07, 0.1, 0.75], color=(0.12, 0.12, 0.12))]}


def reward_item(name, tag, colour):
    return {"name": name, "tag": tag,
            "components": [{"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider", "size": [0.3, 0.2, 0.3]},
                           renderer("box", [0.3, 0.2, 0.3], color=colour)]}


def with_damage(soldier_obj, faction, friend, dead_template=None):
    """Gives a soldier its hit points, death report, body parts and what it leaves when it dies: a dead
    replacement when one is named, otherwise its own parts as a ragdoll dropping its gun and a reward."""
    name = soldier_obj["name"]
    comps = [c for c in soldier_obj["components"] if c["type"] not in ("CharacterDamage", "Rigidbody")]
    damage = {"type": "CharacterDamage", "hitPoints": 100, "removeBody": True, "bodyStayTime": 15,
              "onDie": [{"target": f"@{name}", "component": "CharacterDamage", "method": "AiDie", "arg": faction}],
              "gunObj": f"@{name}/Rifle", "gunItem": "@RiflePickup",
              "RewardItems": [f"@{item}" for item, _, _ in REWARD_ITEMS]}
    if dead_template:
        damage["deadReplacement"] = f"@{dead_template}"
    comps.append(damage)
    comps.append({"type": "RemoveBody", "bodyStayTime": 15})
    kept = [c for c in soldier_obj["children"] if c["name"] not in ("Body", "Head", "Legs", "Helmet")]
    soldier_obj["components"] = comps
    soldier_obj["children"] = [body_part(name, friend, part) for part in BODY_PARTS] + kept
    return soldier_obj


def squad_member(index):
    """A squad member as the squad panel offers it: its hit points, rounds and aim, and its colour on chest
    and arms, so the player knows who fights beside them."""
    member = SQUAD[index]
    obj = with_damage(soldier(f"SquadMember{index}", 1, True, 2.0), 1, True, "FriendlySoldierDead")
    for c in obj["components"]:
        if c["type"] == "CharacterDamage":
            c["hitPoints"] = member["hitPoints"]
        elif c["type"] == "NPCAttack":
            c.update(damage=member["damage"], fireRate=member["fireRate"], inaccuracy=member["inaccuracy"])
    for part in obj["children"]:
        if part["name"] in ("Chest", "ArmL", "ArmR"):
            part["components"][-1]["material"]["color"] = list(member["colour"])
    return obj


def damage_templates():
    return [dead_body("FriendlySoldierDead", True), gun_pickup(),
            *[as_pickup(reward_item(*item)) for item in REWARD_ITEMS]]


# What each dropped reward gives when the player touches it, and the sound it plays where it lies.
PICKUP_COMPONENTS = {
    "pickupcoins": {"type": "PickupCoins", "CoinstoAdd": 50, "pickupSound": "InappSuccess"},
    "pickupbullets": {"type": "BulletsAllpickup", "ammoToAdd": 30, "pickupSound": "reload"},
    "pickuphealthkit": {"type": "HealthPickup", "healthToAdd": 25, "pickupSound": "pickup_health"},
}
# The reach of a pickup: a trigger box around the solid one, so the walking capsule's feet enter it when
# the player steps next to the pack, before the body could push the pack away.
PICKUP_REACH = [1.2, 1.2, 1.2]


def as_pickup(reward):
    """A dropped reward made collectable: it keeps its solid box on its body, so it falls and comes to rest on
    the ground, and gains a trigger box the player's trigger handler answers, with the component of its tag."""
    reward["components"] += [{"type": "BoxCollider", "isTrigger": True, "size": PICKUP_REACH},
                             dict(PICKUP_COMPONENTS[reward["tag"]])]
    return reward


def with_weapon_object(rig):
    """The main camera names its weapon holder, where the pickups find the player's weapon inventory."""
    control = next(c for c in rig["children"][0]["components"] if c["type"] == "CameraControl")
    control["weaponObj"] = "CameraRig/MainCamera/Weapons"
    return rig


# The player's vitals and the interface that shows them.

def with_vitals(player_obj):
    player_obj["components"] += [
        {"type": "AudioSource", "spatialBlend": 0},
        {"type": "AudioSource", "spatialBlend": 0},
        {"type": "FPSPlayer", "hitPoints": 200, "maximumHitPoints": 200, "rayMask": 1,
         "painLittle": "pain_little", "painBig": "pain_big", "die": "die", "hitMarker": "hitmarker",
         "newHealthBarFillImage": "Canvas/GamePlay/Vitals/HealthBar",
         "HealthText": "Canvas/GamePlay/Vitals/HealthNumber",
         "HealthText2": "Canvas/GamePlay/Vitals/HealthNumberShadow",
         "HungerText": "Canvas/GamePlay/Vitals/Hunger/Value", "HungerText2": "Canvas/GamePlay/Vitals/Hunger/Shadow",
         "ThirstText": "Canvas/GamePlay/Vitals/Thirst/Value", "ThirstText2": "Canvas/GamePlay/Vitals/Thirst/Shadow",
         "healthUiObj": "Canvas/GamePlay/Vitals", "hungerUiObj": "Canvas/GamePlay/Vitals/Hunger",
         "thirstUiObj": "Canvas/GamePlay/Vitals/Thirst",
         "painFadeComponent": "Canvas/PainFade",
         "crosshairObj": "Canvas/GamePlay/Crosshair", "hitmarkerObj": "Canvas/GamePlay/HitMarker",
         "weaponObj": "CameraRig/MainCamera/Weapons"},
    ]
    return player_obj


def shows(kind, text_obj):
    """A text that shows one of the player's numbers."""
    text_obj["components"].append({"type": kind})
    return text_obj


def vitals_hud(canvas):
    """The health bar and numbers, hunger and thirst, the hit marker and the pain overlay."""
    bottom_centre = (0.5, 1)
    shadow = (0, 0, 0, 0.6)
    vitals = {"name": "Vitals", "components": [layout(bottom_centre, (300, 120), (0, -24))], "children": [
        {"name": "HealthBar", "components": [layout((0, 1), (260, 22), (0, -4)),
                                             {"type": "Image", "fillAmount": 1.0, "picture": "ui_button.png",
                                              "color": [0.85, 0.2, 0.18, 1], "border": 8}]},
        shows("HealthText", text("HealthNumberShadow", 30, layout((0, 1), (120, 44), (2, -32)), align=0, bold=True,
                                 color=shadow)),
        shows("HealthText", text("HealthNumber", 30, layout((0, 1), (120, 44), (0, -34)), align=0, bold=True)),
        text("HealthLabel", 20, layout((0, 1), (120, 44), (72, -34)), align=0, words="Health"),
    ]}
    # Each need's number and its shadow in one object, so hiding the need hides both.
    for i, (need, kind) in enumerate([("Hunger", "HungerText"), ("Thirst", "ThirstText")]):
        vitals["children"].append({"name": need, "components": [layout((0, 1), (200, 30), (0, -82 - 24 * i))],
                                   "children": [
            shows(kind, text("Shadow", 20, layout((0, 0), (200, 30), (2, 2)), align=0, color=shadow)),
            shows(kind, text("Value", 20, layout((0, 0), (200, 30)), align=0)),
        ]})
    gameplay = next(c for c in canvas["children"] if c["name"] == "GamePlay")
    gameplay["children"] += [
        vitals,
        {"name": "HitMarker", "active": False,
         "components": [layout(size=(40, 40)), picture("crosshair.png", (1, 0.3, 0.2, 0.9))]},
    ]
    pain = {"name": "PainFade", "active": False,
            "components": [stretch(), picture("", (0.8, 0, 0, 0.4)), {"type": "PainFade"}]}
    # No screen fade at the mission's start yet: it would hide the first two seconds that screenshots and
    # drawing checks look at.
    canvas["children"].insert(1, pain)
    canvas["children"].insert(2, damage_indicator())
    return canvas


def damage_indicator():
    """Markers at the screen's edge toward whoever hit the player, over the view and under every panel."""
    path = "Canvas/DamageIndicator"
    markers = [{"name": f"Marker{i}", "active": False,
                "components": [layout(size=(160, 160)), picture("damage_direction_0.png")]} for i in range(4)]
    return {"name": "DamageIndicator", "components": [
        stretch(),
        {"type": "DamageIndicator", "view": "CameraRig/MainCamera",
         "markers": [f"{path}/{m['name']}" for m in markers],
         "pictures": [f"damage_direction_{i}.png" for i in range(8)]},
    ], "children": markers}


RESULT_TEXTS = ["TotalCash", "HeadShot", "Timeremain", "totalEnemykilled", "NoofCollectcoinpack", "Coincollected",
                "Coinheadshot", "Cointime", "Coinenemykilled"]
RESULT_LABELS = ["Total coins", "Headshots", "Time left", "Enemies killed", "Coin packs", "Coins collected",
                 "Headshot coins", "Time coins", "Kill coins"]
# The result cards stand right of the screen's middle, the stats card left of it, so neither covers the other.
RESULT_SHIFT = 300
STATS_SHIFT = -350


def layout(anchor=(0.5, 0.5), size=(100, 100), offset=(0, 0), pivot=None, anchor_max=None):
    """Where an interface object sits in its parent, in reference pixels of a 1280×720 screen."""
    return {"type": "RectLayout", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot or anchor), "size": list(size), "offset": list(offset)}


def stretch(inset=0):
    return layout((0, 0), (-2 * inset, -2 * inset), anchor_max=(1, 1), pivot=(0.5, 0.5))


def row(i, count):
    """The i-th of `count` equal rows of the parent."""
    return layout((0, i / count), (0, 0), anchor_max=(1, (i + 1) / count), pivot=(0.5, 0.5))


def picture(name, color=(1, 1, 1, 1), border=0, catches=False):
    image = {"type": "Image", "picture": name, "color": list(color), "catchesPointer": catches}
    if border:
        image["border"] = border
    return image


def card(color=(1, 1, 1, 1)):
    return picture("ui_panel.png", color, 16, catches=True)



def text(name, size=28, place=None, align=1, bold=False, color=None, words=None, **extra):
    t = {"type": "Text", "fontSize": size}
    if words:
        t["text"] = words
    if align != 1:
        t["alignment"] = align
    if bold:
        t["bold"] = True
    if color:
        t["color"] = list(color)
    obj = {"name": name, "components": [place or layout(size=(400, size * 1.6)), t]}
    obj.update(extra)
    return obj


def label(caption, size=26):
    return text("Label", size, stretch(), bold=True, words=caption)


ORANGE = (0.96, 0.55, 0.14, 1)
GREY = (0.45, 0.5, 0.56, 1)


def button(name, method, target="Outcome", component="GameStat", place=None, words="", color=ORANGE):
    return {
        "name": name,
        "components": [
            place or layout(size=(260, 64)),
            {"type": "Image", "picture": "ui_button.png", "color": list(color), "border": 16},
            {"type": "Button", "onClick": [{"target": target, "component": component, "method": method}]},
        ],
        "children": [label(words)] if words else [],
    }


def panel(name, children, active=False, place=None, visuals=()):
    obj = {"name": name, "active": active, "children": children}
    obj["components"] = [place or stretch(), *visuals]
    return obj


def in_card(card_size, top, size, x=0):
    """A place inside a centred card of `card_size`, `top` reference pixels below its top edge."""
    return layout((0.5, 0.5), size, (x, -card_size[1] / 2 + top), pivot=(0.5, 0))


FREE_CURSOR = {"type": "FreeCursor"}


def dialog(name, size, children):
    """A centred card over a dimmed screen that keeps presses off the game behind it and lets go of the
    mouse while it is up. The card is a child of its own so the panel's children keep their paths."""
    card_object = {"name": "Card", "components": [layout(size=size), card()]}
    return panel(name, [card_object, *children],
                 visuals=[picture("", (0, 0, 0, 0.45), catches=True), dict(FREE_CURSOR)])


def counting_up(dialog_obj, labels):
    """The dialog's coin amounts count up into place when it is shown."""
    dialog_obj["components"].append({"type": "CoinAnimate", "texts": labels})
    return dialog_obj


def shifted(dialog_obj, dx):
    """Moves a dialog's card and everything on it sideways."""
    for child in dialog_obj["children"]:
        child["components"][0]["offset"][0] += dx
    return dialog_obj


STAR_SIZE = 72
STAR_GAP = 84


def star_place(card_size, i, top):
    return in_card(card_size, top, (STAR_SIZE, STAR_SIZE), x=(i - 2) * STAR_GAP)


def rate_us_panel():
    """The star rating over a won level. Its first child is the card, its second the thanks the rating
    shows before the dialog closes; the stars to tap are a child of their own (the rating hides them once
    one is tapped), drawn over the card's gold ones."""
    size = (620, 420)
    root = "Canvas/RateUsPanel"
    rating = {"type": "RateUsPanelNew", "email": "feedback@example.com", "subject": "Fireline feedback",
              "body": "What would make the game better?",
              "thankYouPanel": f"{root}/ThankYou", "yesBTN": f"{root}/Card/RateButton",
              "noBTN": f"{root}/Card/NotNowButton",
              "hollowStars": [f"{root}/Stars/Star{i}" for i in range(5)],
              "fillStars": [f"{root}/Card/Gold{i}" for i in range(5)]}
    later = {"target": f"{root}/Stars", "component": "RateUsPanelNew", "method": "Later"}
    face = {"name": "Card", "components": [layout(size=size), card()], "children": [
        text("Title", 40, in_card(size, 24, (560, 56)), bold=True, words="RATE US"),
        text("Message", 24, in_card(size, 88, (540, 64)), words="Enjoying the fight? Tap the stars to rate it."),
        *[{"name": f"Slot{i}", "components": [star_place(size, i, 168), picture("star_hollow.png")]}
          for i in range(5)],
        *[{"name": f"Gold{i}", "components": [star_place(size, i, 168), picture("star_fill.png")]}
          for i in range(5)],
        dict(button("RateButton", "SendEmail_Or_Open_PlayStore", target=f"{root}/Stars", component="RateUsPanelNew",
                    place=in_card(size, size[1] - 100, (240, 64), x=-130), words="RATE"), active=False),
        dict(button("NotNowButton", "Later", target=f"{root}/Stars", component="RateUsPanelNew",
                    place=in_card(size, size[1] - 100, (240, 64), x=130), words="NOT NOW", color=GREY),
             active=False),
    ]}
    thanks = {"name": "ThankYou", "active": False, "components": [layout(size=size), card()], "children": [
        text("Title", 36, in_card(size, 40, (560, 56)), bold=True, words="THANK YOU!"),
        text("Message", 24, in_card(size, 120, (540, 96)), words="Tell us what would make the game better for you."),
        button("FeedbackButton", "SendEmail", target=f"{root}/Stars", component="RateUsPanelNew",
               place=in_card(size, size[1] - 100, (240, 64), x=-130), words="FEEDBACK"),
        button("CloseButton", "Later", target=f"{root}/Stars", component="RateUsPanelNew",
               place=in_card(size, size[1] - 100, (240, 64), x=130), words="CLOSE", color=GREY),
    ]}
    stars = {"name": "Stars", "components": [layout(size=size), rating], "children": [
        {"name": f"Star{i}", "components": [
            star_place(size, i, 168), picture("", (0, 0, 0, 0), catches=True),
            {"type": "Button", "onClick": [{"target": f"{root}/Stars", "component": "RateUsPanelNew",
                                            "method": "Check_Star_Count", "arg": i}]}]}
        for i in range(5)
    ] + [button("LaterButton", "Later", target=f"{root}/Stars", component="RateUsPanelNew",
                place=in_card(size, size[1] - 100, (240, 64)), words="LATER", color=GREY)]}
    return panel("RateUsPanel", [face, thanks, stars],
                 visuals=[picture("", (0, 0, 0, 0.7), catches=True), {"type": "BackCloses", "onBack": [later]},
                          dict(FREE_CURSOR)])


def stats_panel(size):
    """The result figures with their labels, on a card of their own that takes no presses off the panels
    beside it."""
    rows = []
    for i, (t, words) in enumerate(zip(RESULT_TEXTS, RESULT_LABELS)):
        top = 24 + i * 42
        rows.append(text(f"{t}Label", 24, in_card(size, top, (440, 40), STATS_SHIFT), align=0, words=words,
                         color=(0.85, 0.88, 0.92, 1)))
        rows.append(text(t, 24, in_card(size, top, (440, 40), STATS_SHIFT), align=2, bold=True))
    card_object = {"name": "Card", "components": [layout(size=size, offset=(STATS_SHIFT, 0)),
                                                  picture("ui_panel.png", (1, 1, 1, 1), 16)]}
    return panel("StatsPanel", [card_object, *rows])


def endless_panel(size):
    """The endless run's result: this run's kills and flags beside the bests."""
    rows = [("Kills this run", "CurrentKills"), ("Best kills before this run", "PreviousKills"),
            ("Flags this run", "CurrentFlags"), ("Best flags before this run", "PreviousFlags")]
    children = [text("Title", 40, in_card(size, 24, (560, 64)), bold=True, words="RUN OVER")]
    for i, (words, name) in enumerate(rows):
        top = 100 + i * 44
        children.append(text(f"{name}Label", 26, in_card(size, top, (420, 40)), align=0, words=words))
        children.append(text(name, 26, in_card(size, top, (420, 40)), align=2, bold=True))
    children += [button("RestartButton", "Restart", words="RETRY",
                        place=in_card(size, size[1] - 100, (240, 64), -130)),
                 button("HomeButton", "Home", words="HOME", color=GREY,
                        place=in_card(size, size[1] - 100, (240, 64), 130))]
    obj = dialog("EndlessFailPanel", size, children)
    obj["components"].append({"type": "FailPanelInfinitMode",
                              "previousEnemyKillsText": "Canvas/EndlessFailPanel/PreviousKills",
                              "currentEnemyKillsText": "Canvas/EndlessFailPanel/CurrentKills",
                              "previousFlagsCapturedText": "Canvas/EndlessFailPanel/PreviousFlags",
                              "currentFlagsCapturedText": "Canvas/EndlessFailPanel/CurrentFlags"})
    return obj


def hud():
    top_right = (1, 0)
    gameplay = panel("GamePlay", [
        text("Clock", 30, layout((0.5, 0), (200, 52), (0, 16)), bold=True),
        text("RemainingLabel", 20, layout(top_right, (160, 40), (-112, 4)), align=2, words="Enemies left"),
        text("Remaining", 26, layout(top_right, (300, 40), (-112, 34)), align=2),
        text("Objective", 22, layout((0, 0), (560, 36), (24, 232)), align=0, color=(1, 0.92, 0.7, 1)),
        {"name": "CompanionPortrait", "components": [layout((0, 1), (96, 96), (24, -24)), {"type": "Image"}]},
        text("CompanionLabel", 20, layout((0, 1), (220, 30), (132, -52)), align=0, words="Squad mate"),
        {"name": "CompanionHealth", "components": [
            layout((0, 1), (220, 20), (132, -28)),
            {"type": "Image", "fillAmount": 1.0, "picture": "ui_button.png", "color": [0.3, 0.85, 0.35, 1], "border": 8}],
         "children": [{"name": "Frame", "components": [stretch(), picture("ui_frame.png", (1, 1, 1, 0.8), 8)]}]},
        panel("ScorePanel", [
            text("MyKillsLabel", 20, layout((0, 0.5), (150, 44)), align=0, words="Your side",
                 color=(0.45, 0.65, 1, 1)),
            text("MyKills", 30, layout((0, 0.5), (80, 44), (150, 0)), bold=True, words=" 0",
                 color=(0.45, 0.65, 1, 1)),
            text("TheirKills", 30, layout((1, 0.5), (80, 44), (-150, 0)), bold=True, words=" 0",
                 color=(1, 0.45, 0.4, 1)),
            text("TheirKillsLabel", 20, layout((1, 0.5), (150, 44)), align=2, words="Enemy side",
                 color=(1, 0.45, 0.4, 1)),
        ], place=layout((0.5, 0), (460, 44), (0, 72))),
        panel("KillsPanel", [], place=layout(top_right, (300, 120), (-24, 80))),
        panel("TimerIcon", [], place=layout((0.5, 0), (40, 40), (-130, 22))),
        panel("TalentsBar", [text(t, 20, row(i, 5), align=2) for i, t in
                             enumerate(["Health", "MoreCoins", "MoreBullets", "RapidReload", "RapidFire"])],
              place=layout((1, 1), (240, 150), (-24, -24))),
        text("Collected", 24, layout((0.5, 0.5), (500, 40), (0, 120)), active=False),
        button("PauseButton", "PauseFun", place=layout(top_right, (72, 72), (-24, 20)), color=GREY),
        {"name": "Crosshair", "components": [layout(size=(32, 32)), picture("crosshair.png", (1, 1, 1, 0.85))]},
    ], active=True)
    gameplay["children"][-2]["children"] = [
        {"name": "Icon", "components": [stretch(14), picture("icon_pause.png")]}]
    complete = (640, 420)
    fail = (640, 260)
    stats = (500, 420)
    pause = (480, 400)
    versus = (640, 420)

    def title(card_size, words, beside_switches=False):
        if beside_switches:
            return text("Title", 34, in_card(card_size, 24, (400, 64), -100), bold=True, words=words)
        return text("Title", 40, in_card(card_size, 24, (560, 64)), bold=True, words=words)

    def pair(card_size, left, right):
        left["components"][0] = in_card(card_size, card_size[1] - 100, (240, 64), -130)
        right["components"][0] = in_card(card_size, card_size[1] - 100, (240, 64), 130)
        return [left, right]

    def stack(card_size, buttons):
        for i, b in enumerate(buttons):
            b["components"][0] = in_card(card_size, 110 + i * 84, (320, 64))
        return buttons

    return {
        "name": "Canvas",
        "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720], "fitInside": True}],
        "children": [
            gameplay,
            panel("MiniMap", [{"name": "PlayerMarker",
                               "components": [layout(size=(14, 14)), picture("ui_button.png", ORANGE, 7)]}],
                  active=True, place=layout((0, 0), (200, 200), (24, 24)),
                  visuals=[picture("ui_panel.png", (0.8, 0.9, 0.8, 0.9), 16)]),
            panel("VictoryDance", [panel(f"Dancer{i}", []) for i in range(3)]),
            counting_up(shifted(dialog("CompletePanel", complete, [
                title(complete, "MISSION COMPLETE", True),
                text("RewardLabel", 26, in_card(complete, 110, (440, 48)), align=0, words="Level reward, coins"),
                text("Reward", 32, in_card(complete, 110, (440, 48)), align=2, bold=True, color=(1, 0.85, 0.3, 1)),
                text("KillRewardLabel", 26, in_card(complete, 166, (440, 40)), align=0, words="Enemies defeated"),
                text("KillReward", 26, in_card(complete, 166, (440, 40)), align=2, bold=True),
                panel("MoreCoins", [text("MoreCoinsText", 24, stretch())], place=in_card(complete, 214, (560, 40))),
                *pair(complete, button("NextButton", "Next", words="NEXT"),
                      button("HomeButton", "Home", words="HOME", color=GREY)),
            ]), RESULT_SHIFT), ["Canvas/CompletePanel/Reward"]),
            shifted(dialog("FailPanel", fail, [
                title(fail, "MISSION FAILED", True),
                *pair(fail, button("RestartButton", "Restart", words="RETRY"),
                      button("HomeButton", "Home", words="HOME", color=GREY)),
            ]), RESULT_SHIFT),
            stats_panel(stats),
            endless_panel((560, 420)),
            dialog("PausePanel", pause, [title(pause, "PAUSED"), *stack(pause, [
                button("ResumeButton", "ResumeFun", words="RESUME"),
                button("RestartButton", "Restart", words="RESTART", color=GREY),
                button("HomeButton", "Home", words="HOME", color=GREY),
            ])]),
            dialog("VersusPanel", versus, [
                text("Result", 40, in_card(versus, 30, (560, 64)), bold=True),
                text("PlayerScoreLabel", 28, in_card(versus, 120, (480, 48)), align=0, words="Your side's kills",
                     color=(0.45, 0.65, 1, 1)),
                text("PlayerScore", 32, in_card(versus, 120, (480, 48)), align=2, bold=True,
                     color=(0.45, 0.65, 1, 1)),
                text("OpponentScoreLabel", 28, in_card(versus, 176, (480, 48)), align=0, words="Enemy side's kills",
                     color=(1, 0.45, 0.4, 1)),
                text("OpponentScore", 32, in_card(versus, 176, (480, 48)), align=2, bold=True,
                     color=(1, 0.45, 0.4, 1)),
                button("ContinueButton", "NextButtonClicked", words="CONTINUE",
                       place=in_card(versus, versus[1] - 100, (420, 64))),
            ]),
            rate_us_panel(),
            panel("LoadingScreen", [
                {"name": "Background", "components": [stretch(), {"type": "Image", "color": [0.05, 0.06, 0.08, 1]}]},
                text("Label", 36, layout((0.5, 0.5), (600, 60)), bold=True, words="LOADING..."),
            ]),
            versus_intro(),
        ],
    }


SWITCH_ON = "switch_on.png"
SWITCH_OFF = "switch_off.png"


def pause_settings(canvas):
    """The pause panel's settings: sound, music, aim assist and auto-fire switches and the look sensitivity,
    on the right of its card, the mission buttons on the left. They act on the running mission at once."""
    pause = next(c for c in canvas["children"] if c["name"] == "PausePanel")
    size = (900, 470)
    path = "Canvas/PausePanel"
    by_name = {c["name"]: c for c in pause["children"]}
    by_name["Card"]["components"][0] = layout(size=size)
    by_name["Title"]["components"][0] = in_card(size, 24, (560, 64))
    for i, name in enumerate(["ResumeButton", "RestartButton", "HomeButton"]):
        by_name[name]["components"][0] = in_card(size, 120 + i * 90, (300, 64), -215)

    def switch(name, method, words, top):
        row = button(name, method, target=path, component="PausePanell", place=in_card(size, top, (400, 60), 200),
                     color=GREY)
        row["children"] = [
            {"name": "Icon", "components": [layout((0, 0.5), (44, 44), (12, 0)), picture(SWITCH_ON)]},
            text("Label", 24, layout((0, 0.5), (220, 40), (70, 0)), align=0, bold=True, words=words),
            text("State", 24, layout((1, 0.5), (100, 40), (-16, 0)), align=2, bold=True, words="ON"),
        ]
        return row

    rows = [("SoundButton", "OnSoundBtnClick", "SOUND"), ("MusicButton", "OnMusicBtnClick", "MUSIC"),
            ("TargetButton", "OnTargetBtnClick", "AIM ASSIST"), ("AutoFireButton", "OnAutoFireBtnClick", "AUTO FIRE")]
    pause["children"] += [switch(n, m, w, 100 + i * 70) for i, (n, m, w) in enumerate(rows)]
    pause["children"] += [
        text("SensitivityLabel", 22, in_card(size, 384, (400, 32), 200), words="LOOK SENSITIVITY"),
        {"name": "Sensitivity", "components": [
            in_card(size, 418, (380, 36), 200),
            {"type": "Slider", "value": 0.2,
             "onValueChanged": [{"target": path, "component": "PausePanell", "method": "OnSensitivityChange"}]}]},
    ]
    pause["components"].append({
        "type": "PausePanell",
        "resumeBtn": f"{path}/ResumeButton",
        "SoundBtn": f"{path}/SoundButton/Icon", "SoundTxt": f"{path}/SoundButton/State",
        "MusicBtn": f"{path}/MusicButton/Icon", "MusicTxt": f"{path}/MusicButton/State",
        "TargetBtn": f"{path}/TargetButton/Icon", "TargetTxt": f"{path}/TargetButton/State",
        "AutoFireBtn": f"{path}/AutoFireButton/Icon", "AutoFireTxt": f"{path}/AutoFireButton/State",
        "SmoothMouseSlider": f"{path}/Sensitivity",
        "On": SWITCH_ON, "Off": SWITCH_OFF,
        "smoothMouseLook": "CameraRig",
        "player": "Player",
        "loadingPanel": "Canvas/LoadingScreen",
    })
    return canvas


def gameplay_panel_switches(canvas):
    """The sound and music switches of the complete and fail panels, top right of their cards. Their mission
    buttons stay with the outcome controller."""
    sizes = {"CompletePanel": (640, 420), "FailPanel": (640, 260)}
    for name, size in sizes.items():
        panel = next(c for c in canvas["children"] if c["name"] == name)
        path = f"Canvas/{name}"

        def switch(button_name, method, caption, x):
            return {
                "name": button_name,
                "components": [
                    in_card(size, 10, (72, 80), x + RESULT_SHIFT),  # the cards stand shifted right
                    {"type": "Image", "picture": "", "color": [0, 0, 0, 0], "catchesPointer": True},
                    {"type": "Button", "onClick": [{"target": path, "component": "GamePlayPanel", "method": method}]},
                ],
                "children": [
                    {"name": "Icon", "components": [layout((0.5, 0), (56, 56), (0, 0), pivot=(0.5, 0)),
                                                    picture(SWITCH_ON)]},
                    text("Caption", 14, layout((0.5, 1), (72, 22), (0, 0), pivot=(0.5, 1)), bold=True, words=caption)],
            }

        right = size[0] / 2 - 52
        panel["children"] += [switch("SoundButton", "OnSoundBtnClick", "SOUND", right - 84),
                              switch("MusicButton", "OnMusicBtnClick", "MUSIC", right)]
        panel["components"].append({"type": "GamePlayPanel", "SoundBtn": f"{path}/SoundButton/Icon",
                                    "MusicBtn": f"{path}/MusicButton/Icon", "On": SWITCH_ON, "Off": SWITCH_OFF})
    return canvas


def outcome():
    stat = {
        "type": "GameStat",
        "GamePlayUI": "Canvas/GamePlay",
        "miniMapCanvas": "Canvas/MiniMap",
        "victoryDancePanel": "Canvas/VictoryDance",
        "CompletePanel": "Canvas/CompletePanel",
        "StatsPanel": "Canvas/StatsPanel",
        "FailPanel": "Canvas/FailPanel",
        "FailPanelInifiniteMode": "Canvas/EndlessFailPanel",
        "PausePanel": "Canvas/PausePanel",
        "VictoryPanel": "Canvas/VersusPanel",
        "VictoryDefeatText": "Canvas/VersusPanel/Result",
        "playerScore": "Canvas/VersusPanel/PlayerScore",
        "oponentScore": "Canvas/VersusPanel/OpponentScore",
        "myKills": "Canvas/GamePlay/ScorePanel/MyKills",
        "oponentKills": "Canvas/GamePlay/ScorePanel/TheirKills",
        "scorePanel": "Canvas/GamePlay/ScorePanel",
        "killsPanel": "Canvas/GamePlay/KillsPanel",
        "timerIcon": "Canvas/GamePlay/TimerIcon",
        "talentsBar": "Canvas/GamePlay/TalentsBar",
        "health": "Canvas/GamePlay/TalentsBar/Health",
        "moreCoins": "Canvas/GamePlay/TalentsBar/MoreCoins",
        "moreBullets": "Canvas/GamePlay/TalentsBar/MoreBullets",
        "rapidReload": "Canvas/GamePlay/TalentsBar/RapidReload",
        "rapidFire": "Canvas/GamePlay/TalentsBar/RapidFire",
        "CollectedText": "Canvas/GamePlay/Collected",
        "RewardOfLevels": REWARDS,
        "RewardText": "Canvas/CompletePanel/Reward",
        "KillReward": "Canvas/CompletePanel/KillReward",
        "RateUsPanel": "Canvas/RateUsPanel",
        "moreCoinsImage": "Canvas/CompletePanel/MoreCoins",
        "moreCoinsText": "Canvas/CompletePanel/MoreCoins/MoreCoinsText",
        "LoadingPanel": "Canvas/VersusLoading",
        "loadingScreen": "Canvas/LoadingScreen",
        "objectiveText": "Canvas/GamePlay/Objective",
        "objectiveMsg": ["Kill the enemy soldiers", "First side to 30 kills wins"],
        "fpsPlayer": "Player",
    }
    return {"name": "Outcome", "components": [stat]}


def manager(env):
    results = {t: f"Canvas/StatsPanel/{t}" for t in RESULT_TEXTS}
    wave = {
        "type": "MyNPCWaveManager",
        "environment": "Level",
        "fps_Player": "Player",
        "playerCameraSmoothMouseLook": "CameraRig",
        "env_Enem_Player_SP_Array": [{
            "level_Name": env["name"],
            "total_Levels": len(KILL_TARGETS),
            "enemies_PerLevel_AtStart": 3,
            "enemies_ToBe_Killed_PerLevel": KILL_TARGETS,
            "spawnPoints_Parent": "Level/SpawnPoints",
            "enemyPatrolPointsParent": "Level/Patrols",
        }],
        "typesOfNPC": ["@FriendlySoldier", "@EnemySoldier"],
        "teamMembers": [f"@SquadMember{i}" for i in range(len(SQUAD))],
        "teamMemberSprites": [f"squad_{i}.png" for i in range(len(SQUAD))],
        "companionImage": "Canvas/GamePlay/CompanionPortrait",
        "companionImageObject": "Canvas/GamePlay/CompanionPortrait",
        "companionHealthBar": "Canvas/GamePlay/CompanionHealth",
        "danceCompanion": [f"Canvas/VictoryDance/Dancer{i}" for i in range(3)],
        "pause": "Canvas/PausePanel",
        "gameplayTimeText": "Canvas/GamePlay/Clock",
        "time_BTW_NPC_Spawn": 2.0,
        "min": 8,
        "sec": 40,
        # The clock runs from the start until the objectives panel starts it instead.
        "useTime": True,
    }
    wave.update(results)
    counter = {"type": "EnemyCounter", "LevelEnemies": KILL_TARGETS, "RemainingText": "Canvas/GamePlay/Remaining",
               "RemainingLabel": "Canvas/GamePlay/RemainingLabel"}
    return {"name": "MissionManager", "components": [wave, counter]}


# Carrying and changing weapons, the mission's objectives and the weapon HUD.

def hands():
    return {"name": "Hands", "active": False, "components": [{"type": "WeaponBehavior", "unarmed": True,
                                                               "haveWeapon": True, "bulletMask": BULLET_MASK}]}


def carbine():
    """The level's pickup weapon, also sold in the shop: not carried until bought or walked over."""
    return weapon("Carbine", 3, False, haveWeapon=False, fireRate=0.12, damage=14, bulletsPerClip=20, bulletsLeft=20,
                  bulletsToReload=20, ammo=60, maxAmmo=200, shotSpread=0.008)


def grenade():
    return weapon("Grenade", 6, False, cycleSelect=False, addsToTotalWeaps=False, fireOnRelease=True, doReload=False, bulletsPerClip=1,
                  bulletsLeft=1, ammo=0, maxAmmo=9, pullTime=0.3, releaseTime=0.3, fireRate=1.0, fireSnd="",
                  pullSnd="click", **first_person.GRENADE_THROW)


WEAPON_ORDER = ["Hands", "Pistol", "Knife", "Carbine", "Shotgun", "Rifle", "Grenade"]


def with_inventory(rig, player_obj):
    """The weapon holder's inventory: the weapons in number order, the pistol kept as the backup, the grenade
    slot; the player's trigger handler for pickups, flags, terminals and the destination."""
    camera = rig["children"][0]
    holder = camera["children"][0]
    by_name = {w["name"]: w for w in holder["children"]}
    by_name.update({"Hands": hands(), "Carbine": carbine(), "Grenade": grenade()})
    holder["children"] = [by_name[n] for n in WEAPON_ORDER]
    for w in holder["children"]:
        w["active"] = False
    first_person.with_view_models(holder, renderer)
    holder["components"].append(first_person.weapon_effects())
    holder["components"].append({
        "type": "PlayerWeapons", "weaponOrder": [f"CameraRig/MainCamera/Weapons/{n}" for n in WEAPON_ORDER],
        "grenadeOrder": ["CameraRig/MainCamera/Weapons/Grenade"], "backupWeapon": 1, "maxWeapons": 10,
        "changesnd": "click"})
    # The shop's weapons are carried only once bought; its table lists them in weapon-number order from 1.
    holder["components"].append({"type": "OwnedWeapons", "weaponsData": "WeaponsData.json",
                                 "playerWeapons": "CameraRig/MainCamera/Weapons"})
    player_obj["components"].append({
        "type": "CustomCharacterController", "fpSPlayer": "Player", "playerWeapons": "CameraRig/MainCamera/Weapons",
        "medicKitText": "Canvas/GamePlay/WeaponHud/Medkits",
        "objectiveTexts": ["Kill the enemy soldiers and take the flag"]})
    return rig, player_obj


def flag_point(name, at):
    """A flag the player takes by standing at it while the gauge fills."""
    return {"name": name, "tag": "Flag", "position": at, "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [4, 2, 4]}], "children": [
        {"name": "Pole", "position": [0, 1.5, 0], "components": [renderer("cylinder", [0.08, 3, 0.08],
                                                                          color=(0.8, 0.8, 0.8))]},
        {"name": "Cloth", "position": [0.35, 2.6, 0], "components": [renderer("box", [0.7, 0.45, 0.03],
                                                                            color=(0.9, 0.15, 0.1))]},
        {"name": "Circle", "position": [0, 0.03, 0], "components": [
            renderer("plane", [4, 1, 4], color=(1, 0.8, 0.2, 0.35), transparent=True, unlit=True)]}]}


def weapon_pickup(name, number, at):
    """A weapon lying in the level: walked over, it is the player's."""
    return {"name": name, "tag": "Usable", "position": at, "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1, 1.2]},
        {"type": "WeaponPickup", "weaponNumber": number, "pickupSound": "pickup_health"},
        renderer("box", [0.1, 0.12, 0.8], color=(0.2, 0.22, 0.2))]}


def objectives(level_obj):
    level_obj["children"] += [flag_point("FlagPoint", [12, 0, 6]), weapon_pickup("CarbinePickup", 3, [-4, 0.3, 16]),
                              shop_mission_parts.gift_zone([-9, 0, 16], renderer)]
    return level_obj


def hud_button(name, method, arg, place, words, component="CustomCharacterController", target="Player"):
    b = button(name, method, target=target, component=component, place=place, words=words, color=GREY)
    b["components"][2]["onClick"][0]["arg"] = arg
    return b


def weapon_hud(canvas):
    """The weapon in hand with its ammunition, buttons for the carried weapons, the grenades left and the flag
    capture gauge."""
    gameplay = next(c for c in canvas["children"] if c["name"] == "GamePlay")
    buttons = [hud_button(f"Weapon{n}", "SwitchUnlockedWeapons", n, layout((0, 0.5), (124, 48), (24 + i * 132, 20)),
                          label_text) for i, (n, label_text) in
               enumerate([(5, "RIFLE"), (4, "SHOTGUN"), (1, "PISTOL"), (2, "KNIFE")])]
    for b in buttons:
        b["children"][0]["components"][1]["fontSize"] = 20
    hud_obj = {"name": "WeaponHud", "components": [stretch()], "children": [
        text("Ammo", 30, layout((0, 0.5), (420, 48), (24, -36)), align=0, bold=True),
        *buttons,
        text("GrenadesLabel", 22, layout((0, 0.5), (140, 36), (24, 76)), align=0, words="Grenades"),
        text("Grenades", 24, layout((0, 0.5), (100, 36), (164, 76)), align=0, bold=True, words="0"),
        text("MedkitsLabel", 22, layout((0, 0.5), (140, 36), (24, 112)), align=0, words="Medkits"),
        text("Medkits", 24, layout((0, 0.5), (100, 36), (164, 112)), align=0, bold=True, words="0"),
    ]}
    hud_obj["children"][0]["components"].append({"type": "AmmoText"})
    hud_obj["components"].append(shop_mission_parts.weapon_buttons())
    gauge = {"name": "FlagGauge", "active": False, "components": [
        layout((0.5, 0.5), (300, 24), (0, 80)),
        {"type": "Image", "fillAmount": 0.0, "picture": "ui_button.png", "color": [1, 0, 0, 1], "border": 8,
         "catchesPointer": False}]}
    gameplay["children"] += [hud_obj, gauge]
    canvas["children"].append(shop_mission_parts.gift_panel(layout, picture, text, button, stretch, ORANGE))
    return canvas


def with_objective_links(outcome_obj, manager_obj, flags=()):
    stat = outcome_obj["components"][0]
    stat["flagImage"] = "Canvas/GamePlay/FlagGauge"
    stat["flagFillImageSpeed"] = 0.25
    stat["playerWeapons"] = "CameraRig/MainCamera/Weapons"
    shop_mission_parts.gift_links(stat)
    counter = next(c for c in manager_obj["components"] if c["type"] == "EnemyCounter")
    counter.update({"pdrPickup_Weapon": "CameraRig/MainCamera/Weapons/Carbine",
                    "gernadeWeaaponBehaviour": "CameraRig/MainCamera/Weapons/Grenade",
                    "gernadeLeftText": "Canvas/GamePlay/WeaponHud/Grenades",
                    "levelFlags": list(flags)})
    return outcome_obj, manager_obj


def scene(env):
    outcome_obj, manager_obj = with_objective_links(outcome(), manager(env), env.get("flags", ()))
    rig, body = with_inventory(with_weapon_object(camera_rig()), with_vitals(player()))
    return {
        "name": "GamePlay",
        "settings": {"navigation": {"maxAgents": 32, "agentRadius": 0.4, "agentHeight": 1.8, "agentMaxClimb": 0.4,
                                    "agentMaxSlope": 45},
                     "render": env["look"]},
        "objects": [env.get("objectives", lambda x: x)(level(env)), scenery(env), sun(env), body, rig,
                    first_person.effects_root(), first_person.object_pool(),
                    weapon_hud(gameplay_panel_switches(pause_settings(vitals_hud(hud())))), manager_obj,
                    outcome_obj, npc_manager()],
        "templates": [
            with_damage(soldier("FriendlySoldier", 1, True, 1.5), 1, True, "FriendlySoldierDead"),
            with_damage(soldier("EnemySoldier", 2, False, 1.5), 2, False),
            *[squad_member(i) for i in range(len(SQUAD))],
            *damage_templates(),
            *first_person.pool_templates(renderer),
        ],
    }


# The environments: each map's ground, walls, buildings, cover, spawn points, patrol routes, scenery and look.
# Spawn points sit on open ground near the edges; the second route is the squad's, near the middle.

SNOW = {"texture": "snow.png", "tile": 6.0}
ROCK = {"texture": "rock.png", "tile": 5.0}
ASPHALT = {"texture": "concrete.png", "color": (0.55, 0.56, 0.58), "tile": 6.0}
ICE_WALL = {"texture": "concrete.png", "color": (0.9, 0.93, 0.97), "tile": 4.0}


def enclosure(size_x, size_z, height, look, prefix="Wall"):
    """Four boundary walls around a ground of size_x × size_z."""
    hx, hz = size_x / 2 + 0.5, size_z / 2 + 0.5
    return [
        box(f"{prefix}North", [0, height / 2, hz], [size_x + 2, height, 1], look),
        box(f"{prefix}South", [0, height / 2, -hz], [size_x + 2, height, 1], look),
        box(f"{prefix}East", [hx, height / 2, 0], [1, height, size_z + 2], look),
        box(f"{prefix}West", [-hx, height / 2, 0], [1, height, size_z + 2], look),
    ]


def blocks(prefix, entries, look):
    """Boxes standing on the ground: (name, x, z, width, height, depth)."""
    return [box(f"{prefix}{name}", [x, h / 2, z], [w, h, d], look) for name, x, z, w, h, d in entries]


def pine(name, x, z, height, snowy=False):
    needles = (0.85, 0.9, 0.92) if snowy else (0.16, 0.32, 0.2)
    return {"name": name, "position": [x, 0, z], "children": [
        {"name": "Trunk", "position": [0, height * 0.3, 0],
         "components": [renderer("cylinder", [0.5, height * 0.6, 0.5], color=(0.36, 0.26, 0.18))]},
        *[{"name": f"Crown{k}", "position": [0, height * (0.45 + 0.2 * k), 0],
           "components": [renderer("sphere", [3.2 - k, 2.2, 3.2 - k], color=needles)]} for k in range(3)],
    ]}


def ring(prefix, count, radius, size, mesh="sphere", y=-2, **look):
    """Distant shapes around the map: dunes, peaks, drifts."""
    out = []
    for i in range(count):
        a = math.radians(i * 360 / count + 10)
        r = radius + 14 * math.sin(i * 1.7)
        dims = [size[0] + 18 * math.cos(i * 2.3), size[1] + 0.4 * size[1] * math.sin(i * 1.3), size[2]]
        out.append({"name": f"{prefix}{i}", "position": [round(r * math.cos(a), 2), y, round(r * math.sin(a), 2)],
                    "rotation": [0, round(-i * 360 / count - 10 + 90, 1), 0],
                    "components": [renderer(mesh, [round(v, 2) for v in dims], **look)]})
    return out


# Mountain Pass: a long valley between cliffs, a checkpoint across the road, boulders and log piles for cover.

def mountain_level():
    ground = box("Ground", [0, -0.5, 0], [56, 1, 96], {"texture": "rock.png", "color": (0.78, 0.74, 0.66), "tile": 6.0}, tag="Stone")
    cliffs = enclosure(56, 96, 14, ROCK, "Cliff")
    ledges = blocks("Ledge", [("A", -24, 20, 8, 6, 14), ("B", 24, -8, 8, 7, 18), ("C", -23, -30, 10, 5, 12),
                              ("D", 23, 34, 10, 8, 12)], ROCK)
    buildings = blocks("", [("Checkpoint", 0, 0, 10, 4, 6), ("Bunker", -10, 32, 8, 3, 6), ("Cabin", 12, -30, 8, 5, 7)],
                       facade((0.74, 0.68, 0.6)))
    cover = blocks("", [("BoulderA", -8, 12, 3, 2, 2.5), ("BoulderB", 9, 14, 2.5, 1.8, 3), ("BoulderC", -6, -14, 3, 2.2, 3),
                        ("BoulderD", 7, -18, 2.4, 1.6, 2.4)], ROCK)
    cover += blocks("", [("LogsA", 0, 10, 5, 1, 1.2), ("LogsB", 0, -10, 5, 1, 1.2)],
                    {"texture": "crate.png", "color": (0.7, 0.52, 0.36), "tile": 1.5})
    cover += blocks("", [("BarrierA", -4, 4, 0.8, 1, 3), ("BarrierB", 4, -4, 0.8, 1, 3)], SANDBAGS)
    spawn_positions = [[-16, 0, 44], [16, 0, 44], [0, 0, 42], [-16, 0, -44], [16, 0, -44], [0, 0, -42], [-14, 0, 4],
                       [15, 0, 8]]
    routes = [
        ("RouteNorth", [[-14, 0, 40], [10, 0, 38], [14, 0, 20], [-4, 0, 18], [-14, 0, 26]]),
        ("RouteSquad", [[-6, 0, 6], [6, 0, 6], [6, 0, -6], [-6, 0, -6]]),
        ("RouteSouth", [[-14, 0, -40], [10, 0, -38], [14, 0, -14], [-14, 0, -20]]),
    ]
    return {"name": "Level", "children": [ground, *cliffs, *ledges, *buildings, *cover, spawn_points(spawn_positions),
                                          patrols(routes)]}


def mountain_scenery():
    peaks = ring("Peak", 10, 120, (70, 70, 50), color=(0.55, 0.56, 0.6), texture="rock.png", tile=12.0)
    caps = [{"name": f"Snowcap{i}", "position": [p["position"][0], p["position"][1] + p["components"][0]["size"][1] * 0.42,
                                                 p["position"][2]],
             "components": [renderer("sphere", [round(p["components"][0]["size"][0] * 0.45, 2), 14,
                                                round(p["components"][0]["size"][2] * 0.45, 2)], color=(0.95, 0.96, 0.98))]}
            for i, p in enumerate(peaks)]
    pines = [pine(f"Pine{i}", x, z, 9 + i % 4) for i, (x, z) in enumerate(
        [(-33, 40), (-34, 10), (-32, -20), (-35, -42), (33, 30), (34, 0), (32, -36), (-20, 52), (18, 53), (0, -53)])]
    roofs = [{"name": f"Roof{name}", "position": [x, h + 0.2, z],
              "components": [renderer("box", [w + 0.6, 0.4, d + 0.6], color=(0.35, 0.22, 0.16))]}
             for name, x, z, w, h, d in [("Checkpoint", 0, 0, 10, 4, 6), ("Cabin", 12, -30, 8, 5, 7)]]
    boom = {"name": "Boom", "position": [8, 1.2, 0], "components": [renderer("box", [6, 0.2, 0.2], color=(0.9, 0.2, 0.15))]}
    return {"name": "Scenery", "children": [*peaks, *caps, *pines, *roofs, boom]}


# Harbour District: a quay between warehouses and the water, stacked containers for cover, cranes over them.

CONTAINER_COLOURS = [(0.72, 0.2, 0.16), (0.16, 0.36, 0.62), (0.2, 0.5, 0.3), (0.8, 0.55, 0.15), (0.5, 0.5, 0.52)]


def harbour_level():
    ground = box("Ground", [0, -0.5, 0], [80, 1, 80], ASPHALT, tag="Stone")
    walls = enclosure(80, 80, 2.5, CONCRETE)
    warehouses = blocks("", [("WarehouseA", -20, -22, 18, 9, 12), ("WarehouseB", 18, -24, 14, 8, 14),
                             ("Office", 26, 8, 8, 6, 10)], facade((0.7, 0.76, 0.84)))
    containers = []
    for i, (x, z, stacked) in enumerate([(-24, 6, True), (-16, 14, False), (-6, 22, True), (6, 4, False), (10, 20, True),
                                         (-8, -4, False), (16, -6, False), (-30, 24, False)]):
        look = {"texture": "crate.png", "color": CONTAINER_COLOURS[i % len(CONTAINER_COLOURS)], "tile": 2.6}
        height = 5.2 if stacked else 2.6
        containers.append(box(f"Container{i}", [x, height / 2, z], [6, height, 2.5], look))
    bollards = blocks("Bollard", [(str(k), -30 + 15 * k, 33, 0.6, 0.8, 0.6) for k in range(5)],
                      {"color": (0.2, 0.2, 0.22)})
    spawn_positions = [[-34, 0, 30], [34, 0, 30], [34, 0, -4], [-34, 0, -6], [0, 0, 32], [0, 0, -34], [-34, 0, -34],
                       [34, 0, -34]]
    routes = [
        ("RouteQuay", [[-30, 0, 30], [-10, 0, 30], [12, 0, 30], [30, 0, 28], [20, 0, 12], [-20, 0, 18]]),
        ("RouteSquad", [[-2, 0, 10], [12, 0, 10], [10, 0, -2], [-2, 0, -2]]),
        ("RouteYard", [[-30, 0, -6], [-4, 0, -12], [0, 0, -32], [30, 0, -34], [30, 0, -6], [4, 0, 0]]),
    ]
    return {"name": "Level", "children": [ground, *walls, *warehouses, *containers, *bollards,
                                          spawn_points(spawn_positions), patrols(routes)]}


def harbour_scenery():
    water = {"name": "Water", "layer": WATER_LAYER, "position": [0, -0.4, 120],
             "components": [renderer("plane", [400, 1, 160], color=(0.16, 0.3, 0.4))]}
    inland = [{"name": f"Block{i}", "position": [x, h / 2, -60 - (i % 3) * 12],
               "components": [renderer("box", [18, h, 14], texture="facade.png", color=(0.66, 0.68, 0.72), tile=3.0)]}
              for i, (x, h) in enumerate([(-70, 22), (-45, 30), (-20, 18), (5, 26), (30, 34), (55, 20), (80, 28)])]
    cranes = []
    for i, x in enumerate([-22, 14]):
        cranes.append({"name": f"Crane{i}", "position": [x, 0, 44], "children": [
            {"name": "LegA", "position": [-3, 9, 0], "components": [renderer("box", [0.8, 18, 0.8], color=(0.9, 0.6, 0.1))]},
            {"name": "LegB", "position": [3, 9, 0], "components": [renderer("box", [0.8, 18, 0.8], color=(0.9, 0.6, 0.1))]},
            {"name": "Boom", "position": [0, 18.5, -6], "components": [renderer("box", [1.2, 1.2, 30], color=(0.9, 0.6, 0.1))]},
        ]})
    ships = [{"name": f"Ship{i}", "position": [x, 2, z], "children": [
        {"name": "Hull", "components": [renderer("box", [40, 6, 10], color=(0.2, 0.22, 0.26))]},
        {"name": "Bridge", "position": [14, 6, 0], "components": [renderer("box", [8, 6, 8], color=(0.9, 0.9, 0.88))]}]}
        for i, (x, z) in enumerate([(-40, 70), (50, 95)])]
    return {"name": "Scenery", "children": [water, *inland, *cranes, *ships]}


# Frozen Base: a fenced camp in the snow, huts and fuel tanks, snow drifts for cover, a radar dome.

def frozen_level():
    ground = box("Ground", [0, -0.5, 0], [76, 1, 76], SNOW, tag="Dirt")
    fence = enclosure(76, 76, 3, ICE_WALL, "Fence")
    huts = blocks("", [("HutA", -20, 18, 10, 4, 7), ("HutB", -20, -4, 10, 4, 7), ("Mess", 18, 16, 12, 5, 8),
                       ("Garage", 18, -20, 14, 6, 10), ("Radar", -18, -24, 7, 4, 7)], facade((0.82, 0.88, 0.95)))
    tanks = blocks("", [("TankA", 4, 26, 3, 4, 3), ("TankB", 9, 26, 3, 4, 3)], {"color": (0.55, 0.6, 0.55)})
    drifts = blocks("", [("DriftA", -6, 8, 4, 1.2, 1.5), ("DriftB", 7, 4, 1.5, 1.2, 4), ("DriftC", -4, -10, 4, 1.2, 1.5),
                         ("DriftD", 6, -8, 3, 1.1, 1.5)], SNOW)
    crates = blocks("", [("CrateA", -8, 26, 1.2, 1.2, 1.2), ("CrateB", 2, -26, 1.2, 1.2, 1.2)], CRATE)
    spawn_positions = [[-30, 0, 30], [30, 0, 30], [30, 0, 0], [-32, 0, 6], [0, 0, 32], [0, 0, -32], [-30, 0, -32],
                       [30, 0, -32]]
    routes = [
        ("RouteNorth", [[-28, 0, 28], [-4, 0, 20], [26, 0, 28], [28, 0, 6], [4, 0, 14], [-28, 0, 8]]),
        ("RouteSquad", [[-6, 0, 2], [6, 0, -2], [4, 0, 10], [-8, 0, 12]]),
        ("RouteSouth", [[-28, 0, -30], [-2, 0, -30], [28, 0, -30], [6, 0, -12], [-30, 0, -12]]),
    ]
    return {"name": "Level", "children": [ground, *fence, *huts, *tanks, *drifts, *crates, spawn_points(spawn_positions),
                                          patrols(routes)]}


def frozen_scenery():
    drifts = ring("Drift", 12, 95, (70, 16, 45), color=(0.92, 0.95, 1.0), texture="snow.png", tile=10.0)
    pines = [pine(f"Pine{i}", x, z, 7 + i % 3, snowy=True) for i, (x, z) in enumerate(
        [(-44, 30), (-45, 2), (-43, -26), (44, 24), (45, -6), (43, -34), (-18, 45), (16, 46), (30, -45), (-8, -45)])]
    dome = {"name": "RadarDome", "position": [-18, 5.5, -24],
            "components": [renderer("sphere", [6, 5, 6], color=(0.95, 0.95, 0.97))]}
    mast = {"name": "Mast", "position": [18, 10, 16], "components": [renderer("cylinder", [0.2, 10, 0.2], color=(0.3, 0.3, 0.32))]}
    lamp = {"name": "Lamp", "position": [18, 15.2, 16], "components": [renderer("sphere", [0.4, 0.4, 0.4], color=(1, 0.3, 0.1), unlit=True)]}
    roofs = [{"name": f"Snow{name}", "position": [x, h + 0.2, z],
              "components": [renderer("box", [w + 0.4, 0.4, d + 0.4], texture="snow.png", tile=4.0)]}
             for name, x, z, w, h, d in [("HutA", -20, 18, 10, 4, 7), ("HutB", -20, -4, 10, 4, 7), ("Mess", 18, 16, 12, 5, 8),
                                         ("Garage", 18, -20, 14, 6, 10)]]
    return {"name": "Scenery", "children": [*drifts, *pines, dome, mast, lamp, *roofs]}


ENVIRONMENTS = [
    {"key": "desert", "name": "Desert Outpost", "file": "gameplay.json", "level": desert_level,
     "scenery": desert_scenery, "sun": DESERT_SUN, "look": DESERT_LOOK, "objectives": objectives,
     "flags": ["Level/FlagPoint"]},
    {"key": "mountain", "name": "Mountain Pass", "file": "mission_mountain.json", "level": mountain_level,
     "scenery": mountain_scenery, "sun": {"rotation": [30, -40, 0], "color": [0.96, 0.97, 1.0], "intensity": 1.0},
     "look": {"skyTop": [0.16, 0.34, 0.7], "skyHorizon": [0.72, 0.8, 0.9], "skyGround": [0.4, 0.4, 0.38],
              "ambientSky": [0.45, 0.5, 0.6], "ambientGround": [0.3, 0.3, 0.28], "fogDensity": 0.006}},
    {"key": "harbour", "name": "Harbour District", "file": "mission_harbour.json", "level": harbour_level,
     "scenery": harbour_scenery, "sun": {"rotation": [55, 150, 0], "color": [0.86, 0.88, 0.92], "intensity": 0.8},
     "look": {"skyTop": [0.42, 0.46, 0.52], "skyHorizon": [0.66, 0.68, 0.7], "skyGround": [0.3, 0.32, 0.34],
              "ambientSky": [0.5, 0.52, 0.56], "ambientGround": [0.3, 0.31, 0.33], "fogDensity": 0.012}},
    {"key": "frozen", "name": "Frozen Base", "file": "mission_frozen.json", "level": frozen_level,
     "scenery": frozen_scenery, "sun": {"rotation": [18, 60, 0], "color": [0.92, 0.95, 1.0], "intensity": 0.9},
     "look": {"skyTop": [0.5, 0.62, 0.8], "skyHorizon": [0.88, 0.9, 0.94], "skyGround": [0.8, 0.82, 0.86],
              "ambientSky": [0.6, 0.66, 0.75], "ambientGround": [0.55, 0.58, 0.62], "fogDensity": 0.018}},
]


def level(env):
    return env["level"]()


def scenery(env):
    return env["scenery"]()


def sun(env):
    light = env["sun"]
    return {"name": "Sun", "rotation": light["rotation"],
            "components": [{"type": "Light", "color": light["color"], "intensity": light["intensity"]}]}



def versus_intro():
    """The versus intro: shown when a match starts and gone after four seconds of real time."""
    return panel("VersusLoading", [
        {"name": "Background", "components": [stretch(), picture("", (0.05, 0.06, 0.08, 0.85))]},
        text("Title", 48, layout((0.5, 0.5), (700, 80)), bold=True, words="VERSUS"),
        text("Subtitle", 28, layout((0.5, 0.5), (700, 50), (0, -70)), words="First side to 30 kills wins"),
    ], visuals=[{"type": "versusScreenScript"}, dict(FREE_CURSOR)])


def bare_button(name, words, place):
    """A button whose listeners its controller attaches when created."""
    obj = button(name, "", place=place, words=words)
    obj["components"][2]["onClick"] = []
    return obj


def ui_controller_scene():
    """A small scene for the interface controller of the single-list levels: its panels, buttons, texts
    and fader, and a main camera for the view switch."""
    ui = {"type": "UIController", "playerControlsObj": "Canvas/PlayerControls", "gamePlayUIObj": "Canvas/GamePlay",
          "pauseBtn": "Canvas/GamePlay/PauseButton", "changeViewBtn": "Canvas/GamePlay/ChangeViewButton",
          "headshotTxt": "Canvas/GamePlay/Headshot", "TimePanel": "Canvas/GamePlay/TimePanel",
          "timeTxt": "Canvas/GamePlay/TimePanel/Time", "EnemyCountObj": "Canvas/GamePlay/EnemyCount",
          "enemyCountTxt": "Canvas/GamePlay/EnemyCount/Count", "LevelCompletePanel": "Canvas/LevelCompletePanel",
          "LevelFailedPanel": "Canvas/LevelFailedPanel", "PausePanel": "Canvas/PausePanel",
          "ObjectivePanel": "Canvas/ObjectivePanel", "ObjectivesTxt": "Canvas/ObjectivePanel/Objective",
          "OkBtn": "Canvas/ObjectivePanel/OkButton", "LoadingPanel": "Canvas/LoadingPanel",
          "FaderImg": "Canvas/Fader"}
    size = (640, 360)
    gameplay = panel("GamePlay", [
        bare_button("PauseButton", "II", layout((1, 1), (80, 80), (-20, -20))),
        bare_button("ChangeViewButton", "VIEW", layout((1, 1), (120, 64), (-120, -20))),
        text("Headshot", 40, layout((0.5, 0.7), (500, 64)), bold=True, words="HEADSHOT", active=False),
        panel("TimePanel", [text("Time", 30, stretch(), words="00:00")], active=True,
              place=layout((0.5, 1), (200, 50), (0, -20))),
        panel("EnemyCount", [text("Count", 30, stretch(), words="0")], active=True,
              place=layout((0, 1), (200, 50), (20, -20))),
    ], active=True)
    objective = dialog("ObjectivePanel", size, [
        text("Objective", 30, in_card(size, 40, (560, 160))),
        bare_button("OkButton", "OK", in_card(size, size[1] - 100, (240, 64))),
    ])
    canvas = {"name": "Canvas", "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720], "fitInside": True}],
              "children": [
        panel("PlayerControls", [], active=True), gameplay,
        dialog("LevelCompletePanel", size, [text("Title", 40, in_card(size, 40, (560, 64)), words="COMPLETE")]),
        dialog("LevelFailedPanel", size, [text("Title", 40, in_card(size, 40, (560, 64)), words="FAILED")]),
        dialog("PausePanel", size, [text("Title", 40, in_card(size, 40, (560, 64)), words="PAUSED")]),
        objective,
        panel("LoadingPanel", [text("Label", 36, layout((0.5, 0.5), (600, 60)), words="LOADING...")], active=True),
        {"name": "Fader", "active": False, "components": [stretch(), picture("", (0, 0, 0, 0), catches=True)]},
    ]}
    camera = {"name": "MainCamera", "tag": "MainCamera", "position": [0, 2, -6],
              "components": [{"type": "Camera"}, {"type": "CameraControl"}]}
    return {"name": "UIControllerTest", "objects": [camera, canvas, {"name": "Interface", "components": [ui]}]}


# The training ground: the single-list levels, numbered from 1 and opened one after another from the
# menu's training list. Each level object carries its level controller, start marker, enemies and what it
# shows: a simple level (kill them all), a destination level (kill them all, then reach the destination)
# and a wave level (survive the wave manager's waves).

SINGLE_LIST_FILE = "objective.json"
LEVELS_ROOT = "Levels"
ENEMY_FACTION = 2


def destination(name, at):
    """The final destination: hidden until the level shows it, reached by walking into it."""
    return {"name": name, "tag": "FinalDestination", "active": False, "position": at, "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [4, 2, 4]},
        renderer("cylinder", [4, 0.05, 4], color=(0.2, 0.8, 1.0, 0.5), transparent=True, unlit=True)]}


def rewritten_refs(node, old, new):
    """The soldier built as a template refers to itself as "@name"; placed in the scene it is a path."""
    if isinstance(node, dict):
        return {k: rewritten_refs(v, old, new) for k, v in node.items()}
    if isinstance(node, list):
        return [rewritten_refs(v, old, new) for v in node]
    if isinstance(node, str) and (node == old or node.startswith(old + "/")):
        return new + node[len(old):]
    return node


def placed_enemy(level_name, index, at):
    """An enemy standing in a level: its death is counted by the level, as well as by its own report."""
    name = f"Enemy{index}"
    path = f"{LEVELS_ROOT}/{level_name}/Enemies/{name}"
    obj = with_damage(soldier(name, ENEMY_FACTION, False, 1.5), ENEMY_FACTION, False)
    obj = rewritten_refs(obj, "@" + name, path)
    obj["position"] = at
    obj["rotation"] = [0, round(math.degrees(math.atan2(-at[0], -at[2])), 1), 0]
    for c in obj["components"]:
        if c["type"] == "CharacterDamage":
            c["onDie"].append({"target": f"{LEVELS_ROOT}/{level_name}", "component": "LevelController",
                               "method": "UpdateEnemyCount"})
        elif c["type"] == "NPCAttack":
            c["damage"] = TRAINING_DAMAGE
    return obj


# The training ground's soldiers hit softer than the missions' (4 a round).
TRAINING_DAMAGE = 2


def training_soldier():
    obj = with_damage(soldier("EnemySoldier", ENEMY_FACTION, False, 1.5), ENEMY_FACTION, False)
    next(c for c in obj["components"] if c["type"] == "NPCAttack")["damage"] = TRAINING_DAMAGE
    return obj


def start_marker(at, yaw):
    return {"name": "Start", "position": at, "rotation": [0, yaw, 0]}


def level_object(name, level_type, objective, enemies_at, reward, seconds, start, extra=(), **links):
    path = f"{LEVELS_ROOT}/{name}"
    enemies = [placed_enemy(name, i, at) for i, at in enumerate(enemies_at)]
    controller = {"type": "LevelController", "levelType": level_type, "InitialPlayerPos": f"{path}/Start",
                  "LevelObjectiveString": objective,
                  "enemies": [f"{path}/Enemies/{e['name']}" for e in enemies],
                  "levelCompletionReward": reward, "timeForTHisLevel": seconds}
    controller.update({k: f"{path}/{v}" for k, v in links.items()})
    return {"name": name, "active": False, "components": [controller],
            "children": [start_marker(*start), {"name": "Enemies", "children": enemies}, *extra]}


def wave_spawner(name, at, level_path):
    return {"name": name, "position": at, "layer": 2,
            "components": [{"type": "NPCSpawner", "pauseSpawning": True, "unlimitedSpawning": False,
                            "WaveManager": f"{level_path}/Waves"}]}


# Per wave: soldiers from each spawner, how many of them at once, seconds between two.
WAVES = [([1, 1], [1, 1], [4.0, 4.0]), ([1, 1], [1, 1], [3.0, 3.0]), ([2, 2], [1, 1], [3.0, 3.0])]
SPAWNER_POSITIONS = [[-30, 0, 30], [30, 0, 30]]
WAVE_HUD = "Canvas/GamePlay/WaveInfo"


def wave_level():
    name = "Level3"
    path = f"{LEVELS_ROOT}/{name}"
    spawners = [wave_spawner(f"Spawner{i}", at, path) for i, at in enumerate(SPAWNER_POSITIONS)]
    waves = {"name": "Waves", "active": False, "components": [{
        "type": "WaveManager", "NpcSpawners": [f"{path}/Spawners/{s['name']}" for s in spawners],
        "waves": [{"NpcCounts": counts, "NpcLoads": loads, "NpcDelay": delays,
                   "NpcTypes": ["@EnemySoldier"] * len(SPAWNER_POSITIONS)} for counts, loads, delays in WAVES],
        "warmupTime": 10, "waveStartFx": "iSR-Go_Go_Go", "waveEndFx": "iSR-Well_Done",
        "WaveText": f"{WAVE_HUD}/Wave", "WaveTextShadow": f"{WAVE_HUD}/WaveShadow",
        "WarmupText": f"{WAVE_HUD}/Warmup", "WarmupTextShadow": f"{WAVE_HUD}/WarmupShadow"}]}
    return level_object(name, 1, "Survive three waves of enemy soldiers", [], 400, 0, ([0, 0, -30], 0),
                        [{"name": "Spawners", "children": spawners}, waves], WaveManagerObj="Waves")


def single_list_levels():
    destination_obj = destination("Destination", [-20, 0, 4])
    return {"name": LEVELS_ROOT, "children": [
        level_object("Level1", 0, "Kill the three enemy soldiers", [[12, 0, 8], [-8, 0, -12], [24, 0, -24]], 200, 240,
                     ([0, 0, -30], 0)),
        level_object("Level2", 2, "Kill the enemy soldiers, then reach the destination",
                     [[12, 0, 8], [-8, 0, -12], [24, 0, -24], [-26, 0, 20]], 300, 300, ([0, 0, -30], 0),
                     [destination_obj], DestinationPoint="Destination"),
        wave_level(),
    ]}


def wave_texts():
    shadow = (0, 0, 0, 0.6)
    lines = []
    for kind, name, top in [("WaveText", "Wave", 0), ("WarmupText", "Warmup", 44)]:
        for suffix, colour, shift in [("Shadow", shadow, 2), ("", (1, 0.92, 0.7, 1), 0)]:
            line = text(name + suffix, 30, layout((0.5, 0), (600, 44), (shift, top + shift), pivot=(0.5, 0)), bold=True,
                        color=colour)
            # Off until a wave manager runs them.
            line["components"][1]["enabled"] = False
            line["components"].append({"type": kind, "textColor": list(colour)})
            lines.append(line)
    return {"name": "WaveInfo", "components": [layout((0.5, 0), (600, 100), (0, 70))], "children": lines}


def level_panel(name, size, title_words, buttons, **fields):
    """A result or pause card of the single-list levels, with its mission buttons."""
    path = f"Canvas/{name}"
    panel_obj = dialog(name, size, [text("Title", 40, in_card(size, 24, (560, 64)), bold=True, words=title_words),
                                    *buttons])
    panel_obj["components"].append({"type": "GamePlayPanel", "loadingPanel": "Canvas/LoadingPanel",
                                    **{k: f"{path}/{v}" for k, v in fields.items()}})
    return panel_obj


def single_list_canvas():
    complete, failed, pause, objective = (640, 300), (640, 260), (480, 400), (640, 300)
    pair = lambda size, x: in_card(size, size[1] - 100, (240, 64), x)
    stack = lambda size, i: in_card(size, 110 + i * 84, (320, 64))
    gameplay = panel("GamePlay", [
        panel("TimePanel", [text("Time", 30, stretch(), bold=True, words="00:00")],
              place=layout((0.5, 0), (200, 52), (0, 16)), active=True),
        panel("EnemyCount", [text("Label", 20, layout((1, 0), (160, 40), (-100, 0)), align=2, words="Enemies left"),
                             text("Count", 26, layout((1, 0), (80, 40), (0, 0)), align=2, bold=True, words="0")],
              place=layout((1, 0), (300, 40), (-112, 10))),
        wave_texts(),
        text("Headshot", 40, layout((0.5, 0.3), (500, 64)), bold=True, words="HEADSHOT", active=False),
        bare_button("PauseButton", "", layout((1, 0), (72, 72), (-24, 20))),
        bare_button("ChangeViewButton", "VIEW", layout((1, 0), (120, 56), (-112, 100))),
        {"name": "Crosshair", "components": [layout(size=(32, 32)), picture("crosshair.png", (1, 1, 1, 0.85))]},
    ], active=True)
    gameplay["children"][4]["children"] = [{"name": "Icon", "components": [stretch(14), picture("icon_pause.png")]}]
    objective_panel = dialog("ObjectivePanel", objective, [
        text("Title", 36, in_card(objective, 24, (560, 56)), bold=True, words="OBJECTIVE"),
        text("Objective", 28, in_card(objective, 100, (560, 80))),
        bare_button("OkButton", "OK", in_card(objective, objective[1] - 100, (240, 64))),
    ])
    canvas = {"name": "Canvas", "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720], "fitInside": True}],
              "children": [
        panel("PlayerControls", [], active=True), gameplay,
        level_panel("LevelCompletePanel", complete, "LEVEL COMPLETE",
                    [bare_button("NextButton", "NEXT", pair(complete, -130)),
                     dict(bare_button("HomeButton", "HOME", pair(complete, 130)))],
                    nextBtn="NextButton", HomeBtn="HomeButton"),
        level_panel("LevelFailedPanel", failed, "LEVEL FAILED",
                    [bare_button("RetryButton", "RETRY", pair(failed, -130)),
                     bare_button("HomeButton", "HOME", pair(failed, 130))],
                    ReplayBtn="RetryButton", HomeBtn="HomeButton"),
        level_panel("PausePanel", pause, "PAUSED",
                    [bare_button("ResumeButton", "RESUME", stack(pause, 0)),
                     bare_button("RestartButton", "RESTART", stack(pause, 1)),
                     bare_button("HomeButton", "HOME", stack(pause, 2))],
                    resumeBtn="ResumeButton", ReplayBtn="RestartButton", HomeBtn="HomeButton"),
        objective_panel,
        panel("LoadingPanel", [
            {"name": "Background", "components": [stretch(), {"type": "Image", "color": [0.05, 0.06, 0.08, 1]}]},
            text("Label", 36, layout((0.5, 0.5), (600, 60)), bold=True, words="LOADING...")], active=True),
        {"name": "Fader", "active": False, "components": [stretch(), picture("", (0, 0, 0, 0), catches=True)]},
    ]}
    canvas = weapon_hud(vitals_hud(canvas))
    canvas["children"] = [c for c in canvas["children"] if c["name"] != shop_mission_parts.GIFT_PANEL.split("/")[-1]]
    return canvas


def single_list_interface():
    ui = {"type": "UIController", "playerControlsObj": "Canvas/PlayerControls", "gamePlayUIObj": "Canvas/GamePlay",
          "pauseBtn": "Canvas/GamePlay/PauseButton", "changeViewBtn": "Canvas/GamePlay/ChangeViewButton",
          "headshotTxt": "Canvas/GamePlay/Headshot", "TimePanel": "Canvas/GamePlay/TimePanel",
          "timeTxt": "Canvas/GamePlay/TimePanel/Time", "EnemyCountObj": "Canvas/GamePlay/EnemyCount",
          "enemyCountTxt": "Canvas/GamePlay/EnemyCount/Count", "LevelCompletePanel": "Canvas/LevelCompletePanel",
          "LevelFailedPanel": "Canvas/LevelFailedPanel", "PausePanel": "Canvas/PausePanel",
          "ObjectivePanel": "Canvas/ObjectivePanel", "ObjectivesTxt": "Canvas/ObjectivePanel/Objective",
          "OkBtn": "Canvas/ObjectivePanel/OkButton", "LoadingPanel": "Canvas/LoadingPanel", "FaderImg": "Canvas/Fader"}
    return {"name": "Interface", "components": [ui]}


# The shop's weapons by their place in its list, from 1: what the level hands the player.
SHOP_WEAPONS = ["Pistol", "Knife", "Carbine", "Shotgun", "Rifle"]


def game_controller(levels):
    return {"name": "GameController", "components": [{
        "type": "GameController", "PlayerCharacter": "Player", "playerWeaponComponent": "CameraRig/MainCamera/Weapons",
        "Levels": [f"{LEVELS_ROOT}/{lvl['name']}" for lvl in levels["children"]],
        "weaponsUsedinGame": [f"CameraRig/MainCamera/Weapons/{w}" for w in SHOP_WEAPONS]}]}


def single_list_scene():
    env = ENVIRONMENTS[0]
    rig, body = with_inventory(with_weapon_object(camera_rig()), with_vitals(player()))
    controller = next(c for c in body["components"] if c["type"] == "CustomCharacterController")
    controller["objectiveTexts"] = []
    levels = single_list_levels()
    return {
        "name": "Training Ground",
        "settings": {"navigation": {"maxAgents": 32, "agentRadius": 0.4, "agentHeight": 1.8, "agentMaxClimb": 0.4,
                                    "agentMaxSlope": 45},
                     "render": env["look"]},
        "objects": [level(env), levels, scenery(env), sun(env), body, rig, first_person.effects_root(),
                    first_person.object_pool(), single_list_canvas(), single_list_interface(),
                    game_controller(levels), npc_manager()],
        "templates": [training_soldier(),
                      *damage_templates(), *first_person.pool_templates(renderer)],
    }


if __name__ == "__main__":
    (SCENES / SINGLE_LIST_FILE).write_text(json.dumps(single_list_scene(), indent=1) + "\n")
    print(f"wrote {SCENES / SINGLE_LIST_FILE}")
    for environment in ENVIRONMENTS:
        out = SCENES / environment["file"]
        out.write_text(json.dumps(scene(environment), indent=1) + "\n")
        print(f"wrote {out}")
    out = SCENES / "uicontroller_test.json"
    out.write_text(json.dumps(ui_controller_scene(), indent=1) + "\n")
    print(f"wrote {out}")
