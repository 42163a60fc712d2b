"""What the player sees of their own shooting: each weapon's model in view (drawn by a camera of its own over
the world, so it never sinks into a wall), its muzzle flash, and the scene's shot effects: the bursts by
surface, the tracers, the explosion and the pool of bullet marks."""
import weapon_models

VIEW_LAYER = 9  # the player's own models: seen only by the weapon camera, never marked or struck
WEAPON_CAMERA_FOV = 45  # the main camera's 65 less 20: the weapon looks the same whatever the zoom

# Per weapon: the model's scale in view, where its middle sits from the holder (right, up, forward) and
# where the muzzle is in the model's own space (the barrel along +x). None: nothing fires from it.
VIEW_MODELS = {
    "Pistol": (0.9, (0.11, -0.1, 0.32), (0.14, 0.05, 0)),
    "Knife": (1.0, (0.12, -0.1, 0.3), None),
    "Carbine": (0.65, (0.12, -0.11, 0.34), (0.42, 0.0, 0)),
    "Shotgun": (0.62, (0.12, -0.11, 0.34), (0.43, 0.02, 0)),
    "Rifle": (0.6, (0.12, -0.11, 0.36), (0.51, 0.0, 0)),
}
GRENADE_GREEN = (0.25, 0.3, 0.18)


def on_layer(obj, layer):
    """The object and everything under it on `layer` (layers are per object)."""
    obj["layer"] = layer
    for child in obj.get("children", []):
        on_layer(child, layer)
    return obj


def muzzle_flash(at, renderer):
    """A bright, half see-through burst at the muzzle, hidden until a shot."""
    look = renderer("sphere", [0.07, 0.07, 0.14], color=(1.0, 0.95, 0.6, 0.45), unlit=True, transparent=True)
    look["enabled"] = False
    return {"name": "MuzzleFlash", "position": list(at), "components": [look, {"type": "MuzzleFlash"}]}


def grenade_model(renderer):
    return {"name": "Model", "children": [
        {"name": "Body", "components": [renderer("sphere", [0.07, 0.09, 0.07], color=GRENADE_GREEN)]},
        {"name": "Lever", "position": [0.0, 0.05, 0.0],
         "components": [renderer("box", [0.02, 0.03, 0.05], color=weapon_models.STEEL)]}]}


def view_model(name, renderer):
    """The weapon's model under its object, turned so the barrel points where the camera looks."""
    if name == "Grenade":
        model = grenade_model(renderer)
        offset = (0.14, -0.12, 0.4)
        model["scale"] = [0.6] * 3
    elif name in VIEW_MODELS:
        scale, offset, muzzle = VIEW_MODELS[name]
        model = weapon_models.WEAPON_MODELS[name]()
        model["scale"] = [scale] * 3
        if muzzle is not None:
            model["children"].append(muzzle_flash(muzzle, renderer))
    else:
        return None
    view = {"name": "View", "position": list(offset), "rotation": [0, -90, 0], "children": [model]}
    return on_layer(view, VIEW_LAYER)


def with_view_models(holder, renderer):
    for weapon_obj in holder["children"]:
        view = view_model(weapon_obj["name"], renderer)
        if view is not None:
            weapon_obj.setdefault("children", []).append(view)
    return holder


def weapon_camera():
    """Draws only the weapon in hand, over the world's picture, with a near plane close enough for it."""
    return {"name": "WeaponCamera", "components": [
        {"type": "Camera", "fieldOfView": WEAPON_CAMERA_FOV, "nearClipPlane": 0.01, "farClipPlane": 5,
         "cullingMask": 1 << VIEW_LAYER, "depth": 1, "clearFlags": 2}]}


MAIN_CAMERA_MASK = ~(1 << VIEW_LAYER)


def particles(name, count, colour, end_colour, speed, spread, life, size, gravity=0.0, end_size=None):
    """A system that only bursts when told: `count` particles at a time."""
    return {"name": name, "components": [{
        "type": "ParticleEmitter", "playing": False, "rate": 0, "burst": count, "maxParticles": count * 6,
        "texture": "soft_dot.png",
        "speed": speed, "spread": spread, "lifetime": life, "startSize": size,
        "endSize": end_size if end_size is not None else size * 2, "gravity": gravity,
        "startColor": list(colour), "endColor": list(end_colour)}]}


