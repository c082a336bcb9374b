// The web build starts on a phone, fills the screen at the device pixel ratio, keeps the
// browser's own gestures off the game and draws the first match (a fresh browser has no
// stored level, so the game goes straight into level 1).
export const name = 'web build loads on a phone, owns its touches and draws a frame';

const FRAMES_TO_SETTLE = 30;

export async function run(t) {
  const game = await t.openGame({ tapToPlay: false });
  const image = await t.firstPicture(game);
  t.expectRendered(image, 'web frame');
  t.expectMatchColours(image, 'web frame of the first match');
  await t.tapToPlay(game);
  await t.frames(game, FRAMES_TO_SETTLE);
  const page = await game.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return {
      width: canvas.width, height: canvas.height, ratio: devicePixelRatio,
      cssWidth: innerWidth, cssHeight: innerHeight,
      scrollable: document.scrollingElement.scrollHeight > innerHeight,
      touchAction: [getComputedStyle(document.body).touchAction, getComputedStyle(canvas).touchAction],
      loadingBarLeft: document.getElementById('loading') !== null,
    };
  });
  // The game draws at the device pixel ratio, or below it when frames run long.
  const drawnRatio = page.width / page.cssWidth;
  if (Math.abs(page.height / page.cssHeight - drawnRatio) > 0.01 || drawnRatio > page.ratio + 0.01 || drawnRatio < 1) {
    throw new Error(`canvas is ${page.width}x${page.height} on the viewport ${page.cssWidth}x${page.cssHeight} at ratio ${page.ratio}`);
  }
  if (page.scrollable) throw new Error('the page scrolls');
  if (page.touchAction.some((value) => value !== 'none')) {
    throw new Error(`touch-action of body and canvas is ${page.touchAction.join(', ')}: the browser may pan or zoom`);
  }
  if (page.loadingBarLeft) throw new Error('the loading bar is still on the page after the game started');

  const report = await t.debug(game);
  if (report.screen[0] !== page.width || report.screen[1] !== page.height) {
    throw new Error(`the game draws ${report.screen.join('x')}, the canvas is ${page.width}x${page.height}`);
  }

  // A finger on the game must not scroll, zoom or open menus: the game takes the event.
  await game.page.evaluate(() => {
    window.touchOutcomes = [];
    window.addEventListener('touchstart', (event) => window.touchOutcomes.push(event.defaultPrevented));
    window.addEventListener('touchmove', (event) => window.touchOutcomes.push(event.defaultPrevented));
  });
  await t.touchDrag(game, [[195, 600], [195, 500], [195, 400]]);
  const outcomes = await game.page.evaluate(() => window.touchOutcomes);
  if (outcomes.length === 0 || outcomes.some((prevented) => !prevented)) {
    throw new Error(`touch events reached the browser unhandled (defaultPrevented per event: ${outcomes.join(', ')})`);
  }

}
