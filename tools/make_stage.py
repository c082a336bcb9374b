#!/usr/bin/env python3
"""Writes the stage's floor and team templates from the numbers in docs/stage.md.

    tools/make_stage.py            # rewrites assets/templates/{FirstFloor,Floor,FinalFloor,PlayerTeam,BotTeam}.json
    tools/make_stage.py --check    # fails, naming them, where those files differ from what it writes

The match scene places these templates; edit the numbers here (and in docs/stage.md), not the
generated files. The team templates embed assets/templates/Runner.json as the leader, so
run this again after changing the runner. A hand edit of a generated file is lost at the
next run: --check (a ctest) catches one.
"""
import copy
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
TEMPLATES = os.path.join(ROOT, "assets", "templates")

TEAMS = 4
FLOOR_DEPTH = 24.0          # local z of a floor's far edge
FLOOR_WIDTH = 32.0
FINAL_FLOOR_WIDTH = 48.0
SLAB = 1.0                  # thickness of a floor's walkable slab
WALL_HEIGHT = 0.8
WALL_THICKNESS = 0.5
# Every tower holds ten: the bots never climb, and the cheaper the wall the more of the
# drawn levels' big bridges the pilot beats with it. With a free human every 2 s, twelve left
# the pilot 30 to 50 % of the matches at levels 4 to 10, eight 70 to 90 % (tools/simulate).
TOWER_CAPACITY = 10
SHOULDER = 0.42             # runnerStackShoulderHeight of the tuning asset
RISE = TOWER_CAPACITY * SHOULDER
RAMP_LENGTH = 10.0          # local z where an upper floor's ramp reaches its surface
RAMP_THICKNESS = 0.5
WALKWAY_INTO_FLOOR = 10.5   # how far a walkway reaches into the floor it leads to (Walkway)
# Leaders walk straight on until this far into an upper floor: past its ramp and the
# walkways over it, with room for a leader turning.
ENTRANCE_DEPTH = WALKWAY_INTO_FLOOR + 1.0
# A bot lines up on its bridge's line this far in front of the deck: well in front of the
# towers' areas (from 5.2 in front of the decks), so its crowd, trailing and spread behind it,
# is not led into its tower on the way to its bridge (at 5.5 bots led a third of their humans
# into towers they never climb; tools/simulate).
BRIDGE_APPROACH_DEPTH = 7.5
# Rows of spawn points (local z): all in front of the approach line (24 - 7.5), with room
# for a free human's width.
FIRST_FLOOR_SPAWN_ROWS = [5.5, 9.5, 13.5, 15.5]
FLOOR_SPAWN_ROWS = [12.0, 13.75, 15.5]
DECK_RAIL = 0.3             # the width of a bridge deck's side rail (the Bridge template)
STAGE_WALL_HEIGHT = 1.6     # well under the walkway that runs RISE above the ramp's foot
STAGE_WALL_DEPTH = 2.0      # along z, from just before the ramp's foot
START_Z = 2.5               # leaders' start line on the first floor
APRON_DEPTH = 14.0          # ground shown behind the first floor's back wall
MARKER_HEIGHT = 0.03        # the player's direction arrow, just over the floor
# Designer tuning of the race, measured with tools/simulate (README, "Balance"): the pace
# of the leaders and how often the bots re-plan.
# The player runs faster than the bots: from the corner lane it walks further to its free
# humans than the bots of the middle lanes (at 4.8 the pilot won 30 to 50 % at levels 3 to 10
# once a floor added a free human only every 2 s).
PLAYER_TOP_SPEED = 5.2
BOT_TOP_SPEED = 4.75
# Every timed plan draws a fresh free human anywhere on the floor: re-planned often, a bot
# with a big, slow crowd turned to and fro and reached none of them.
BOT_DECISION_INTERVAL = 8.0
HAS_ROUTES = os.path.exists(os.path.join(TEMPLATES, "Bridge.json")) and os.path.exists(
    os.path.join(TEMPLATES, "Tower.json"))

COLORS = {
    "ground": "#F4EBDD",
    "finalGround": "#D5EEC9",
    "ramp": "#EADCC6",
    "base": "#D9C9AE",
    "wall": "#FFFFFF",
    "podium": "#FFD54A",
}


