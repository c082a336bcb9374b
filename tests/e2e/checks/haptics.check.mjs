// A vibration the game asks for reaches navigator.vibrate on the web, and switching
// haptics off silences it. Winning the match is the game's success vibration.
export const name = 'haptic requests become navigator.vibrate calls';

// Records every call instead of buzzing; runs before the game's scripts, with the stored
// settings the run starts from.
function recordVibrations(settingsKey, settings) {
  if (settings) localStorage.setItem(settingsKey, settings);
  window.vibrations = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true,
    value: (pattern) => { window.vibrations.push(pattern); return true; },
  });
}

const haptics = (report) => report.trace.filter((line) => line.kind === 'haptic');

const SETTINGS_KEY = 'portrait-race/settings';
const HAPTICS_OFF = JSON.stringify({ Haptic: 0 });

async function winAndCollect(t, settings) {
  const game = await t.openGame({ beforeStart: recordVibrations, beforeStartArgs: [SETTINGS_KEY, settings] });
  await game.page.evaluate(() => Module.raceAction('win'));
  const report = await t.waitFor(game, 'a haptic request after winning', (r) => haptics(r).length > 0);
  return { requests: haptics(report), vibrations: await game.page.evaluate(() => window.vibrations) };
}

export async function run(t) {
  if (!t.sceneNames().includes('match')) t.skip('no match scene yet: nothing asks for a vibration');
  const on = await winAndCollect(t, null);
  const played = on.requests.filter((line) => !line.dropped);
  if (played.length === 0) throw new Error(`every haptic request was dropped: ${JSON.stringify(on.requests)}`);
  if (on.vibrations.length !== played.length || on.vibrations.some((p) => !Array.isArray(p) || p.length === 0)) {
    throw new Error(`${played.length} played requests made these vibrate calls: ${JSON.stringify(on.vibrations)}`);
  }

  const off = await winAndCollect(t, HAPTICS_OFF);
  if (off.requests.some((line) => !line.dropped) || off.vibrations.length > 0) {
    throw new Error(`with haptics off: requests ${JSON.stringify(off.requests)}, vibrate calls ${JSON.stringify(off.vibrations)}`);
  }
}
