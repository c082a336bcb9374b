// A phone may take the GPU context away (low memory, a long time in the background). The
// page says so instead of freezing on a dead frame, and starts the game again, drawing,
// once the context comes back.
export const name = 'a lost WebGL context is restored and the game draws again';

const FRAMES_TO_SETTLE = 30;

export async function run(t) {
  const game = await t.openGame();
  await t.frames(game, FRAMES_TO_SETTLE);
  const shown = await game.page.evaluate(() => new Promise((done) => {
    const canvas = document.getElementById('canvas');
    window.raceLoseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    canvas.addEventListener('webglcontextlost', () => setTimeout(() => {
      const status = document.getElementById('status');
      done(status ? status.textContent : null);
    }), { once: true });
    window.raceLoseContext.loseContext();
  }));
  if (!shown || !/graphics/i.test(shown)) {
    throw new Error(`while the context is lost the page shows ${JSON.stringify(shown)}, not a note that graphics come back`);
  }

  // The game starts again as a fresh page load: a first launch, on its first picture.
  await t.started(game, () => game.page.evaluate(() => window.raceLoseContext.restoreContext()));
  const image = await t.firstPicture(game);
  t.expectRendered(image, 'web frame after the context came back');
  t.expectMatchColours(image, 'web frame of the first match after the context came back');
}