def lane_x(team):
    return -12.0 + 8.0 * team


def box(name, position, scale, color, layer="Default", collider=True, rotation=None, outline=0.02,
        casts_shadows=True):
    obj = {"name": name, "layer": layer, "position": rnd(position), "scale": rnd(scale), "components": []}
    if rotation:
        obj["rotation"] = rnd(rotation)
    if collider:
        obj["components"].append({"type": "BoxCollider"})
    renderer = {"mesh": "box", "material": {
        "shader": "toon", "colors": {"_Color": color}, "floats": {"_Outline": outline}}}
    if not casts_shadows:
        renderer["castsShadows"] = False
    obj["components"].append({"type": "MeshRenderer", "fields": renderer})
    return obj


def rnd(values):
    return [round(v, 4) for v in values]


def slab(name, width, z0, z1, color):
    # Grounds take shadows but cast none: they would fill the shadow map and shade nothing.
    return box(name, (0, -SLAB / 2, (z0 + z1) / 2), (width, SLAB, z1 - z0), color, layer="Ground",
               casts_shadows=False)


def ramp(width):
    # The top face runs from (z = 0, y = -RISE) to (z = RAMP_LENGTH, y = 0); it reaches a little
    # below the deck at its foot so the step from the bridge is flush.
    angle = math.atan2(RISE, RAMP_LENGTH)
    slope = math.hypot(RAMP_LENGTH, RISE)
    extra = 0.6
    length = slope + extra
    along = slope / 2 - extra / 2
    top_mid = (0, -RISE + math.sin(angle) * along, math.cos(angle) * along)
    normal = (0, math.cos(angle), -math.sin(angle))
    centre = tuple(top_mid[i] - normal[i] * RAMP_THICKNESS / 2 for i in range(3))
    return box("Ramp", centre, (width, RAMP_THICKNESS, length), COLORS["ramp"], layer="Ground",
               rotation=(-math.degrees(angle), 0, 0), casts_shadows=False)


def side_walls(width, z0, z1, bottom):
    walls = []
    height = WALL_HEIGHT - bottom
    for side, x in (("Left", -(width + WALL_THICKNESS) / 2), ("Right", (width + WALL_THICKNESS) / 2)):
        walls.append(box("Wall" + side, (x, bottom + height / 2, (z0 + z1) / 2),
                         (WALL_THICKNESS, height, z1 - z0), COLORS["wall"]))
    return walls


def far_wall(width):
    # Lanes open onto their bridge deck once there are bridges: the opening ends at the
    # rails' outer faces, so the rails carry the wall's inner faces on and a leader sliding
    # along a rail meets no corner. The towers stand in front of the wall (their walls and
    # walkways rise above it), so the wall stays closed behind them: an opening there
    # dropped leaders into the gap between the floors.
    openings = []
    if HAS_ROUTES:
        for team in range(TEAMS):
            x = lane_x(team)
            openings.append((x - DECK_RAIL, x + 3.0 + DECK_RAIL))
    openings.sort()
    pieces, start, half = [], -width / 2 - WALL_THICKNESS, width / 2 + WALL_THICKNESS
    for a, b in openings:
        if a > start:
            pieces.append((start, a))
        start = max(start, b)
    pieces.append((start, half))
    z = FLOOR_DEPTH + WALL_THICKNESS / 2
    return [box("FarWall%d" % i, ((a + b) / 2, WALL_HEIGHT / 2, z), (b - a, WALL_HEIGHT, WALL_THICKNESS),
                COLORS["wall"]) for i, (a, b) in enumerate(pieces)]


def spawn_points(xs, zs):
    points = []
    for z in zs:
        for x in xs:
            points.append({"name": "Spawn", "position": rnd((x, 0, z))})
    return points


def collectible_manager(xs, zs):
    return {
        "name": "Collectibles",
        "components": [{"type": "CollectibleManager", "id": "collectibles", "fields": {
            "spawnPositionsHolder": {"ref": "spawnPoints"}}}],
        "children": [{"name": "SpawnPoints", "id": "spawnPoints", "children": spawn_points(xs, zs)}],
    }


