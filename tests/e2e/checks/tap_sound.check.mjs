// A tap on a button that plays a sound: the sound starts, the browser's audio is running
// (it starts suspended until the first touch) and nothing is logged as an error.
export const name = 'a tap on a sound button plays it with audio resumed';

const SCENE = 'ui_showcase';
const BUTTON = 'PopButton';
const CLIP = 'pop';

export async function run(t) {
  t.needScene(SCENE);
  const game = await t.openGame({ args: ['--scene', SCENE] });
  const found = await t.waitFor(game, `button ${BUTTON}`, (r) => r.buttons.some((b) => b.name === BUTTON));
  const button = found.buttons.find((b) => b.name === BUTTON);
  const [x, y] = await t.centreOf(game, found, button.rect);
  await game.page.touchscreen.tap(x, y);
  const report = await t.waitFor(game, `the '${CLIP}' sound after tapping ${BUTTON}`,
                                 (r) => r.trace.some((line) => line.kind === 'sound' && line.clip === CLIP));
  if (report.audio === 'none') throw new Error('the page has no audio context: the sound went nowhere');
  await t.waitFor(game, 'the audio context to run after the tap', (r) => r.audio === 'running');
}
