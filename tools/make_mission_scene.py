#!/usr/bin/env python3
"""Writes assets/scenes/gameplay.json: the first mission's map, spawn points, patrol routes, player,
soldier templates and mission manager. Edit this file and re-run it rather than the JSON by hand."""
import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes" / "gameplay.json"

PLAYER_LAYER = 11
CHARACTER_LAYER = 13
KILL_TARGETS = [5, 6, 7, 8, 9, 10, 11, 12, 13, 15]
REWARDS = [500, 600, 700, 800, 900, 1000, 1200, 1400, 1600, 2000]


def box(name, centre, size, **extra):
    """A static box collider: ground, wall, building or crate."""
    obj = {"name": name, "position": centre, "components": [{"type": "BoxCollider", "size": size}]}
    obj.update(extra)
    return obj


def level():
    ground = box("Ground", [0, -0.5, 0], [80, 1, 80])
    walls = [
        box("WallNorth", [0, 1.5, 40.5], [82, 3, 1]),
        box("WallSouth", [0, 1.5, -40.5], [82, 3, 1]),
        box("WallEast", [40.5, 1.5, 0], [1, 3, 82]),
        box("WallWest", [-40.5, 1.5, 0], [1, 3, 82]),
    ]
    buildings = [
        box("Barracks", [-18, 3, 16], [14, 6, 8]),
        box("Depot", [18, 4, 18], [10, 8, 10]),
        box("Tower", [0, 6, 0], [5, 12, 5]),
        box("Hangar", [-16, 3.5, -18], [16, 7, 10]),
        box("Office", [17, 2.5, -16], [9, 5, 12]),
    ]
    cover = [
        box("CrateA", [-6, 0.6, 8], [1.2, 1.2, 1.2]),
        box("CrateB", [7, 0.6, -6], [1.2, 1.2, 1.2]),
        box("CrateC", [-8, 0.6, -7], [1.2, 1.2, 1.2]),
        box("SandbagsA", [6, 0.5, 9], [4, 1, 0.8]),
        box("SandbagsB", [-27, 0.5, 0], [0.8, 1, 5]),
        box("SandbagsC", [28, 0.5, 2], [0.8, 1, 5]),
    ]
    spawn_positions = [[-30, 0, 30], [30, 0, 30], [30, 0, -30], [-30, 0, -30], [0, 0, 30], [0, 0, -30], [-32, 0, 0],
                       [32, 0, 0]]
    spawn_points = {
        "name": "SpawnPoints",
        "children": [{
            "name": f"SpawnPoint{i}",
            "position": p,
            "rotation": [0, (i * 45) % 360, 0],
            "components": [
                {"type": "NPCSpawnPoint"},
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [3, 2, 3]},
            ],
        } for i, p in enumerate(spawn_positions)],
    }
    routes = [
        ("RouteNorth", [[-24, 0, 26], [-6, 0, 26], [10, 0, 28], [28, 0, 8], [8, 0, 12], [-10, 0, 10]]),
        ("RouteSquad", [[-8, 0, -4], [8, 0, -3], [9, 0, 8], [-9, 0, 6]]),
        ("RouteSouth", [[-26, 0, -30], [-4, 0, -28], [28, 0, -28], [30, 0, -6], [6, 0, -8], [-26, 0, -6]]),
    ]
    patrols = {
        "name": "Patrols",
        "children": [{
            "name": name,
            "components": [{"type": "WaypointGroup", "wayPoints": [f"Level/Patrols/{name}/P{j}" for j in range(len(points))]}],
            "children": [{"name": f"P{j}", "position": p} for j, p in enumerate(points)],
        } for name, points in routes],
    }
    return {
        "name": "Level",
        "children": [ground, *walls, *buildings, *cover, spawn_points, patrols],
    }


def player():
    return {
        "name": "Player",
        "tag": "Player",
        "layer": PLAYER_LAYER,
        "position": [0, 0, 20],
        "components": [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 80},
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
        ],
        "children": [{"name": "Camera", "position": [0, 1.6, 0], "components": [{"type": "SmoothMouseLook"}]}],
    }


def soldier(name, faction, friend, speed):
    """A soldier: a body on the navigation mesh with body-part colliders that weapons hit."""
    part = {"layer": CHARACTER_LAYER, "tag": "Flesh"}
    return {
        "name": name,
        "components": [
            {"type": "AI", "factionNum": faction, "IsFriend": friend, "walkSpeed": speed, "runSpeed": speed * 3},
            {"type": "NavMeshAgent", "speed": speed, "radius": 0.4, "height": 1.8, "stoppingDistance": 0.5},
            {"type": "CharacterDamage", "hitPoints": 100},
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 70},
        ],
        "children": [
            dict(part, name="Body", position=[0, 0.8, 0],
                 components=[{"type": "CapsuleCollider", "radius": 0.35, "height": 1.4}]),
            dict(part, name="Head", position=[0, 1.65, 0],
                 components=[{"type": "SphereCollider", "radius": 0.15}]),
        ],
    }


