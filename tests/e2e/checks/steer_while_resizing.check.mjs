// Steering is one long touch, so a slow phone must be able to lower its drawing resolution
// while the thumb is down. Here the device pixel ratio halves while a finger holds the
// joystick pushed to the right: the drawing size must drop under the held finger, and the
// stick must stay held and keep pointing the way it did.
export const name = 'the drawing resolution drops under a steering thumb and the stick keeps its direction';

const SCENE = 'ui_showcase';
// CSS pixels of a portrait phone: press low in the screen, push half a stick radius right.
const PRESS = { x: 195, y: 640 };
const PUSH = 45;
const HOLD_FRAMES = 5;
const SAME_AXES = 0.1;

function finger(x, y) {
  return [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
}

export async function run(t) {
  t.needScene(SCENE);
  const game = await t.openGame({ args: ['--scene', SCENE] });
  const found = await t.waitFor(game, 'a joystick', (r) => r.joysticks.length > 0, 20000);
  const stick = found.joysticks[0].name;
  const stickOf = (report) => report.joysticks.find((j) => j.name === stick);

  const session = await game.context.newCDPSession(game.page);
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger(PRESS.x, PRESS.y) });
  await t.frames(game, HOLD_FRAMES);
  await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: finger(PRESS.x + PUSH, PRESS.y) });
  await t.frames(game, HOLD_FRAMES);
  const pushed = await t.debug(game);
  const before = stickOf(pushed);
  if (!before.held || !(before.horizontal > 0.3)) throw new Error(`the push right read ${JSON.stringify(before)}`);

  const { innerWidth: width, innerHeight: height, devicePixelRatio: ratio } =
    await game.page.evaluate(() => ({ innerWidth, innerHeight, devicePixelRatio }));
  await session.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio / 2, mobile: true });
  const smaller = await t.waitFor(game, 'a smaller drawing size under the held finger', (r) => r.screen[0] < pushed.screen[0]);
  await t.frames(game, HOLD_FRAMES);
  const after = stickOf(await t.debug(game));
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await session.detach();

  if (!after.held || Math.abs(after.horizontal - before.horizontal) > SAME_AXES ||
      Math.abs(after.vertical - before.vertical) > SAME_AXES) {
    throw new Error(`the stick read ${JSON.stringify(before)} at ${pushed.screen.join('x')} and ` +
                    `${JSON.stringify(after)} at ${smaller.screen.join('x')}`);
  }
}
