// The desktop build under Xvfb opens its portrait window and saves the frame it drew
// with --screenshot: the first match (fresh settings), and the showcase's humans.
export const name = 'desktop build writes a drawn screenshot';

const DEFAULT_WIDTH = 540;
const DEFAULT_HEIGHT = 960;
const SHOWCASE = 'showcase';
const OPENING_FRAME = 5;

export async function run(t) {
  // An early frame: the match's opening view, before the camera starts its glide half a
  // second in. How far a later frame has glided depends on how fast this machine draws.
  const image = await t.desktopScreenshot({ frames: OPENING_FRAME });
  if (image.width !== DEFAULT_WIDTH || image.height !== DEFAULT_HEIGHT) {
    throw new Error(`screenshot is ${image.width}x${image.height}, expected the default window ${DEFAULT_WIDTH}x${DEFAULT_HEIGHT}`);
  }
  t.expectRendered(image, 'desktop screenshot');
  t.expectMatchColours(image, 'desktop screenshot of the first match');
  if (t.sceneNames().includes(SHOWCASE)) {
    const showcase = await t.desktopScreenshot({ frames: 60, args: ['--scene', SHOWCASE] });
    t.expectShowcaseHumans(showcase, 'desktop showcase', t.sceneFile(SHOWCASE));
  }
}
