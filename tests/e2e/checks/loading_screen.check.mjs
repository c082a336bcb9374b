// While the game downloads (5 s on a slow phone network) the page shows the game's name
// and a picture of the race in its sky, not a black page with a thin bar; the game's
// first picture takes its place.
export const name = 'the loading screen shows the game\'s name and a picture';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const START_TIMEOUT_MS = 60000;
// Most of the screen is sky, not black.
const LEAST_LIT_SHARE = 0.8;

export async function run(t) {
  if (!t.browser) t.skip(t.noBrowserReason);
  const context = await t.browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  // The wasm is held back, as a slow network holds it.
  let release;
  const held = new Promise((done) => { release = done; });
  await page.route(/\.wasm(\?.*)?$/, async (route) => { await held; await route.continue(); });
  try {
    await page.goto(`${t.origin}/`);
    await page.waitForSelector('#splash svg');
    const seen = await page.evaluate(() => {
      const box = (id) => document.querySelector(id).getBoundingClientRect();
      const title = document.querySelector('#splash h1');
      return {
        title: title.textContent.trim(), titleBox: box('#splash h1').toJSON(), picture: box('#splash svg').toJSON(),
        viewport: [innerWidth, innerHeight],
      };
    });
    if (seen.title !== 'Race') throw new Error(`the loading screen names the game "${seen.title}"`);
    for (const [what, rect] of [['name', seen.titleBox], ['picture', seen.picture]]) {
      if (rect.width < seen.viewport[0] * 0.3 || rect.top < 0 || rect.bottom > seen.viewport[1]) {
        throw new Error(`the ${what} is not shown whole and large: ${JSON.stringify(rect)} in ${seen.viewport}`);
      }
    }
    const image = t.decodePng(await page.screenshot());
    const dark = t.countNear(image, [0, 0, 0], [0, 0, 1, 1], 40);
    if (dark > image.width * image.height * (1 - LEAST_LIT_SHARE)) {
      throw new Error(`the loading screen is mostly black (${dark} of ${image.width * image.height} pixels)`);
    }
    release();
    await page.waitForFunction(() => !document.getElementById('splash'), null, { timeout: START_TIMEOUT_MS });
    if (errors.length) throw new Error('page errors:\n  ' + errors.join('\n  '));
  } finally {
    release();
    await context.close();
  }
}
