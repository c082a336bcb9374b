// After a first visit the game plays with the network gone: the service worker kept the
// page and its files. A new version deployed to the server takes over on the next visit
// (no player stuck on an old build), and then plays offline in its turn.
import { cpSync, appendFileSync, mkdtempSync, rmSync } from 'node:fs';
import { execFile } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

export const name = 'offline after the first visit, and a new version taking over';

const FRAMES_TO_SETTLE = 20;
const PLAYING_THE_COPY = 'playing the copy kept on this device';
const SAYS_WITHIN_MS = 10000;

// Everything the page and the worker keep: the cache names and the files in them.
async function offlineCopy(game) {
  return game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = (await caches.keys()).filter((key) => key.startsWith('race-'));
    const files = [];
    for (const key of names) files.push(...(await (await caches.open(key)).keys()).map((r) => new URL(r.url).pathname));
    return { names, files };
  });
}

const pageVersion = (game) => game.page.evaluate(() => window.raceE2eVersion || 1);

// The server is gone: every request to it fails, as on a phone without network. (The
// browser's offline emulation is not used: it leaves the worker's update check hanging,
// and that queues every later update behind it, which no real phone does.)
async function expectPlaysOffline(t, game, server, what) {
  await server.stop();
  const before = game.console.length;
  await t.reload(game);
  await t.frames(game, FRAMES_TO_SETTLE);
  t.expectRendered(await t.screenshot(game), `${what}, reloaded offline`);
  // The look for a newer version fails without a network; the page says it plays the
  // copy it keeps, never that it has none.
  const said = () => game.console.slice(before).filter((line) => line.startsWith('race: '));
  const deadline = Date.now() + SAYS_WITHIN_MS;
  while (!said().some((line) => line.includes(PLAYING_THE_COPY)) && Date.now() < deadline) {
    await new Promise((done) => setTimeout(done, 100));
  }
  const lines = said();
  if (lines.some((line) => line.includes('no offline copy'))) {
    throw new Error(`${what}: offline, the page says it has no offline copy while it plays from it: ${lines.join(' | ')}`);
  }
  if (!lines.some((line) => line.includes(PLAYING_THE_COPY))) {
    throw new Error(`${what}: offline, the page never says it plays the copy it keeps: ${lines.join(' | ')}`);
  }
}

// A copy of the linker's output packed as a site of its own; `mark` goes into the script
// as a new version would.
async function packSite(t, stage, site, mark) {
  if (mark) appendFileSync(join(stage, 'race.js'), `\nwindow.raceE2eVersion = ${mark};\n`);
  await promisify(execFile)('python3', [join(t.repo, 'cmake/pack_web_site.py'), stage, join(t.repo, 'web'), site]);
}

export async function run(t) {
  const scratch = mkdtempSync(join(tmpdir(), 'race-offline-'));
  const stage = join(scratch, 'stage');
  const site = join(scratch, 'site');
  try {
    cpSync(t.webStageDir, stage, { recursive: true });
    await packSite(t, stage, site, 0);

    const browser = await t.launchBrowserWithout(['--disable-gpu', '--disable-background-networking']);
    let server = await t.startWebServer(site);
    const game = await t.openGame({ origin: server.origin, browser });
    const first = await offlineCopy(game);
    if (first.names.length !== 1) throw new Error(`the first visit left caches ${JSON.stringify(first.names)}`);
    await expectPlaysOffline(t, game, server, 'the first version');

    // A new deploy on the same address.
    await packSite(t, stage, site, 2);
    server = await t.startWebServer(site, new URL(server.origin).port);
    await t.reload(game);
    if ((await pageVersion(game)) !== 2) throw new Error('the reload after a new deploy still runs the old build');
    const deadline = Date.now() + 20000;
    let copy;
    do {
      copy = await offlineCopy(game);
      if (copy.names.length === 1 && copy.names[0] !== first.names[0]) break;
      await new Promise((done) => setTimeout(done, 100));
    } while (Date.now() < deadline);
    if (copy.names.length !== 1 || copy.names[0] === first.names[0]) {
      const registration = await game.page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return r && { installing: r.installing && r.installing.state, waiting: r.waiting && r.waiting.state, active: r.active && r.active.state };
      });
      throw new Error(`the new version's worker did not take over the offline copy: caches ${JSON.stringify(copy.names)}, registration ${JSON.stringify(registration)}`);
    }
    await expectPlaysOffline(t, game, server, 'the new version');
    if ((await pageVersion(game)) !== 2) throw new Error('offline, the page went back to the old build');
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}