def lanes():
    towers, bridges, children = [], [], []
    if not HAS_ROUTES:
        return towers, bridges, children
    for team in range(TEAMS):
        x = lane_x(team)
        tower_id, bridge_id = "tower%d" % team, "bridge%d" % team
        children.append({"template": "Tower", "id": tower_id, "name": "Tower%d" % team,
                         "position": rnd((x - 2.25, 0, FLOOR_DEPTH - 1)),
                         "overrides": {"Tower.teamID": team, "Tower.bottomFloor": {"ref": "floor"},
                                       "Tower.capacity": TOWER_CAPACITY}})
        children.append({"template": "Bridge", "id": bridge_id, "name": "Bridge%d" % team,
                         "position": rnd((x + 1.5, 0, FLOOR_DEPTH)),
                         "overrides": {"Bridge.teamID": team, "Bridge.approachDepth": BRIDGE_APPROACH_DEPTH}})
        towers.append({"ref": tower_id})
        bridges.append({"ref": bridge_id})
    return towers, bridges, children


def floor_template(kind):
    final = kind == "final"
    first = kind == "first"
    width = FINAL_FLOOR_WIDTH if final else FLOOR_WIDTH
    ground = COLORS["finalGround"] if final else COLORS["ground"]
    flat_from = 0.0 if first else RAMP_LENGTH
    children = [slab("Ground", width, flat_from, FLOOR_DEPTH, ground)]
    if not first:
        children.append(ramp(width))
        # What the floor stands on, so the stage reads as blocks rising one on another.
        children.append(box("Base", (0, -SLAB - (RISE + 1.0) / 2, (flat_from + FLOOR_DEPTH) / 2),
                            (width, RISE + 1.0, FLOOR_DEPTH - flat_from), COLORS["base"], collider=False, outline=0,
                            casts_shadows=False))
        children.append({"name": "StageWall", "tag": "StageWall",
                         "position": rnd((0, -RISE + STAGE_WALL_HEIGHT / 2, STAGE_WALL_DEPTH / 2 - 0.5)),
                         "scale": rnd((width + 2 * WALL_THICKNESS, STAGE_WALL_HEIGHT, STAGE_WALL_DEPTH)),
                         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True}},
                                        {"type": "FloorEdge"}]})
        children += side_walls(width, flat_from, FLOOR_DEPTH, 0)
        children += side_walls(width, 0, flat_from, -RISE)
    else:
        children += side_walls(width, -WALL_THICKNESS, FLOOR_DEPTH, 0)
        children.append(box("BackWall", (0, WALL_HEIGHT / 2, -WALL_THICKNESS / 2),
                            (width + 2 * WALL_THICKNESS, WALL_HEIGHT, WALL_THICKNESS), COLORS["wall"]))
        # Ground behind the start line for the camera to look over; nobody walks there.
        children.append(box("Apron", (0, -SLAB / 2, -WALL_THICKNESS - APRON_DEPTH / 2),
                            (width + 2 * WALL_THICKNESS, SLAB, APRON_DEPTH), COLORS["ground"], collider=False,
                            casts_shadows=False))
    fields = {"id": 0}
    if not first and not final:
        fields["entranceDepth"] = ENTRANCE_DEPTH
    podium = []
    if final:
        children.append(box("FarWall", (0, WALL_HEIGHT / 2, FLOOR_DEPTH + WALL_THICKNESS / 2),
                            (width + 2 * WALL_THICKNESS, WALL_HEIGHT, WALL_THICKNESS), COLORS["wall"]))
        steps = [(0.0, 0.9), (-1.6, 0.6), (1.6, 0.45), (3.2, 0.3)]
        points = []
        for i, (x, h) in enumerate(steps):
            children.append(box("PodiumStep%d" % i, (x, h / 2, 17), (1.5, h, 1.5), COLORS["podium"]))
            points.append({"name": "PodiumPoint%d" % i, "id": "podium%d" % i, "position": rnd((x, h, 17))})
            podium.append({"ref": "podium%d" % i})
        children.append({"name": "Podium", "children": points})
        fields["podiumPositions"] = podium
    else:
        children += far_wall(width)
        # Enough places that the free humans left behind by teams gone ahead, or never
        # taken by an idle player, do not starve the teams still here; all short of the
        # towers' areas, so a bot after a free human does not walk its crowd into its tower,
        # and short of the line the leaders line up on before their bridges: a free human of
        # another colour standing on a lane's line stops a leader walking in, which then
        # slides along it past its lane.
        xs = [-14, -10.5, -7, -3.5, 0, 3.5, 7, 10.5, 14]
        zs = FIRST_FLOOR_SPAWN_ROWS if first else FLOOR_SPAWN_ROWS
        children.append(collectible_manager(xs, zs))
        fields["collectibleManager"] = {"ref": "collectibles"}
        towers, bridges, lane_children = lanes()
        children += lane_children
        fields["towers"] = towers
        fields["bridges"] = bridges
    return {"name": "Floor", "id": "floor", "components": [{"type": "Floor", "fields": fields}], "children": children}


