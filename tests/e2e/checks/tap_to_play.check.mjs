// A first launch opens straight into the match, before any touch, when browsers keep
// sound off: the page shows "Tap to play" over the game's first picture, the countdown
// waits for the tap, and the tap starts the audio before the first beep. A later level
// opens on the finding-players screen, whose search button is the touch: no prompt.
export const name = '"Tap to play" on a first launch starts the countdown with audio running';

const FRAMES_WAITING = 30;
const LEVEL_KEY = 'portrait-race/settings';

export async function run(t) {
  t.needScene('match');
  const game = await t.openGame({ tapToPlay: false });
  await t.waitFor(game, 'the match scene', (r) => r.scene === t.sceneNames().indexOf('match'), 20000);
  await t.frames(game, FRAMES_WAITING);
  const waiting = await t.debug(game);
  const gate = await game.page.evaluate(() => {
    const element = document.getElementById('gate');
    return element && !element.hidden ? element.textContent.trim() : null;
  });
  if (gate !== 'Tap to play') throw new Error(`a first launch shows ${JSON.stringify(gate)}, not "Tap to play"`);
  if (!waiting.awaitingTap) throw new Error('the game does not wait for the tap');
  if (waiting.trace.some((line) => line.kind === 'countdown')) throw new Error('the countdown began before the tap');
  t.expectRendered(await t.screenshot(game), 'the first picture under "Tap to play"');

  await game.page.tap('#gate');
  const counting = await t.waitFor(game, 'the countdown after the tap', (r) => r.trace.some((line) => line.kind === 'countdown'));
  if (counting.audio !== 'running') throw new Error(`the countdown began with the audio ${counting.audio}`);
  const beep = await t.waitFor(game, 'the first beep', (r) => r.trace.some((line) => line.kind === 'sound'));
  if (beep.audio !== 'running') throw new Error(`the first beep played with the audio ${beep.audio}`);
  if (await game.page.evaluate(() => !document.getElementById('gate').hidden)) throw new Error('"Tap to play" stays after the tap');

  const later = await t.openGame({
    tapToPlay: false,
    beforeStart: (key) => localStorage.setItem(key, JSON.stringify({ levelCount: 2 })),
    beforeStartArgs: [LEVEL_KEY],
  });
  await t.frames(game, 5);
  if ((await t.debug(later)).awaitingTap) throw new Error('a later level, which opens on the search screen, waits for a tap');
}
