# The engine's folders under src/platform/, bottom first, and what each may include
# besides itself: the folders it USES and, through them, what those use. This table is
# the one place that says so; the engine builds as one library (engine), and the build
# stops on an include that runs back up (CheckLayers.cmake), as it does for the game's
# folders (GameLayers.cmake). The files at the top of platform/ (the engine's reset) may
# include any folder; no file of platform/ includes the game.
#
# base       math, the log, files, handles and object ids, clocks and time, interned
#            names, the trace, JSON values and their text, debug checks, block pools
# scene      objects, components, game objects, transforms, the world, routines, events,
#            callback lists, singletons, the component registry, methods called by name
# data       the field codecs, JSON files, assets, project settings, the scene loader
# services   stored settings, input scripts, debug actions, app events
# input      pointers, keys and the screen
# haptics    vibration
# audio      clips, sources, the listener
# physics    bodies, colliders, the solver and its queries
# pool       object pools
# render     cameras, lights, meshes, materials, renderers, particles, textures: what to draw
# tween      tweens and their manager
# animation  rigs' poses and animators
# ui         the screen interface: canvas, layout, text, images, buttons, its draw list
# gl         the OpenGL ES / WebGL2 drawing of the world and of the interface
# backends   desktop, web and headless
race_engine_layer(base)
race_engine_layer(scene     USES base)
race_engine_layer(data      USES scene)
race_engine_layer(services  USES data)
race_engine_layer(input     USES services)
race_engine_layer(haptics   USES base)
race_engine_layer(audio     USES data)
race_engine_layer(physics   USES data)
race_engine_layer(pool      USES scene)
race_engine_layer(render    USES input)
race_engine_layer(tween     USES render)
race_engine_layer(animation USES render)
race_engine_layer(ui        USES render)
race_engine_layer(gl        USES ui)
race_engine_layer(backends  USES audio ui)
