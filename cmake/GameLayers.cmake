# The game's folders under src/, bottom first, and what each may include besides the
# engine (platform/) and itself: the folders it USES and, through them, what those use.
# This table is the one place that says so. Each folder builds as a library of its own
# (game_<folder>), and the build stops on an include that runs back up (CheckLayers.cmake).
#
# match         the stored level, the tuning asset, the match's state and outcome events,
#               the input hub whose joystick the player's leader is handed
# collectibles  free humans and their spawners, coins
# stage         floors, towers and their walls, bridges with blockers and pushers
# characters    teams, leaders, followers, climbers, the bot brain, the human model
# presentation  sound, haptics, panels, progress widgets, effects: listens to the race
# input_camera  the following camera, screen utilities
# frontend      the finding-players screen and the name entry
# pilot         the match pilot and the screen pilot (--autoplay)
# leftovers     components no match relies on
race_game_layer(match)
race_game_layer(collectibles USES match)
race_game_layer(stage        USES collectibles)
race_game_layer(characters   USES stage)
race_game_layer(presentation USES characters)
race_game_layer(input_camera USES characters)
race_game_layer(frontend     USES presentation)
race_game_layer(pilot        USES input_camera frontend)
race_game_layer(leftovers    USES presentation)

# Includes that still run back up would be listed here with race_game_back_edge(file
# folder...), each by the file that has it and the folder it reaches. None is left, and the
# list only shrinks: the build refuses any back edge that is not on it.
