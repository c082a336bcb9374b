// The game lowers its drawing resolution on its own when frames run long, and a slow
// phone does so at any moment, also while a finger is on the screen. A tap lifted just as
// the resolution changes must still land where the finger was: here the device pixel
// ratio halves between the press and the lift on the name field, which must take focus.
export const name = 'a tap lifted as the drawing resolution changes still lands on its field';

const SCENE = 'ui_showcase';
const FIELD = 'NameField';
const HOLD_FRAMES = 3;

export async function run(t) {
  t.needScene(SCENE);
  const game = await t.openGame({ args: ['--scene', SCENE] });
  const found = await t.waitFor(game, `field ${FIELD}`, (r) => r.inputFields.some((f) => f.name === FIELD));
  const [x, y] = await t.centreOf(game, found, found.inputFields.find((f) => f.name === FIELD).rect);
  const before = found.screen;

  const session = await game.context.newCDPSession(game.page);
  const finger = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger });
  await t.frames(game, HOLD_FRAMES);
  const { innerWidth: width, innerHeight: height, devicePixelRatio: ratio } =
    await game.page.evaluate(() => ({ innerWidth, innerHeight, devicePixelRatio }));
  await session.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio / 2, mobile: true });
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });

  const after = await t.waitFor(game, 'the smaller drawing size', (r) => r.screen[0] < before[0]);
  await t.frames(game, HOLD_FRAMES);
  const report = await t.debug(game);
  await session.detach();
  if (!report.inputFields.find((f) => f.name === FIELD).focused) {
    throw new Error(`${FIELD} did not take focus from a tap lifted while the drawing size went from ` +
                    `${before.join('x')} to ${after.screen.join('x')}`);
  }
}
