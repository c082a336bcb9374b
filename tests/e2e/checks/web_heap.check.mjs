// How much memory the web build holds while a four-team match runs: the pilot plays
// level 3 on a phone-sized page, and the wasm memory's size and the part malloc has
// handed out are read every little while. A figure for the README, not a timed test:
// it is printed, and the check fails only past a generous ceiling or when the heap in
// use climbs late in the match as a leak would.
//
// A match at level 3 lasts about 70 s, longer than a check should take, so by default
// the samples cover the first 25 s after the match opens (the intro, the race under way,
// often the first bridges). RACE_E2E_HEAP_SECONDS=300 samples the whole match, up to the
// panel that follows it.
export const name = 'the web build\'s heap during a four-team match (figure)';

const LEVEL = 3;
const TEAMS = 4;
const SAMPLE_EVERY_MS = 250;
const DEFAULT_SECONDS = 25;
// The finding-players screen comes first; on a slow machine it takes a while.
const MATCH_OPENS_MS = 60000;
// After the outcome the panel comes up 3.5 s later; sampling stops with it or after this.
const AFTER_OUTCOME_MS = 8000;
const MB = 1024 * 1024;
// A phone browser gives a page a few hundred MB before it ends the tab.
const CEILING_BYTES = 256 * MB;
// Text at a new size starts a glyph atlas the first time it shows, at any moment of the
// match (one byte a pixel, a few MB at most for the biggest, freed once on the GPU); a
// leak climbs past a few of those.
const LATE_GROWTH_BYTES = 64 * MB;

function megabytes(bytes) {
  return (bytes / MB).toFixed(1);
}

function samplingMs() {
  const seconds = Number(process.env.RACE_E2E_HEAP_SECONDS || DEFAULT_SECONDS);
  if (!(seconds > 0)) throw new Error(`RACE_E2E_HEAP_SECONDS=${process.env.RACE_E2E_HEAP_SECONDS} is not a number of seconds`);
  return seconds * 1000;
}

// Polls the game from the moment the match opens until it is over (its panel shows) or
// `forMs` have passed. Returns the heap samples taken in the match scene and what the
// trace said meanwhile.
async function sampleMatch(t, game, matchScene, forMs) {
  const samples = [];
  const seen = new Set();
  const match = { levels: new Set(), teams: new Set(), excluded: new Set(), raceStartedAt: null, outcome: null };
  await t.waitFor(game, 'the match', (r) => r.scene === matchScene, MATCH_OPENS_MS);
  const end = Date.now() + forMs;
  let outcomeAt = null;
  let panel = false;
  while (Date.now() < end && !panel && !(outcomeAt && Date.now() > outcomeAt + AFTER_OUTCOME_MS)) {
    const report = await t.debug(game);
    for (const line of report.trace) {
      const key = JSON.stringify(line);
      if (seen.has(key)) continue;
      seen.add(key);
      if (line.kind === 'match_level') match.levels.add(line.level);
      if (line.kind === 'team_excluded') match.excluded.add(line.team);
      if (line.kind === 'leader') match.teams.add(line.team);
      if (line.kind === 'match_state' && line.state === 'Playing' && match.raceStartedAt === null) match.raceStartedAt = samples.length;
      if (line.kind === 'match_outcome' && !match.outcome) {
        match.outcome = line.outcome;
        outcomeAt = Date.now();
      }
      if (line.kind === 'panel' && match.outcome) panel = true;
    }
    if (report.scene === matchScene) {
      const { size, inUse } = report.heap || {};
      if (!(size > 0 && inUse > 0)) throw new Error(`the debug report's heap reads ${JSON.stringify(report.heap)}`);
      samples.push({ frame: report.frame, size, inUse, screen: report.screen.join('x') });
    }
    await new Promise((done) => setTimeout(done, SAMPLE_EVERY_MS));
  }
  return { samples, match };
}

export async function run(t) {
  t.needScene('match');
  const game = await t.openGame({ args: ['--level', String(LEVEL), '--autoplay'] });
  const { samples, match } = await sampleMatch(t, game, t.sceneNames().indexOf('match'), samplingMs());
  if (!samples.length) throw new Error('the match scene never came up');
  if (!match.levels.has(LEVEL) || match.levels.size !== 1) throw new Error(`the match played levels ${[...match.levels]}, expected ${LEVEL}`);
  if (match.excluded.size) throw new Error(`teams ${[...match.excluded].join(', ')} sat out level ${LEVEL}`);
  if (match.teams.size !== TEAMS) throw new Error(`leaders of ${match.teams.size} teams ran, expected ${TEAMS}`);
  if (match.raceStartedAt === null) throw new Error('the race never started');

  const peakSize = samples.reduce((peak, s) => (s.size > peak.size ? s : peak));
  const peakInUse = samples.reduce((peak, s) => (s.inUse > peak.inUse ? s : peak));
  const [first, last] = [samples[0], samples[samples.length - 1]];
  console.log(`     wasm memory ${megabytes(first.size)} MB when the match opened, peak ${megabytes(peakSize.size)} MB ` +
              `(from frame ${peakSize.frame}); in use by malloc ${megabytes(first.inUse)} MB, peak ` +
              `${megabytes(peakInUse.inUse)} MB (frame ${peakInUse.frame}); ${samples.length} samples, frames ` +
              `${first.frame} to ${last.frame}, outcome: ${match.outcome || 'not reached'}; drawn at ` +
              `${[...new Set(samples.map((s) => s.screen))].join(', ')}`);
  if (peakSize.size > CEILING_BYTES) {
    throw new Error(`the wasm memory grew to ${megabytes(peakSize.size)} MB, over ${megabytes(CEILING_BYTES)} MB`);
  }
  const middle = samples[Math.floor((match.raceStartedAt + samples.length) / 2)];
  if (last.inUse - middle.inUse > LATE_GROWTH_BYTES) {
    throw new Error(`the heap in use climbed from ${megabytes(middle.inUse)} MB at frame ${middle.frame} ` +
                    `to ${megabytes(last.inUse)} MB at frame ${last.frame}`);
  }
}