RESULT_TEXTS = ["TotalCash", "HeadShot", "Timeremain", "totalEnemykilled", "NoofCollectcoinpack", "Coincollected",
                "Coinheadshot", "Cointime", "Coinenemykilled"]


def text(name, size=28, **extra):
    obj = {"name": name, "components": [{"type": "Text", "fontSize": size}]}
    obj.update(extra)
    return obj


def button(name, method, target="Outcome", component="GameStat"):
    return {
        "name": name,
        "components": [
            {"type": "Image", "picture": "button.png"},
            {"type": "Button", "onClick": [{"target": target, "component": component, "method": method}]},
        ],
    }


def panel(name, children, active=False):
    return {"name": name, "active": active, "children": children}


def hud():
    gameplay = panel("GamePlay", [
        text("Clock", 32),
        text("Remaining", 32),
        text("Objective", 24),
        {"name": "CompanionPortrait", "components": [{"type": "Image"}]},
        {"name": "CompanionHealth", "components": [{"type": "Image", "fillAmount": 1.0}]},
        panel("ScorePanel", [text("MyKills", 32), text("TheirKills", 32)]),
        panel("KillsPanel", []),
        panel("TimerIcon", []),
        panel("TalentsBar", [text(t, 22) for t in ["Health", "MoreCoins", "MoreBullets", "RapidReload", "RapidFire"]]),
        text("Collected", 24, active=False),
        button("PauseButton", "PauseFun"),
    ], active=True)
    return {
        "name": "Canvas",
        "children": [
            gameplay,
            panel("MiniMap", [], active=True),
            panel("VictoryDance", [panel(f"Dancer{i}", []) for i in range(3)]),
            panel("CompletePanel", [
                text("Reward", 32),
                text("KillReward", 28),
                panel("MoreCoins", [text("MoreCoinsText", 28)]),
                button("NextButton", "Next"),
                button("HomeButton", "Home"),
            ]),
            panel("FailPanel", [button("RestartButton", "Restart"), button("HomeButton", "Home")]),
            panel("StatsPanel", [text(t) for t in RESULT_TEXTS]),
            panel("PausePanel", [
                button("ResumeButton", "ResumeFun"),
                button("RestartButton", "Restart"),
                button("HomeButton", "Home"),
            ]),
            panel("VersusPanel", [
                text("Result", 40), text("PlayerScore", 32), text("OpponentScore", 32),
                button("ContinueButton", "NextButtonClicked"),
            ]),
            panel("RateUsPanel", []),
            panel("LoadingScreen", [{"name": "Background", "components": [{"type": "Image"}]}]),
            panel("VersusLoading", []),
        ],
    }


def outcome():
    stat = {
        "type": "GameStat",
        "GamePlayUI": "Canvas/GamePlay",
        "miniMapCanvas": "Canvas/MiniMap",
        "victoryDancePanel": "Canvas/VictoryDance",
        "CompletePanel": "Canvas/CompletePanel",
        "StatsPanel": "Canvas/StatsPanel",
        "FailPanel": "Canvas/FailPanel",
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


def manager():
    results = {t: f"Canvas/StatsPanel/{t}" for t in RESULT_TEXTS}
    wave = {
        "type": "MyNPCWaveManager",
        "environment": "Level",
        "fps_Player": "Player",
        "playerCameraSmoothMouseLook": "Player/Camera",
        "env_Enem_Player_SP_Array": [{
            "level_Name": "Desert Outpost",
            "total_Levels": len(KILL_TARGETS),
            "enemies_PerLevel_AtStart": 3,
            "enemies_ToBe_Killed_PerLevel": KILL_TARGETS,
            "spawnPoints_Parent": "Level/SpawnPoints",
            "enemyPatrolPointsParent": "Level/Patrols",
        }],
        "typesOfNPC": ["@FriendlySoldier", "@EnemySoldier"],
        "teamMembers": ["@SquadMember0", "@SquadMember1", "@SquadMember2"],
        "teamMemberSprites": ["squad_0.png", "squad_1.png", "squad_2.png"],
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
    counter = {"type": "EnemyCounter", "LevelEnemies": KILL_TARGETS, "RemainingText": "Canvas/GamePlay/Remaining"}
    return {"name": "MissionManager", "components": [wave, counter]}


def scene():
    return {
        "name": "GamePlay",
        "settings": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "agentMaxClimb": 0.4,
                                    "agentMaxSlope": 45}},
        "objects": [level(), player(), hud(), manager(), outcome()],
        "templates": [
            soldier("FriendlySoldier", 1, True, 1.5),
            soldier("EnemySoldier", 2, False, 1.5),
            soldier("SquadMember0", 1, True, 2.0),
            soldier("SquadMember1", 1, True, 2.0),
            soldier("SquadMember2", 1, True, 2.0),
        ],
    }


if __name__ == "__main__":
    OUT.write_text(json.dumps(scene(), indent=1) + "\n")
    print(f"wrote {OUT}")
