// The web build starts on a phone, fills the screen at the device pixel ratio and draws.
export const name = 'web build loads on a phone and draws a frame';

const FRAMES_TO_SETTLE = 30;

export async function run(t) {
  const game = await t.openGame();
  await t.frames(game, FRAMES_TO_SETTLE);
  const canvas = await game.page.evaluate(() => {
    const element = document.getElementById('canvas');
    return { width: element.width, height: element.height, ratio: devicePixelRatio,
             cssWidth: innerWidth, cssHeight: innerHeight, scrollable: document.scrollingElement.scrollHeight > innerHeight };
  });
  if (canvas.width !== Math.round(canvas.cssWidth * canvas.ratio) || canvas.height !== Math.round(canvas.cssHeight * canvas.ratio)) {
    throw new Error(`canvas is ${canvas.width}x${canvas.height}, expected the viewport ${canvas.cssWidth}x${canvas.cssHeight} at ratio ${canvas.ratio}`);
  }
  if (canvas.scrollable) throw new Error('the page scrolls');
  t.expectRendered(await t.screenshot(game), 'web frame');
}
