// A 390 x 844 phone at three device pixels per CSS pixel, a four-team match at level 3
// with the colour-blind shapes on: the race is drawn with its labels (the match's trace
// shows it playing and the picture is not blank). With RACE_E2E_GALLERY=DIR the match is
// also saved there as a PNG, and the pilot then plays a level-3 match for each picture of
// the race's set, taken at its moment in the trace (the pictures in docs/race_labels.md).
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const name = 'a level-3 match with its labels and team shapes on a phone';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const SETTINGS_KEY = 'portrait-race/settings';
const START_TIMEOUT_MS = 60000;
const MATCH_SCENE = 2;
// Long enough into the race for the rivals to gather crowds.
const INTO_THE_RACE_MS = 9000;

// How long the gallery waits for a picture's moment: a whole match on a loaded machine.
const MOMENT_TIMEOUT_MS = 240000;
// Close enough, in world units, for the player's leader to stand in a rival's crowd.
const IN_A_CROWD = 1.5;
const A_CROWD = 5;

function storeSettings(key, settings) {
  localStorage.setItem(key, settings);
}

// The moments: each looks at the trace lines of the last few frames.
const ofPlayer = (e) => e.team === 0;
const playingFor = (ms) => ({ ms, test: (trace) => trace.some((e) => e.kind === 'match_state' && e.state === 'Playing') });
// Leader lines come for every team in the same frame.
const leaderInACrowd = {
  ms: 0,
  test: (trace) => {
    const leaders = trace.filter((e) => e.kind === 'leader');
    const player = leaders.filter(ofPlayer).pop();
    if (!player) return false;
    return leaders.some((e) => e.frame === player.frame && e.team !== 0 && e.followers >= A_CROWD && e.floor === player.floor &&
                               Math.hypot(e.position[0] - player.position[0], e.position[2] - player.position[2]) < IN_A_CROWD);
  },
};
// A wall fills in bursts a few hundredths of a second apart: the moment is a pause in the
// player's stacking with its wall part built.
const STACKING_PAUSE_S = 0.3;
const wallHalfBuilt = {
  ms: 0,
  test: (trace) => {
    const stacked = trace.filter((e) => e.kind === 'stacked' && ofPlayer(e)).pop();
    const now = trace.length ? trace[trace.length - 1].t : 0;
    return stacked && stacked.count >= 3 && stacked.count <= 8 && now - stacked.t > STACKING_PAUSE_S;
  },
};
// While the player's leader hands its crowd to its bridge, the pushers on their way to the
// drum and the blockers coming the other way.
const bridgeContested = { ms: 600, test: (trace) => trace.some((e) => e.kind === 'pusher_added' && ofPlayer(e) && e.count >= 4) };
const GALLERY = [
  { file: 'web_race_counts_tags.png', args: ['--autoplay', '--seed', '1'], moment: playingFor(9000) },
  { file: 'web_race_leader_in_crowd.png', args: ['--autoplay', '--seed', '1'], moment: leaderInACrowd },
  { file: 'web_race_walls.png', args: ['--autoplay=tower', '--seed', '5'], moment: wallHalfBuilt },
  { file: 'web_bridge_contested.png', args: ['--autoplay=bridge', '--seed', '2'], moment: bridgeContested },
];

async function takeGallery(t, directory) {
  const settings = JSON.stringify({ playerName: 'Ada' });
  for (const { file, args, moment } of GALLERY) {
    const game = await t.openGame({ context: PHONE, args: ['--level', '3', ...args],
                                    beforeStart: storeSettings, beforeStartArgs: [SETTINGS_KEY, settings] });
    await t.waitFor(game, `the moment of ${file}`, (r) => r.scene === MATCH_SCENE && moment.test(r.trace || []),
                    MOMENT_TIMEOUT_MS);
    await new Promise((done) => setTimeout(done, moment.ms));
    writeFileSync(join(directory, file), await game.page.screenshot());
    await game.context.close();
  }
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
  if (process.env.RACE_E2E_GALLERY) await takeGallery(t, process.env.RACE_E2E_GALLERY);
}
