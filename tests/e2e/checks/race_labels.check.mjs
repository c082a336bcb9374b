// A 390 x 844 phone at three device pixels per CSS pixel, a four-team match at level 3
// with the colour-blind shapes on: the race is drawn with its labels (the match's trace
// shows it playing and the picture is not blank). With RACE_E2E_GALLERY=DIR the match is
// also saved there as a PNG (the picture in docs/).
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const name = 'a level-3 match with its labels and team shapes on a phone';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const SETTINGS_KEY = 'portrait-race/settings';
const START_TIMEOUT_MS = 60000;
const MATCH_SCENE = 2;
// Long enough into the race for the rivals to gather crowds.
const INTO_THE_RACE_MS = 9000;

function storeSettings(key, settings) {
  localStorage.setItem(key, settings);
}

export async function run(t) {
  const settings = JSON.stringify({ levelCount: 3, playerName: 'Ada', TeamShapes: 1 });
  const game = await t.openGame({ context: PHONE, beforeStart: storeSettings, beforeStartArgs: [SETTINGS_KEY, settings] });
  await t.waitFor(game, 'the search button', (r) => r.buttons.some((b) => b.name === 'SearchButton'), START_TIMEOUT_MS);
  await game.page.evaluate(() => Module.raceAction('tap:SearchButton'));
  await t.waitFor(game, 'a match that plays',
                  (r) => r.scene === MATCH_SCENE && (r.trace || []).some((e) => e.kind === 'match_state' && e.state === 'Playing'),
                  40000);
  await new Promise((done) => setTimeout(done, INTO_THE_RACE_MS));
  const png = await game.page.screenshot();
  if (process.env.RACE_E2E_GALLERY) writeFileSync(join(process.env.RACE_E2E_GALLERY, 'web_race_labels.png'), png);
  const { width, height, rgba } = t.decodePng(png);
  const seen = new Set();
  for (let i = 0; i < width * height * 4; i += 4 * 97) seen.add((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
  if (seen.size < 50) throw new Error(`the match looks blank: ${seen.size} colours in the picture`);
}