def dust(name, colour):
    r, g, b = colour
    return {"name": name, "children": [
        particles("Dust", 10, (r, g, b, 0.9), (r, g, b, 0.0), 1.6, 35, 0.8, 0.16, gravity=1.5),
        particles("Chips", 6, (r * 0.7, g * 0.7, b * 0.7, 1.0), (r * 0.7, g * 0.7, b * 0.7, 0.0), 4.0, 50, 0.4, 0.04,
                  gravity=9.0, end_size=0.03)]}


def sparks(name):
    return {"name": name, "children": [
        particles("Sparks", 12, (1.0, 0.85, 0.4, 1.0), (1.0, 0.4, 0.1, 0.0), 4.0, 55, 0.3, 0.07, gravity=9.0,
                  end_size=0.03),
        particles("Smoke", 5, (0.55, 0.55, 0.55, 0.7), (0.5, 0.5, 0.5, 0.0), 0.8, 30, 0.8, 0.15)]}


def blood(name):
    return {"name": name, "children": [
        particles("Blood", 12, (0.6, 0.02, 0.02, 1.0), (0.35, 0.0, 0.0, 0.0), 2.0, 60, 0.45, 0.08, gravity=6.0)]}


def splash(name):
    return {"name": name, "children": [
        particles("Splash", 14, (0.8, 0.9, 1.0, 0.9), (0.8, 0.9, 1.0, 0.0), 3.5, 25, 0.6, 0.1, gravity=9.0)]}


def explosion_burst():
    return {"name": "Explosion", "children": [
        particles("Fire", 40, (1.0, 0.75, 0.3, 1.0), (0.8, 0.2, 0.05, 0.0), 6.0, 90, 0.6, 0.8, end_size=1.6),
        particles("Smoke", 30, (0.25, 0.23, 0.2, 0.8), (0.3, 0.3, 0.3, 0.0), 2.5, 70, 2.2, 1.0, end_size=3.0),
        particles("Debris", 20, (0.3, 0.25, 0.2, 1.0), (0.3, 0.25, 0.2, 0.0), 10.0, 80, 1.0, 0.1, gravity=9.8,
                  end_size=0.1)]}


def tracer(name, colour):
    """One fast, bright streak sent along the shot."""
    return {"name": name, "children": [
        particles("Streak", 1, colour, (colour[0], colour[1], colour[2], 0.6), 160.0, 0, 0.25, 0.07, end_size=0.07)]}


IMPACTS = {
    "dirtImpact": lambda: dust("DirtImpact", (0.55, 0.45, 0.32)),
    "metalImpact": lambda: sparks("MetalImpact"),
    "woodImpact": lambda: dust("WoodImpact", (0.5, 0.35, 0.2)),
    "waterImpact": lambda: splash("WaterImpact"),
    "glassImpact": lambda: sparks("GlassImpact"),
    "fleshImpact": lambda: blood("FleshImpact"),
    "stoneImpact": lambda: dust("StoneImpact", (0.6, 0.6, 0.58)),
}


def effects_root():
    """The scene's shot effects: one burst object per surface, the explosion and the two tracers."""
    children = [make() for make in IMPACTS.values()]
    children += [explosion_burst(), tracer("PlayerTracer", (1.0, 0.9, 0.55, 1.0)),
                 tracer("NpcTracer", (1.0, 0.6, 0.4, 1.0))]
    return {"name": "ShotEffects", "children": children}


# The pool's slots: 0 holds nothing (0 means "none" to whoever names a slot), then the bullet marks and the
# thrown grenades.
MARK_SLOTS = {"stone": 1, "metal": 2, "dirt": 3, "wood": 4}
MARKS_PER_SLOT = 16
GRENADE_SLOT = 5
GRENADES_ALIVE = 6  # more than can be in the air and sounding at once
# What a blast reaches: props, breakables, the player and soldiers' body parts.
BLAST_MASK = (1 << 0) | (1 << 1) | (1 << 11) | (1 << 13)


