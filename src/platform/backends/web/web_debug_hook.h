#pragma once

namespace engine {

// Module.raceDebug() on the page: a snapshot of what the game is doing, for end-to-end
// tests and for a developer's console on a phone. It returns an object with the frame,
// the scene's build index, the drawable size, the interface's safe area ([left, top,
// right, bottom] drawable pixels), whether the game waits for a "Tap to play", every joystick's
// axes ({name, horizontal, vertical, held, rect}), every button ({name, rect}), every
// input field ({name, text, focused, rect}), the audio context's state and the last
// trace lines. Rects are [x, y, width, height] in drawable pixels from the top left. Installing it keeps those lines in memory (bounded) from then on.
void InstallWebDebugHook();

// Drops trace lines beyond the kept window; the front end calls it once a frame.
void TrimWebDebugTrace();

// After each frame: the first complete frame of each scene is noted on the page, in
// Module.raceFirstFrames[build index] (performance.now() milliseconds). `drawnScene` is
// the scene the frame drew: the one active when it began, since a scene asked for
// during a frame is loaded at its end and first drawn by the next one.
void NoteWebFrameDrawn(int drawnScene);

// After each frame: how long the game's own work took (update, physics, building and
// sending the draw calls; not the browser's compositing nor the GPU), in milliseconds.
// The snapshot's "frameWork" gives the mean and the longest over the last frames.
void NoteWebFrameWork(double milliseconds);

// Module.raceAction(name) queues a named debug action (as an input script's action
// step); the front end runs the queue before each frame. Each one shows in the trace as
// a "debug_action" line saying whether anything handled it.
void RunQueuedWebDebugActions();

}  // namespace engine
