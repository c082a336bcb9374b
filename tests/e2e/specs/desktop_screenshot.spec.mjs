// The desktop build under Xvfb saves the frame it drew with --screenshot.
export const name = 'desktop build writes a drawn screenshot';

const DEFAULT_WIDTH = 540;
const DEFAULT_HEIGHT = 960;

export async function run(t) {
  const image = await t.desktopScreenshot({ frames: 60 });
  if (image.width !== DEFAULT_WIDTH || image.height !== DEFAULT_HEIGHT) {
    throw new Error(`screenshot is ${image.width}x${image.height}, expected the default window ${DEFAULT_WIDTH}x${DEFAULT_HEIGHT}`);
  }
  t.expectRendered(image, 'desktop screenshot');
}
