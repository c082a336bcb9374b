// A finger dragged over the joystick area moves the stick's axes the way it went and
// lets them go back to rest on release: on the UI test scene, and on the match once the
// match scene carries its joystick.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

export const name = 'dragging a finger moves the joystick axes';

// CSS pixels of a portrait phone: press low in the screen, drag one stick radius.
const PRESS = [195, 640];
const DRAG = 90;
const STEPS = 4;
const MOVED = 0.5;
const AT_REST = 0.05;

function pathTo(dx, dy) {
  return Array.from({ length: STEPS + 1 }, (_, i) => [PRESS[0] + (dx * i) / STEPS, PRESS[1] + (dy * i) / STEPS]);
}

// Whether the scene file or any template mentions a joystick at all.
function matchHasJoystick(repo) {
  const files = [join(repo, 'assets/scenes/match.json')];
  try {
    const templates = join(repo, 'assets/templates');
    files.push(...readdirSync(templates).filter((f) => f.endsWith('.json')).map((f) => join(templates, f)));
  } catch {}
  return files.some((file) => {
    try { return readFileSync(file, 'utf8').includes('DynamicJoystick'); } catch { return false; }
  });
}

async function checkDrag(t, game, where) {
  const report = await t.waitFor(game, `a joystick in ${where}`, (r) => r.joysticks.length > 0, 20000);
  const stick = report.joysticks[0].name;
  const axesOf = async () => (await t.debug(game)).joysticks.find((j) => j.name === stick);
  for (const [label, dx, dy, axis, sign] of [
    ['right', DRAG, 0, 'horizontal', 1], ['left', -DRAG, 0, 'horizontal', -1],
    ['up', 0, -DRAG, 'vertical', 1], ['down', 0, DRAG, 'vertical', -1],
  ]) {
    const held = await t.touchDrag(game, pathTo(dx, dy), { onHold: axesOf });
    const other = axis === 'horizontal' ? 'vertical' : 'horizontal';
    if (!held.held || sign * held[axis] < MOVED || Math.abs(held[other]) > MOVED / 2) {
      throw new Error(`${where}: a drag ${label} read ${JSON.stringify(held)}`);
    }
    const released = await axesOf();
    if (released.held || Math.abs(released.horizontal) > AT_REST || Math.abs(released.vertical) > AT_REST) {
      throw new Error(`${where}: after the ${label} drag the stick still reads ${JSON.stringify(released)}`);
    }
  }
}

export async function run(t) {
  const scenes = t.sceneNames();
  let checked = 0;
  if (scenes.includes('ui_showcase')) {
    await checkDrag(t, await t.openGame({ args: ['--scene', 'ui_showcase'] }), 'the UI test scene');
    checked++;
  }
  if (scenes.includes('match') && matchHasJoystick(t.repo)) {
    await checkDrag(t, await t.openGame({ args: ['--scene', 'match'] }), 'the match');
    checked++;
  }
  if (!checked) t.skip('neither the UI test scene nor the match scene has a joystick yet');
}
