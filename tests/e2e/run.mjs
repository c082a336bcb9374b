// Runs every spec in specs/ against the web build (headless chromium through Playwright,
// a portrait phone with touch) and the desktop build (under Xvfb). A spec is a module
// exporting `name` and `async run(t)`; `t` is the harness below. Any console error on a
// page fails its spec. Usage: node tests/e2e/run.mjs [substring of spec file names]
import { createRequire } from 'node:module';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { decodePng } from './lib/png.mjs';
import { colourStats, countNear, expectRendered } from './lib/frame_check.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const webDir = process.env.RACE_WEB_DIR || join(repo, 'build/web');
const desktopBinary = process.env.RACE_DESKTOP_BINARY || join(repo, 'build/desktop/race');
const { chromium } = createRequire(join(repo, 'tools/package.json'))('playwright-core');

// Debian's chromium, never a downloaded one; SwiftShader gives WebGL2 without a GPU.
const CHROMIUM = process.env.RACE_CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_FLAGS = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
];
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const START_TIMEOUT_MS = 60000;
const MIME = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.json': 'application/json',
};

function serve(directory) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    let file = join(directory, path);
    if (!file.startsWith(directory)) { response.writeHead(403).end(); return; }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const body = readFileSync(file);
      response.writeHead(200, { 'Content-Type': MIME[extname(file)] || 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

class Harness {
  constructor(browser, origin, scratch) {
    this.browser = browser;
    this.origin = origin;
    this.scratch = scratch;
    this.pages = [];
    this.decodePng = decodePng;
    this.expectRendered = expectRendered;
    this.colourStats = colourStats;
    this.countNear = countNear;
  }

  // Opens the game in a fresh phone context and waits for its first scene. `args` are
  // game flags (e.g. ['--scene', 'showcase']).
  async openGame({ args = [], context = PHONE } = {}) {
    const browserContext = await this.browser.newContext(context);
    const page = await browserContext.newPage();
    const game = { page, context: browserContext, errors: [], console: [] };
    page.on('console', (message) => {
      game.console.push(message.text());
      if (message.type() === 'error') game.errors.push(message.text());
    });
    page.on('pageerror', (error) => game.errors.push(String(error)));
    this.pages.push(game);
    const query = args.map((arg) => 'arg=' + encodeURIComponent(arg)).join('&');
    const sceneLoaded = page.waitForEvent('console', {
      predicate: (message) => message.text().includes('race: loaded scene'), timeout: START_TIMEOUT_MS,
    });
    await page.goto(`${this.origin}/${query ? '?' + query : ''}`);
    await sceneLoaded;
    return game;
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

  // Runs the desktop build under Xvfb; returns the decoded screenshot of frame `frames`.
  async desktopScreenshot({ args = [], frames = 60 } = {}) {
    const file = join(this.scratch, `desktop-${Date.now()}.png`);
    await promisify(execFile)('xvfb-run', [
      '-a', '-s', '-screen 0 1280x1024x24', desktopBinary,
      '--frames', String(frames), '--screenshot', file, '--prefs', join(this.scratch, 'prefs.json'), ...args,
    ], { timeout: START_TIMEOUT_MS });
    return decodePng(readFileSync(file));
  }

  async closePages() {
    const errors = this.pages.flatMap((game) => game.errors);
    await Promise.all(this.pages.map((game) => game.context.close()));
    this.pages = [];
    return errors;
  }
}

async function main() {
  const filter = process.argv[2] || '';
  const specs = readdirSync(join(here, 'specs')).filter((f) => f.endsWith('.spec.mjs') && f.includes(filter)).sort();
  const scratch = mkdtempSync(join(tmpdir(), 'race-e2e-'));
  const server = await serve(webDir);
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_FLAGS });
  const harness = new Harness(browser, `http://127.0.0.1:${server.address().port}`, scratch);
  const failed = [];
  try {
    for (const file of specs) {
      const spec = await import(pathToFileURL(join(here, 'specs', file)));
      const started = Date.now();
      let failure = null;
      try {
        await spec.run(harness);
      } catch (error) {
        failure = error.stack || String(error);
      }
      const consoleErrors = await harness.closePages();
      if (!failure && consoleErrors.length) failure = 'console errors:\n  ' + consoleErrors.join('\n  ');
      const seconds = ((Date.now() - started) / 1000).toFixed(1);
      console.log(`${failure ? 'FAIL' : 'ok  '} ${file}: ${spec.name} (${seconds} s)`);
      if (failure) {
        console.log('     ' + failure.replaceAll('\n', '\n     '));
        failed.push(file);
      }
    }
  } finally {
    await browser.close();
    server.close();
    rmSync(scratch, { recursive: true, force: true });
  }
  console.log(failed.length ? `e2e: ${failed.length} of ${specs.length} failed` : `e2e: all ${specs.length} passed`);
  process.exit(failed.length ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
