// How long a player waits for the first picture of the match on a fast link: from
// navigation to the first complete frame of the match, over fresh loads. A figure for the
// README, not a timed test: it is printed, and the check fails only if the match never
// draws.
export const name = 'first frame of the match after navigation (figure)';

const LOADS = 5;

export async function run(t) {
  t.needScene('match');
  const match = t.sceneNames().indexOf('match');
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    const game = await t.openGame({ tapToPlay: false });
    const drawn = await game.page.waitForFunction((scene) => Module.raceFirstFrames && Module.raceFirstFrames[scene],
                                                  match, { timeout: 20000 });
    times.push(await drawn.jsonValue());
    await game.context.close();
    t.pages.pop();
  }
  times.sort((a, b) => a - b);
  const [min, median, max] = [times[0], times[Math.floor(times.length / 2)], times[times.length - 1]].map(Math.round);
  console.log(`     first frame of the match: min ${min} ms, median ${median} ms, max ${max} ms over ${LOADS} loads`);
}
