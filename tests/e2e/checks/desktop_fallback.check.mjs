// Without a display the desktop build still plays, headless, and says so in one line;
// a screenshot it cannot take is an error, not a silent success.
import { join } from 'node:path';

export const name = 'desktop build without a display falls back to headless';

const NO_DISPLAY = ['DISPLAY', 'WAYLAND_DISPLAY'];
const FRAMES = '5';

export async function run(t) {
  const prefs = join(t.scratch, 'fallback-prefs.json');
  const run = await t.runDesktop({ args: ['--frames', FRAMES, '--prefs', prefs], unset: NO_DISPLAY });
  const output = run.stdout + run.stderr;
  if (run.code !== 0) throw new Error(`exit code ${run.code}:\n${output}`);
  const notes = output.split('\n').filter((line) => line.includes('running headless'));
  if (notes.length !== 1) throw new Error(`expected one line saying it runs headless, got ${notes.length}:\n${output}`);
  if (!run.stdout.includes('race: headless run')) throw new Error(`the run did not go on headless:\n${output}`);

  const shot = await t.runDesktop({ args: ['--frames', FRAMES, '--prefs', prefs, '--screenshot', join(t.scratch, 'none.png')],
                                    unset: NO_DISPLAY });
  if (shot.code === 0 || !shot.stderr.includes('cannot take a screenshot')) {
    throw new Error(`a screenshot without a window: exit code ${shot.code}:\n${shot.stdout}${shot.stderr}`);
  }
}