def frag_grenade(renderer):
    """The thrown grenade: a small ball on a body with its fuse and its blast, handed back to the pool after."""
    return {"name": "FragGrenade", "components": [
        {"type": "Rigidbody", "mass": 1, "drag": 0.05, "angularDrag": 0.5},
        {"type": "SphereCollider", "radius": 0.07, "rollingFriction": 0.2},
        renderer("sphere", [0.12, 0.14, 0.12], color=GRENADE_GREEN),
        {"type": "AudioSource", "clip": "explosion", "playOnAwake": False, "spatialBlend": 1.0, "volume": 1.0,
         "maxDistance": 120},
        {"type": "ExplosiveObject", "hitPoints": 1, "explosionDamage": 200, "radius": 7, "blastForce": 15,
         "damageDelay": 0.2, "blastMask": BLAST_MASK, "objectPoolIndex": GRENADE_SLOT, "blockedByWalls": True},
        {"type": "GrenadeObject", "fuseTime": 2.0}]}


# The grenade weapon throws the pool's grenades: harder the longer it is held, up to three seconds.
GRENADE_THROW = {"projectilePoolIndex": GRENADE_SLOT, "projectileForce": 10.0, "pullProjectileForce": True,
                 "minimumProjForce": 8.0, "projSpawnForward": 0.6, "maxHoldTime": 3.0}


def bullet_mark(name, colour, renderer):
    """A pooled mark: the root is placed and parented to what was struck, its first child is the picture."""
    look = renderer("plane", [0.09, 1, 0.09], color=colour, transparent=True)
    return {"name": name, "children": [{"name": "Decal", "components": [look, {"type": "FadeOutDecals",
                                                                               "visibleTime": 10, "fadeTime": 1}]}]}


MARK_LOOKS = {"stone": (0.12, 0.12, 0.12, 0.85), "metal": (0.2, 0.2, 0.22, 0.9), "dirt": (0.2, 0.15, 0.1, 0.8),
              "wood": (0.18, 0.1, 0.05, 0.85)}


def pool_templates(renderer):
    return [bullet_mark(f"BulletMark_{kind}", MARK_LOOKS[kind], renderer) for kind in MARK_SLOTS] + [
        frag_grenade(renderer)]


def object_pool():
    slots = [{"poolSize": 0}] + [{"obj": f"@BulletMark_{kind}", "poolSize": MARKS_PER_SLOT} for kind in MARK_SLOTS]
    slots.append({"obj": "@FragGrenade", "poolSize": GRENADES_ALIVE, "ignorePlayerCollision": True})
    return {"name": "ObjectPool", "position": [0, -50, 0], "components": [{"type": "ZuboObjectPool",
                                                                           "objRegistry": slots}]}


def weapon_effects(effects_path="ShotEffects"):
    """The effects component for the weapon holder, linked to the bursts, the pool's marks and the clips."""
    links = {field: f"{effects_path}/{make()['name']}" for field, make in IMPACTS.items()}
    fx = {"type": "WeaponEffects", **links, "explosion": f"{effects_path}/Explosion",
          "playerTracerParticles": f"{effects_path}/PlayerTracer", "npcTracerParticles": f"{effects_path}/NpcTracer",
          "dirtMarksID": [MARK_SLOTS["dirt"]], "metalMarksID": [MARK_SLOTS["metal"]],
          "woodMarksID": [MARK_SLOTS["wood"]], "glassMarksID": [MARK_SLOTS["stone"]],
          "stoneMarksID": [MARK_SLOTS["stone"]], "dirtMarksMeleeID": [MARK_SLOTS["dirt"]],
          "metalMarksMeleeID": [MARK_SLOTS["metal"]], "woodMarksMeleeID": [MARK_SLOTS["wood"]]}
    for field in ("defaultImpactSounds", "stoneImpactSounds", "woodImpactSounds", "waterImpactSounds",
                  "glassImpactSounds", "fleshImpactSounds", "defaultImpactSoundsMelee", "woodImpactSoundsMelee",
                  "fleshImpactSoundsMelee", "stoneImpactSoundsMelee"):
        fx[field] = ["footstep"]
    fx["metalImpactSounds"] = fx["metalImpactSoundsMelee"] = ["click"]
    return fx