def direction_marker():
    """A flat arrow at the player's feet that points up the stage however the leader turns,
    so a thumb that lost its bearings in the crowd finds the way on."""
    parts = [box("Shaft", (0, 0, 0.55), (0.16, 0.02, 0.45), "#FFFFFF", collider=False, outline=0),
             box("HeadLeft", (-0.11, 0, 0.72), (0.14, 0.02, 0.38), "#FFFFFF", collider=False,
                 rotation=(0, 40, 0), outline=0),
             box("HeadRight", (0.11, 0, 0.72), (0.14, 0.02, 0.38), "#FFFFFF", collider=False,
                 rotation=(0, -40, 0), outline=0)]
    return {"name": "DirectionMarker", "position": [0, MARKER_HEIGHT, 0], "scale": [1.6, 1, 1.6],
            "components": [{"type": "Indicator"}], "children": parts}


def team_template(player):
    with open(os.path.join(TEMPLATES, "Runner.json")) as f:
        leader = json.load(f)
    leader = copy.deepcopy(leader)
    leader["name"] = "Leader"
    leader["id"] = "leader"
    if player:
        leader["tag"] = "Player"
        leader.setdefault("children", []).append(direction_marker())
        # Trigger volumes meet the leader's capsules, not its root: they carry the tag too,
        # so the start stand knows the player's leader stepping off it.
        for child in leader.get("children", []):
            if any(c["type"].endswith("Collider") for c in child.get("components", [])):
                child["tag"] = "Player"
    for component in leader["components"]:
        if component["type"] == "Leader":
            component["fields"]["state"] = "Active"
            component["fields"]["maximumMovementSpeed"] = PLAYER_TOP_SPEED if player else BOT_TOP_SPEED
    if HAS_ROUTES:
        leader["components"].append({"type": "Climber"})
    if not player:
        leader["components"].append({"type": "LeaderAI", "fields": {"decisionInterval": BOT_DECISION_INTERVAL}})
    # The stand's volume reaches up a leader's height, so the leader standing on it is inside.
    stand = {"name": "Stand", "position": [0, 0.02, 0], "scale": [1.4, 0.04, 1.4], "components": [
        {"type": "MeshRenderer", "id": "stand", "fields": {"mesh": "box", "material": {
            "shader": "toon", "colors": {"_Color": "#FFFFFF"}, "floats": {"_Outline": 0.02}}}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 25, 1], "center": [0, 12.5, 0]}},
        {"type": "StandController"}]}
    return {"name": "Team", "components": [{"type": "Team", "fields": {
        "id": 0, "leader": {"ref": "leader"}, "stand": {"ref": "stand"}}}], "children": [leader, stand]}


def templates():
    return [("FirstFloor", floor_template("first")), ("Floor", floor_template("middle")),
            ("FinalFloor", floor_template("final")), ("PlayerTeam", team_template(True)),
            ("BotTeam", team_template(False))]


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        print("\n".join(__doc__.strip().splitlines()[2:4]), file=sys.stderr)
        return 2
    stale = []
    for name, data in templates():
        path = os.path.join(TEMPLATES, name + ".json")
        text = json.dumps(data, indent=1) + "\n"
        if not check:
            with open(path, "w") as f:
                f.write(text)
            continue
        try:
            with open(path) as f:
                if f.read() != text:
                    stale.append(path)
        except OSError:
            stale.append(path)
    for path in stale:
        print("%s: differs from what tools/make_stage.py writes; edit the generator and run it" % path,
              file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
