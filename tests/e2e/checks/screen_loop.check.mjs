// The loop a new player goes through on a phone: the first match is won, the level
// complete panel comes up, continue leads to the name entry, where the rival who races at
// level 2 joins with a name and a flag, and to the finding-players screen, where a tap on the search
// brings in the rival, and the next match is one level higher; that one is lost, and
// retry plays the same level again; after a restart the player's card shows the name.
// Every step is a finger on the screen, as a player's.
export const name = 'win, continue, name, finding players, the next level, a loss and retry, the name kept';

const SETTINGS_KEY = 'portrait-race/settings';
const NAME = 'Grace';
const NAME_KEY = 'playerName';
const SCENE_FINDING_PLAYERS = 1;
const SCENE_MATCH = 2;
// The panel comes 3.5 s after the win; the rivals' search and loading take 6 s.
const STEP_TIMEOUT_MS = 30000;
// The name entry calls in the rivals who race at the next level: at level 2, team 1 alone.
const RIVALS_JOINING = 1;

function freshInstall(key) {
  localStorage.removeItem(key);
}

// Every trace line seen so far: the report keeps only the latest ones.
function traceLog() {
  const lines = [];
  const keys = new Set();
  return {
    lines,
    take(report) {
      for (const line of report.trace) {
        const key = JSON.stringify(line);
        if (!keys.has(key)) {
          keys.add(key);
          lines.push(line);
        }
      }
    },
    has(kind, test = () => true) { return lines.some((line) => line.kind === kind && test(line)); },
  };
}

async function tapButton(t, game, log, buttonName) {
  const report = await t.waitFor(game, `the ${buttonName}`, (r) => {
    log.take(r);
    return r.buttons.some((b) => b.name === buttonName);
  }, STEP_TIMEOUT_MS);
  const [x, y] = await t.centreOf(game, report, report.buttons.find((b) => b.name === buttonName).rect);
  const [width, height] = await game.page.evaluate(() => [innerWidth, innerHeight]);
  if (x < 0 || y < 0 || x > width || y > height) throw new Error(`${buttonName} lies off the screen at ${x}, ${y}`);
  await game.page.touchscreen.tap(x, y);
}

// The texts shown now whose path from the root ends in `suffix`.
function textsAt(report, suffix) {
  return report.texts.filter((shown) => shown.path.endsWith(suffix)).map((shown) => shown.text);
}

async function waitForTrace(t, game, log, what, kind, test) {
  try {
    await t.waitFor(game, what, (r) => {
      log.take(r);
      return log.has(kind, test);
    }, STEP_TIMEOUT_MS);
  } catch (error) {
    const recent = log.lines.slice(-12).map((line) => JSON.stringify(line)).join('\n  ');
    throw new Error(`${error.message.split(';')[0]}; the last lines of the trace:\n  ${recent}`);
  }
}

