// A phone's first visit: what goes over the wire (the compressed copies, each file once,
// the service worker's offline copy included) is what tools/web-size reports and within
// the goal, and the loading bar moves with the downloads, wasm included, reaching full
// only once the game draws. A repeat visit fetches no file of the game again: the page
// and the files beside it are only revalidated.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { startCountingProxy } from '../lib/counting_proxy.mjs';

export const name = 'a first visit downloads what tools/web-size reports, with a truthful loading bar';

const GOAL_BYTES = 700 * 1000;
// Response headers and revalidations come on top of web-size's file bytes.
const OVERHEAD_ALLOWED = 0.05;
const MOVING_STEPS = 3;
const DOWNLOAD_SHARE = 90;

async function webSizeBytes(t) {
  const { stdout } = await promisify(execFile)('python3', [join(t.repo, 'tools/web-size'), t.webDir]);
  return Number(stdout.match(/^total\s+\d+\s+\d+\s+(\d+)/m)[1]);
}

// Runs in the page before its scripts: every width the bar takes, and whether the game
// had drawn by then.
function recordLoadingBar() {
  window.raceBarWidths = [];
  // Each change is read in its own mutation record, so none is lost when the bar is
  // removed right after its last one.
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.target.id !== 'loading-fill') continue;
      const width = parseFloat(record.target.style.width);
      const drawn = Boolean(window.Module && Module.raceFirstFrames);
      const last = window.raceBarWidths[window.raceBarWidths.length - 1];
      if (!last || last.width !== width) window.raceBarWidths.push({ width, drawn });
    }
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['style'] });
}

async function waitForOfflineCopy(game) {
  await game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
}

export async function run(t) {
  const server = await t.startWebServer(t.webDir);
  const proxy = await startCountingProxy(server.origin);
  try {
    const game = await t.openGame({ origin: proxy.origin, beforeStart: recordLoadingBar });
    await waitForOfflineCopy(game);
    await t.frames(game, 10);

    const expected = await webSizeBytes(t);
    const sent = proxy.totalBytes();
    const listing = proxy.sent.map((e) => `${e.path} ${e.status} ${e.encoding || 'identity'} ${e.bytes}`).join('\n  ');
    if (sent > GOAL_BYTES) throw new Error(`a first visit sent ${sent} bytes, over the ${GOAL_BYTES} goal:\n  ${listing}`);
    if (sent < expected || sent > expected * (1 + OVERHEAD_ALLOWED)) {
      throw new Error(`a first visit sent ${sent} bytes, tools/web-size reports ${expected}:\n  ${listing}`);
    }
    const uncompressed = proxy.sent.filter((e) => /\.(js|wasm|data|html)$|\/$/.test(e.path) && e.status === 200 && e.encoding !== 'br');
    if (uncompressed.length) throw new Error(`sent without brotli: ${uncompressed.map((e) => e.path).join(', ')}`);

    const widths = await game.page.evaluate(() => window.raceBarWidths);
    const shown = widths.map((w) => `${w.width}${w.drawn ? '*' : ''}`).join(' ');
    if (widths.some((w, i) => i > 0 && w.width < widths[i - 1].width)) throw new Error(`the loading bar went back: ${shown}`);
    if (widths.filter((w) => w.width > 0 && w.width < DOWNLOAD_SHARE).length < MOVING_STEPS) {
      throw new Error(`the loading bar did not move with the downloads: ${shown}`);
    }
    if (widths.some((w) => w.width >= 100 && !w.drawn) || widths[widths.length - 1].width !== 100) {
      throw new Error(`the loading bar was full before the game drew, or never (* = drawn): ${shown}`);
    }

    const firstVisit = proxy.sent.length;
    await t.reload(game);
    await t.frames(game, 10);
    const repeat = proxy.sent.slice(firstVisit);
    const repeatBytes = repeat.reduce((sum, e) => sum + e.bytes, 0);
    const repeatListing = repeat.map((e) => `${e.path} ${e.status} ${e.bytes}`).join('\n  ');
    console.log(`     first visit ${sent} bytes; a repeat visit ${repeatBytes} bytes in ${repeat.length} responses`);
    const fetchedAgain = repeat.filter((e) => e.status === 200 && e.bytes > 0 && e.path !== '/');
    if (fetchedAgain.length) throw new Error(`a repeat visit fetched again:\n  ${repeatListing}`);
  } finally {
    await proxy.stop();
    await server.stop();
  }
}
