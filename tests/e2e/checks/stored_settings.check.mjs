// Stored settings live in localStorage: a choice survives reloading the page, and a
// damaged value neither stops the game nor is thrown away (it is kept aside).
export const name = 'stored settings in localStorage survive a reload and damage';

const KEY = 'portrait-race/settings';
const SOUND_BUTTON = 'SoundButton';
const SOUND_KEY = 'Sound';
const DAMAGED = '{"levelCount": 1, "Sound": ';

const stored = (game) => game.page.evaluate((key) => localStorage.getItem(key), KEY);

async function checkDamagedValueKeptAside(t) {
  const game = await t.openGame({ beforeStart: (key, text) => localStorage.setItem(key, text), beforeStartArgs: [KEY, DAMAGED] });
  await t.frames(game, 5);
  const aside = await game.page.evaluate((key) => localStorage.getItem(key + '.corrupt'), KEY);
  if (aside !== DAMAGED) throw new Error(`the damaged settings were not kept aside (found ${JSON.stringify(aside)})`);
  const warned = game.console.some((line) => line.includes(KEY) && line.includes('is not valid JSON'));
  if (!warned) throw new Error('no warning named the damaged settings');
}

async function checkChoiceSurvivesReload(t) {
  const game = await t.openGame();
  const report = await t.waitFor(game, `the ${SOUND_BUTTON}`, (r) => r.buttons.some((b) => b.name === SOUND_BUTTON), 20000);
  const [x, y] = await t.centreOf(game, report, report.buttons.find((b) => b.name === SOUND_BUTTON).rect);
  await game.page.touchscreen.tap(x, y);
  await t.frames(game, 5);
  const before = JSON.parse(await stored(game) || '{}');
  if (before[SOUND_KEY] !== 0) throw new Error(`tapping ${SOUND_BUTTON} stored ${JSON.stringify(before)}, expected ${SOUND_KEY}: 0`);
  await t.reload(game);
  await t.frames(game, 5);
  const after = JSON.parse(await stored(game) || '{}');
  if (after[SOUND_KEY] !== 0) throw new Error(`after a reload the settings read ${JSON.stringify(after)}`);
}

export async function run(t) {
  await checkDamagedValueKeptAside(t);
  if (!t.sceneNames().includes('match')) t.skip('no match scene yet: the sound choice is not checked');
  await checkChoiceSurvivesReload(t);
}
