// Runs every check in checks/ against the web build (headless chromium through Playwright,
// a portrait phone with touch) and the desktop build (under Xvfb). A check is a module
// exporting `name` and `async run(t)`; `t` is the harness below. Any console error on a
// page fails its check. A check that cannot run here (a tool or a scene is missing) calls
// t.skip(reason), which is printed. Usage: node tests/e2e/run.mjs [substring of check file names]
import { createRequire } from 'node:module';
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { decodePng } from './lib/png.mjs';
import { colourStats, countNear, expectRendered } from './lib/frame_check.mjs';
import { expectMatchColours, expectShowcaseHumans } from './lib/scene_colours.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const webDir = process.env.RACE_WEB_DIR || join(repo, 'build/web/site');
const desktopBinary = process.env.RACE_DESKTOP_BINARY || join(repo, 'build/desktop/race');

// Debian's chromium, never a downloaded one; SwiftShader gives WebGL2 without a GPU.
const CHROMIUM = process.env.RACE_CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_FLAGS = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
];
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const START_TIMEOUT_MS = 60000;
const SERVER_START_MS = 10000;
const WAIT_POLL_MS = 50;

class Skip extends Error {}

// tools/serve-web.py on a loopback port (any free one by default), as ./play --web serves
// a phone: compressed copies, cache headers. Resolves to { origin, stop() }.
export function startWebServer(directory, port = 0) {
  const server = spawn('python3', [join(repo, 'tools/serve-web.py'), directory, String(port), '127.0.0.1'],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((done, fail) => {
    let output = '';
    let started = false;
    const timer = setTimeout(() => fail(new Error(`serve-web.py did not start: ${output}`)), SERVER_START_MS);
    const exited = (code) => fail(new Error(`serve-web.py exited with ${code}: ${output}`));
    // The server logs every request: the pipes are drained for as long as it runs.
    const read = (chunk) => {
      if (started) return;
      output += chunk;
      const port = output.match(/on 127\.0\.0\.1:(\d+)/);
      if (!port) return;
      started = true;
      clearTimeout(timer);
      server.off('exit', exited);
      const stopped = new Promise((finish) => server.once('exit', finish));
      done({ origin: `http://127.0.0.1:${port[1]}`, stop: () => { server.kill(); return stopped; } });
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('exit', exited);
  });
}

// Playwright and the browser, or why the browser checks cannot run on this machine.
// `leftOut` are flags this launch goes without.
async function launchBrowser(leftOut = []) {
  if (process.env.RACE_E2E_NO_WEB) return { whyNot: process.env.RACE_E2E_NO_WEB };
  if (!existsSync(CHROMIUM)) return { whyNot: `no chromium at ${CHROMIUM} (tools/install-deps --web installs it)` };
  let chromium;
  try {
    ({ chromium } = createRequire(join(repo, 'tools/package.json'))('playwright-core'));
  } catch {
    return { whyNot: 'playwright-core is not installed in tools/node_modules (tools/install-deps --web installs it)' };
  }
  const args = CHROMIUM_FLAGS.filter((flag) => !leftOut.includes(flag));
  return { browser: await chromium.launch({ executablePath: CHROMIUM, args }) };
}

class Harness {
  constructor({ browser, whyNot }, origin, scratch) {
    this.browser = browser;
    this.noBrowserReason = whyNot;
    this.origin = origin;
    this.scratch = scratch;
    this.pages = [];
    this.ownBrowsers = [];
    this.decodePng = decodePng;
    this.expectRendered = expectRendered;
    this.colourStats = colourStats;
    this.countNear = countNear;
    this.expectMatchColours = expectMatchColours;
    this.expectShowcaseHumans = expectShowcaseHumans;
    this.repo = repo;
    this.webDir = webDir;
    // What the linker wrote before the site was packed (cmake/pack_web_site.py).
    this.webStageDir = join(dirname(webDir), 'stage');
    this.startWebServer = startWebServer;
    this.phone = PHONE;
  }

  skip(reason) { throw new Skip(reason); }

  // A browser for one check, launched without some of the usual flags; it is closed with
  // the check's pages. (With --disable-gpu or --disable-background-networking, chromium
  // leaves a service worker's update check hanging once the server went away.)
  async launchBrowserWithout(flags) {
    if (!this.browser) this.skip(this.noBrowserReason);
    const { browser } = await launchBrowser(flags);
    this.ownBrowsers.push(browser);
    return browser;
  }

  // The project's scene names in build order, from the assets the build packs.
  sceneNames() {
    const project = JSON.parse(readFileSync(join(repo, 'assets/settings/project.json'), 'utf8'));
    return (project.scenes || []).map((file) => file.replace(/\.json$/, ''));
  }

  // A scene's file, parsed: what a check expects to see is read from the scene itself.
  sceneFile(scene) {
    return JSON.parse(readFileSync(join(repo, 'assets/scenes', `${scene}.json`), 'utf8'));
  }

  // Skips the check unless the scene is in the project's scene list.
  needScene(scene) {
    if (!this.sceneNames().includes(scene)) {
      this.skip(`scene '${scene}' is not in assets/settings/project.json yet`);
    }
  }

  // The game's own report (Module.raceDebug()).
  async debug(game) {
    return game.page.evaluate(() => Module.raceDebug());
  }

  // Polls the debug report until `test(report)` is true; throws with `what` and the last
  // report after `timeoutMs`.
  async waitFor(game, what, test, timeoutMs = 10000) {
    const end = Date.now() + timeoutMs;
    let report;
    for (;;) {
      report = await this.debug(game);
      if (test(report)) return report;
      if (Date.now() > end) {
        throw new Error(`timed out waiting for ${what}; last report: ${JSON.stringify(report).slice(0, 2000)}`);
      }
      await new Promise((done) => setTimeout(done, WAIT_POLL_MS));
    }
  }

  // One finger on the screen through the DevTools protocol: Playwright's touchscreen only
  // taps. Points are CSS pixels; `points` run from the press to the release.
  async touchDrag(game, points, { stepFrames = 2, onHold } = {}) {
    const session = await game.context.newCDPSession(game.page);
    const touch = ([x, y]) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touch(points[0]) });
    await this.frames(game, stepFrames);
    for (const point of points.slice(1)) {
      await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touch(point) });
      await this.frames(game, stepFrames);
    }
    const held = onHold ? await onHold() : undefined;
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await this.frames(game, stepFrames);
    await session.detach();
    return held;
  }

  // The centre of a debug-report rect ([x, y, w, h] in drawable pixels) in the page's CSS
  // pixels. The game may draw below the device pixel ratio, and a letterboxed canvas does
  // not start at the page's corner. The scale comes from the report's own drawable size:
  // a busy machine makes the game drop its resolution, which may happen between the
  // report and this call, and the canvas's size now would put the tap elsewhere.
  async centreOf(game, report, rect) {
    const { left, top, cssWidth } = await game.page.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return { left: box.left, top: box.top, cssWidth: box.width };
    });
    const ratio = report.screen[0] / cssWidth;
    return [left + (rect[0] + rect[2] / 2) / ratio, top + (rect[1] + rect[3] / 2) / ratio];
  }

  // The match's first picture as a player sees it behind "Tap to play", with the prompt
  // hidden for the screenshot. The game's clock stands still there, so the picture is the
  // same however slow this machine is. Needs a page opened with tapToPlay: false.
  async firstPicture(game) {
    const match = this.sceneNames().indexOf('match');
    await game.page.waitForFunction((scene) => Module.raceFirstFrames && Module.raceFirstFrames[scene] &&
                                                !document.getElementById('gate').hidden, match, { timeout: START_TIMEOUT_MS });
    await this.frames(game, 3);
    await game.page.evaluate(() => { document.getElementById('gate').style.visibility = 'hidden'; });
    const image = await this.screenshot(game);
    await game.page.evaluate(() => { document.getElementById('gate').style.visibility = ''; });
    return image;
  }

  // Taps the "Tap to play" prompt if the game shows one, and waits until it took the tap.
  async tapToPlay(game) {
    const report = await this.debug(game);
    if (!report.awaitingTap) return;
    await game.page.waitForSelector('#gate:not([hidden])', { timeout: START_TIMEOUT_MS });
    if (game.touch) await game.page.tap('#gate');
    else await game.page.click('#gate');
    await this.waitFor(game, 'the game to take the tap on "Tap to play"', (r) => !r.awaitingTap);
  }

  // Opens the game in a fresh phone context and waits for its first scene. `args` are
  // game flags (e.g. ['--scene', 'showcase']); `beforeStart(...beforeStartArgs)` runs in
  // the page before the game's own scripts, on the first load only. A first launch opens
  // on "Tap to play": it is tapped unless `tapToPlay` is false.
  async openGame({ args = [], context = PHONE, beforeStart, beforeStartArgs = [], tapToPlay = true, origin, browser } = {}) {
    if (!this.browser) this.skip(this.noBrowserReason);
    const browserContext = await (browser || this.browser).newContext(context);
    if (beforeStart) {
      await browserContext.addInitScript(([source, values]) => {
        if (sessionStorage.getItem('race-e2e-started')) return;
        sessionStorage.setItem('race-e2e-started', '1');
        (0, eval)(`(${source})`)(...values);
      }, [beforeStart.toString(), beforeStartArgs]);
    }
    const page = await browserContext.newPage();
    const game = { page, context: browserContext, errors: [], console: [], touch: Boolean(context.hasTouch) };
    page.on('console', (message) => {
      game.console.push(message.text());
      if (message.type() === 'error') game.errors.push(message.text());
    });
    page.on('pageerror', (error) => game.errors.push(String(error)));
    this.pages.push(game);
    const query = args.map((arg) => 'arg=' + encodeURIComponent(arg)).join('&');
    await this.started(game, () => page.goto(`${origin || this.origin}/${query ? '?' + query : ''}`));
    if (tapToPlay) await this.tapToPlay(game);
    return game;
  }

  // Reloads the page and waits for the game to start again (tapping "Tap to play").
  async reload(game, { tapToPlay = true } = {}) {
    await this.started(game, () => game.page.reload());
    if (tapToPlay) await this.tapToPlay(game);
  }

  async started(game, navigate) {
    const sceneLoaded = game.page.waitForEvent('console', {
      predicate: (message) => message.text().includes('race: loaded scene'), timeout: START_TIMEOUT_MS,
    });
    await navigate();
    await sceneLoaded;
    await game.page.waitForFunction(() => typeof Module !== 'undefined' && typeof Module.raceDebug === 'function',
                                    null, { timeout: START_TIMEOUT_MS });
  }

  // Lets the page draw `count` more animation frames.
  async frames(game, count) {
    await game.page.evaluate((n) => new Promise((done) => {
      const step = () => (--n <= 0 ? done() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), count);
  }

  async screenshot(game) {
    return decodePng(await game.page.screenshot());
  }

  // Runs the desktop build as it is, with `unset` taken out of its environment; returns
  // its exit code and output.
  async runDesktop({ args = [], unset = [] } = {}) {
    if (!existsSync(desktopBinary)) this.skip(`no desktop build at ${desktopBinary}`);
    const env = { ...process.env };
    for (const name of unset) delete env[name];
    try {
      const { stdout, stderr } = await promisify(execFile)(desktopBinary, args, { env, timeout: START_TIMEOUT_MS });
      return { code: 0, stdout, stderr };
    } catch (error) {
      if (typeof error.code !== 'number') throw error;
      return { code: error.code, stdout: error.stdout, stderr: error.stderr };
    }
  }

  // Runs the desktop build under Xvfb; returns the decoded screenshot of frame `frames`.
  async desktopScreenshot({ args = [], frames = 60 } = {}) {
    if (process.env.RACE_E2E_NO_DESKTOP) this.skip(process.env.RACE_E2E_NO_DESKTOP);
    const file = join(this.scratch, `desktop-${Date.now()}.png`);
    const { stdout, stderr } = await promisify(execFile)('xvfb-run', [
      '-a', '-s', '-screen 0 1280x1024x24', desktopBinary,
      '--frames', String(frames), '--screenshot', file, '--prefs', join(this.scratch, 'prefs.json'), ...args,
    ], { timeout: START_TIMEOUT_MS });
    if (!stdout.includes('race: desktop run')) throw new Error(`the desktop build did not open its window:\n${stdout}${stderr}`);
    const errors = stderr.split('\n').filter((line) => line.startsWith('error: '));
    if (errors.length) throw new Error('the desktop run logged errors:\n  ' + errors.join('\n  '));
    return decodePng(readFileSync(file));
  }

  async closePages() {
    const errors = this.pages.flatMap((game) => game.errors);
    await Promise.all(this.pages.map((game) => game.context.close()));
    this.pages = [];
    await Promise.all(this.ownBrowsers.map((browser) => browser.close()));
    this.ownBrowsers = [];
    return errors;
  }
}

async function main() {
  const filter = process.argv[2] || '';
  const checks = readdirSync(join(here, 'checks')).filter((f) => f.endsWith('.check.mjs') && f.includes(filter)).sort();
  const scratch = mkdtempSync(join(tmpdir(), 'race-e2e-'));
  const browser = await launchBrowser();
  const server = browser.browser ? await startWebServer(webDir) : { origin: null, stop: async () => {} };
  const harness = new Harness(browser, server.origin, scratch);
  const failed = [];
  const skipped = [];
  try {
    for (const file of checks) {
      const check = await import(pathToFileURL(join(here, 'checks', file)));
      const started = Date.now();
      let failure = null;
      let skipReason = null;
      try {
        await check.run(harness);
      } catch (error) {
        if (error instanceof Skip) skipReason = error.message;
        else failure = error.stack || String(error);
      }
      const consoleErrors = await harness.closePages();
      if (!failure && consoleErrors.length) failure = 'console errors:\n  ' + consoleErrors.join('\n  ');
      const seconds = ((Date.now() - started) / 1000).toFixed(1);
      if (skipReason && !failure) {
        console.log(`skip ${file}: ${check.name}: ${skipReason}`);
        skipped.push(file);
        continue;
      }
      console.log(`${failure ? 'FAIL' : 'ok  '} ${file}: ${check.name} (${seconds} s)`);
      if (failure) {
        console.log('     ' + failure.replaceAll('\n', '\n     '));
        failed.push(file);
      }
    }
  } finally {
    if (browser.browser) await browser.browser.close();
    await server.stop();
    rmSync(scratch, { recursive: true, force: true });
  }
  const passed = checks.length - failed.length - skipped.length;
  console.log(`e2e: ${passed} passed, ${failed.length} failed, ${skipped.length} skipped`);
  process.exit(failed.length ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