export async function run(t) {
  t.needScene('match');
  t.needScene('finding_players');
  const game = await t.openGame({ beforeStart: freshInstall, beforeStartArgs: [SETTINGS_KEY] });
  const log = traceLog();
  await t.waitFor(game, 'the first match', (r) => { log.take(r); return r.scene === SCENE_MATCH; }, STEP_TIMEOUT_MS);
  if (!log.has('match_level', (l) => l.level === 1)) throw new Error('a fresh install did not start at level 1');

  await game.page.evaluate(() => Module.raceAction('win'));
  await waitForTrace(t, game, log, 'the level complete panel', 'panel', (l) => l.panel === 'level_complete');
  if (!log.has('confetti')) throw new Error('the level complete panel came without its confetti');
  const panel = await t.screenshot(game);
  t.expectRendered(panel, 'the level complete panel');

  await tapButton(t, game, log, 'ContinueButton');
  await waitForTrace(t, game, log, 'the name entry', 'panel', (l) => l.panel === 'name_entry');
  const stored = JSON.parse(await game.page.evaluate((key) => localStorage.getItem(key), SETTINGS_KEY) || '{}');
  if (stored.levelCount !== 2) throw new Error(`continue stored ${JSON.stringify(stored)}, expected levelCount 2`);

  const field = await t.waitFor(game, 'the name field', (r) => r.inputFields.some((f) => f.name === 'NameField'));
  const [fx, fy] = await t.centreOf(game, field, field.inputFields.find((f) => f.name === 'NameField').rect);
  await game.page.touchscreen.tap(fx, fy);
  await t.waitFor(game, 'the name field to take focus', (r) => r.inputFields.some((f) => f.name === 'NameField' && f.focused));
  await game.page.keyboard.type(NAME);
  await game.page.keyboard.press('Enter');
  await t.waitFor(game, 'the typed name', (r) => r.inputFields.some((f) => f.name === 'NameField' && f.text === NAME));
  await tapButton(t, game, log, 'GoButton');
  await waitForTrace(t, game, log, 'the name to be chosen', 'name_chosen', (l) => l.player && l.name === NAME);

  // The opponents join, "Starting race" runs, and the finding-players screen opens again.
  const chosenAt = log.lines.find((l) => l.kind === 'name_chosen' && l.player).frame;
  await waitForTrace(t, game, log, 'the finding-players screen to open again', 'scene_load',
                     (l) => l.index === SCENE_FINDING_PLAYERS && l.frame > chosenAt);
  const reopenedAt = log.lines.find((l) => l.kind === 'scene_load' && l.frame > chosenAt).frame;
  const joined = log.lines.filter((l) => l.kind === 'name_chosen' && !l.player && l.frame > chosenAt && l.frame < reopenedAt);
  if (joined.length !== RIVALS_JOINING || joined.some((l) => !l.name || !l.flag)) {
    throw new Error(`the rivals who joined before the race were ${JSON.stringify(joined)}, expected ${RIVALS_JOINING} with names and flags`);
  }
  await tapButton(t, game, log, 'SearchButton');
  await waitForTrace(t, game, log, 'the rival to be found', 'player_found', (l) => l.team === 1);
  const finding = await t.screenshot(game);
  t.expectRendered(finding, 'the finding-players screen');

  await waitForTrace(t, game, log, 'the next match', 'match_level', (l) => l.level === 2);
  const report = await t.waitFor(game, 'the match scene', (r) => r.scene === SCENE_MATCH, STEP_TIMEOUT_MS);
  log.take(report);
  const presses = log.lines.filter((l) => l.kind === 'button' && l.acted).map((l) => l.button);
  if (presses.join(',') !== 'continue,go,search') throw new Error(`the presses that acted were ${presses.join(', ')}`);

  // A lost match: retry leads through the finding-players screen to the same level.
  const secondMatchAt = log.lines.find((l) => l.kind === 'match_level' && l.level === 2).frame;
  await game.page.evaluate(() => Module.raceAction('lose'));
  await waitForTrace(t, game, log, 'the level failed panel', 'panel', (l) => l.panel === 'level_failed' && l.frame > secondMatchAt);
  await tapButton(t, game, log, 'RetryButton');
  await waitForTrace(t, game, log, 'the finding-players screen after retry', 'scene_load',
                     (l) => l.index === SCENE_FINDING_PLAYERS && l.frame > secondMatchAt);
  await tapButton(t, game, log, 'SearchButton');
  await waitForTrace(t, game, log, 'the retried match', 'match_level', (l) => l.frame > secondMatchAt);
  const retried = log.lines.find((l) => l.kind === 'match_level' && l.frame > secondMatchAt);
  const afterRetry = JSON.parse(await game.page.evaluate((key) => localStorage.getItem(key), SETTINGS_KEY) || '{}');
  if (retried.level !== 2 || afterRetry.levelCount !== 2) {
    throw new Error(`retry played level ${retried.level} with ${JSON.stringify(afterRetry)} stored, expected level 2 again`);
  }

  // A restart keeps the name: the finding-players screen opens without asking again.
  await t.reload(game);
  const restarted = await t.waitFor(game, 'the finding-players screen after a restart',
                                    (r) => r.scene === SCENE_FINDING_PLAYERS && r.buttons.some((b) => b.name === 'SearchButton'));
  await t.frames(game, 10);
  const again = await t.debug(game);
  if (again.inputFields.some((f) => f.name === 'NameField') || !restarted.buttons.some((b) => b.name === 'PlayerCard')) {
    throw new Error('after a restart the name entry asked again, or the player card is missing');
  }
  const onCard = textsAt(again, '/PlayerCard/Name');
  if (onCard.length !== 1 || onCard[0] !== NAME) throw new Error(`after a restart the player's card shows ${JSON.stringify(onCard)}`);
  const kept = JSON.parse(await game.page.evaluate((key) => localStorage.getItem(key), SETTINGS_KEY) || '{}');
  if (kept[NAME_KEY] !== NAME) throw new Error(`the stored settings hold ${JSON.stringify(kept)} after a restart`);
}
