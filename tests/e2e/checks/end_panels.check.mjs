// A 390 x 844 phone at three device pixels per CSS pixel, with a notch and a home bar:
// the dimmed backdrop of the name entry and of each end panel covers the whole screen,
// the strips beside the safe area included, and the finding-players screen shows the
// player's card. With RACE_E2E_GALLERY=DIR the screens are also saved there as PNGs
// (the pictures in docs/).
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const name = 'backdrops of the name entry and the end panels fill a notched phone';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const NOTCH_CSS = 47;
const HOME_BAR_CSS = 34;
const SETTINGS_KEY = 'portrait-race/settings';
const START_TIMEOUT_MS = 60000;
const MATCH_SCENE = 2;
const RIVALS_IN_MS = 4800;
// The game's sky and stage are light; under the backdrop they are dimmed to below this
// mean brightness (0-255). The bright strips a backdrop stopping at the safe area left
// were above 150.
const DIMMED_BELOW = 120;
const PANELS = [
  { action: 'lose', panel: 'level_failed', seconds: 1.5, file: 'web_level_failed.png' },
  { action: 'win', panel: 'level_complete', seconds: 4.5, file: 'web_level_complete.png' },
  { action: 'draw', panel: 'level_draw', seconds: 1.5, file: 'web_level_draw.png' },
];

function pretendNotch(top, bottom, key, settings) {
  localStorage.setItem(key, settings);
  document.addEventListener('DOMContentLoaded', () => {
    const style = document.createElement('style');
    style.textContent = `#safe-area { padding: ${top}px 0 ${bottom}px 0 !important; }`;
    document.head.appendChild(style);
  });
}

function meanBrightness({ width, height, rgba }, top, bottom) {
  let sum = 0;
  let count = 0;
  for (let y = Math.round(top * height); y < Math.round(bottom * height); y++) {
    for (let x = 0; x < width; x++) {
      const i = (y * width + x) * 4;
      sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3;
      count++;
    }
  }
  return count ? sum / count : 0;
}

async function shoot(t, game, what, file) {
  const png = await game.page.screenshot();
  if (process.env.RACE_E2E_GALLERY) writeFileSync(join(process.env.RACE_E2E_GALLERY, file), png);
  return t.decodePng(png);
}

function expectDimmedEdges(image, what) {
  const top = meanBrightness(image, 0, NOTCH_CSS / PHONE.viewport.height);
  const bottom = meanBrightness(image, 1 - HOME_BAR_CSS / PHONE.viewport.height, 1);
  if (top > DIMMED_BELOW || bottom > DIMMED_BELOW) {
    throw new Error(`${what}: the strips beside the safe area are not dimmed (mean brightness top ${top.toFixed(0)}, bottom ${bottom.toFixed(0)})`);
  }
}

// Whether the game's recent trace holds an event of this kind, with the field's value,
// after the given frame.
const tracedSince = (report, frame, kind, key, value) =>
  (report.trace || []).some((event) => event.kind === kind && event[key] === value && event.frame > frame);

export async function run(t) {
  const settings = JSON.stringify({ levelCount: 3, playerName: 'Ada' });
  const game = await t.openGame({ context: PHONE, beforeStart: pretendNotch, beforeStartArgs: [NOTCH_CSS, HOME_BAR_CSS, SETTINGS_KEY, settings] });
  const search = await t.waitFor(game, 'the search button', (r) => r.buttons.some((b) => b.name === 'SearchButton'), START_TIMEOUT_MS);
  await t.frames(game, 30);
  await shoot(t, game, 'the finding-players screen', 'web_finding_players.png');

  // The player's own card opens the name entry.
  const card = search.buttons.find((b) => b.name === 'PlayerCard');
  if (!card) throw new Error(`no player's card among the buttons: ${search.buttons.map((b) => b.name)}`);
  const [cx, cy] = await t.centreOf(game, search, card.rect);
  await game.page.touchscreen.tap(cx, cy);
  await t.waitFor(game, 'the name entry', (r) => r.buttons.some((b) => b.name === 'GoButton'));
  await t.frames(game, 20);
  expectDimmedEdges(await shoot(t, game, 'the name entry', 'web_name_entry.png'), 'the name entry');

  const named = (await t.debug(game)).frame;
  await game.page.evaluate(() => Module.raceAction('tap:GoButton'));
  await t.waitFor(game, 'the finding-players screen again',
                  (r) => tracedSince(r, named, 'scene_load', 'index', 1) && r.buttons.some((b) => b.name === 'SearchButton'), 30000);
  await game.page.evaluate(() => Module.raceAction('tap:SearchButton'));
  // All three rivals are in 4.5 s after the search; the match loads at 6 s.
  await new Promise((done) => setTimeout(done, RIVALS_IN_MS));
  await shoot(t, game, 'the rivals found', 'web_finding_players_found.png');
  let since = (await t.debug(game)).frame;
  for (const { action, panel, seconds, file } of PANELS) {
    const playing = await t.waitFor(game, 'a match that plays',
                                    (r) => r.scene === MATCH_SCENE && tracedSince(r, since, 'match_state', 'state', 'Playing'), 40000);
    await game.page.evaluate((name) => Module.raceAction(name), action);
    await new Promise((done) => setTimeout(done, seconds * 1000));
    await t.waitFor(game, `the ${panel} panel`, (r) => tracedSince(r, playing.frame, 'panel', 'panel', panel), 20000);
    await t.frames(game, 20);
    expectDimmedEdges(await shoot(t, game, panel, file), `the ${panel} panel`);
    since = (await t.debug(game)).frame;
    await game.page.evaluate(() => Module.raceAction('reload_level'));
  }
}
