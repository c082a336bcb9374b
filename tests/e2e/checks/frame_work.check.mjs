// How long the game's own work takes each frame in the browser (update, physics, building
// and sending the draw calls) with a full crowd: the pilot plays level 3 on a phone-sized
// page, the player's crowd is filled to its limit (200) once the race is on (the
// "fill_crowd:0" debug action; RACE_E2E_WORK_FILL=fill_crowds fills all four), and the
// debug report's frame work (mean and longest of the last second's frames) is read beside
// the crowds the trace's leader lines report. A figure for the
// performance page, not a timed test: it is printed, and the check fails only when the
// report carries no figure.
//
// Beside it, the CPU time of the page's thread for each animation frame (chromium's trace,
// `FireAnimationFrame` with its thread time) from the moment the largest crowd is full to
// the end: a loaded machine stretches the report's wall-clock figure more than the
// thread's own time.
//
// RACE_E2E_WORK_SECONDS=300 samples the whole match instead of its first 25 s.
export const name = 'the game\'s own work per frame in the browser as the crowds grow (figure)';

const LEVEL = 3;
const SAMPLE_EVERY_MS = 1000;
const DEFAULT_SECONDS = 25;
// A player with a name goes from the finding-players screen straight to the search; a
// two-core machine drawing in software still takes most of a minute to reach the race.
const SETTINGS_KEY = 'portrait-race/settings';
const STORED = JSON.stringify({ levelCount: LEVEL, playerName: 'Pilot' });
const MATCH_OPENS_MS = 120000;
// A crowd at the limit the fill gives it.
const FULL_CROWD = 200;

function storeSettings(key, settings) {
  localStorage.setItem(key, settings);
}

function samplingMs() {
  const seconds = Number(process.env.RACE_E2E_WORK_SECONDS || DEFAULT_SECONDS);
  if (!(seconds > 0)) throw new Error(`RACE_E2E_WORK_SECONDS=${process.env.RACE_E2E_WORK_SECONDS} is not a number of seconds`);
  return seconds * 1000;
}

export async function run(t) {
  t.needScene('match');
  const game = await t.openGame({ args: ['--level', String(LEVEL), '--autoplay'], beforeStart: storeSettings,
                                   beforeStartArgs: [SETTINGS_KEY, STORED] });
  const matchScene = t.sceneNames().indexOf('match');
  await t.waitFor(game, 'the race', (r) => r.scene === matchScene &&
                  r.trace.some((l) => l.kind === 'match_state' && l.state === 'Playing'), MATCH_OPENS_MS);
  await game.page.evaluate((action) => Module.raceAction(action), process.env.RACE_E2E_WORK_FILL || 'fill_crowd:0');
  let tracing = null;
  const samples = [];
  const followers = new Map();  // team -> last count a leader line gave
  const seen = new Set();
  const end = Date.now() + samplingMs();
  while (Date.now() < end) {
    await new Promise((done) => setTimeout(done, SAMPLE_EVERY_MS));
    const report = await t.debug(game);
    if (report.scene !== matchScene) break;
    for (const line of report.trace) {
      const key = JSON.stringify(line);
      if (seen.has(key)) continue;
      seen.add(key);
      if (line.kind === 'leader') followers.set(line.team, line.followers);
    }
    const work = report.frameWork;
    if (!work || !(work.frames > 0) || !(work.meanMs >= 0)) throw new Error(`the debug report's frame work reads ${JSON.stringify(work)}`);
    const crowd = [...followers.values()].reduce((sum, n) => sum + n, 0);
    if (!tracing && Math.max(0, ...followers.values()) >= FULL_CROWD) tracing = await startFrameTrace(game.page);
    samples.push({ frame: report.frame, crowd, largest: Math.max(0, ...followers.values()), ...work });
  }
  const frameCpu = tracing ? await tracing.stop() : [];
  if (!samples.length) throw new Error('the match scene never came up');
  const busiest = samples.reduce((best, s) => (s.crowd > best.crowd ? s : best));
  const quietest = samples.reduce((best, s) => (s.crowd < best.crowd ? s : best));
  const sorted = samples.map((s) => s.meanMs).sort((a, b) => a - b);
  console.log(`     frame work ${busiest.meanMs.toFixed(2)} ms mean (longest ${busiest.maxMs.toFixed(1)} ms) at ` +
              `${busiest.crowd} followers in all crowds (largest ${busiest.largest}), frame ${busiest.frame}; ` +
              `${quietest.meanMs.toFixed(2)} ms at ${quietest.crowd}; median of ${samples.length} one-second means ` +
              `${sorted[Math.floor(sorted.length / 2)].toFixed(2)} ms`);
  if (frameCpu.length) {
    console.log(`     page thread's CPU time per animation frame with a full crowd: mean ${(frameCpu.reduce((sum, ms) => sum + ms, 0) / frameCpu.length).toFixed(2)} ms, ` +
                `median ${percentile(frameCpu, 0.5).toFixed(2)} ms, ` +
                `90th percentile ${percentile(frameCpu, 0.9).toFixed(2)} ms over ${frameCpu.length} frames`);
  }
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

// Records chromium's timeline until stop(), which gives each animation frame's thread
// time in milliseconds, sorted.
async function startFrameTrace(page) {
  const session = await page.context().newCDPSession(page);
  const events = [];
  session.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  await session.send('Tracing.start', { categories: 'devtools.timeline', transferMode: 'ReportEvents' });
  return {
    async stop() {
      const complete = new Promise((done) => session.once('Tracing.tracingComplete', done));
      await session.send('Tracing.end');
      await complete;
      await session.detach();
      return events.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X' && e.tdur > 0)
        .map((e) => e.tdur / 1000).sort((a, b) => a - b);
    },
  };
}
