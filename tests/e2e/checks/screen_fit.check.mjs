// The portrait game on every screen: letterboxed 9:16 and centred on a landscape phone
// (with a hint to turn it) and a desktop window; a dense phone drawn at the capped pixel
// ratio; the interface laid out inside the screen's safe area.
export const name = 'letterbox on landscape and desktop, pixel ratio cap, safe area';

const ASPECT = 9 / 16;
const TOLERANCE_PX = 1.5;
const FRAMES_TO_SETTLE = 20;
const LANDSCAPE_PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const DESKTOP = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: false, isMobile: false };
const DENSE_PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const MAX_PIXEL_RATIO = 2;
// A notch: the page's safe-area probe reads as if the phone reported these insets.
const NOTCH_TOP_CSS = 47;
const HOME_BAR_CSS = 34;
const SOUND_BUTTON = 'SoundButton';

async function layout(game) {
  return game.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const turn = document.getElementById('turn');
    return {
      box: [box.left, box.top, box.width, box.height], viewport: [innerWidth, innerHeight],
      drawable: [canvas.width, canvas.height], turnShown: getComputedStyle(turn).display !== 'none',
    };
  });
}

async function checkLetterbox(t, context, what, expectHint) {
  const game = await t.openGame({ context });
  await t.frames(game, FRAMES_TO_SETTLE);
  const { box: [left, top, width, height], viewport: [vw, vh], turnShown } = await layout(game);
  const fault = (text) => new Error(`${what}: ${text} (canvas ${[left, top, width, height].map(Math.round)} in ${vw}x${vh})`);
  if (Math.abs(height - vh) > TOLERANCE_PX || top !== 0) throw fault('the game does not fill the height');
  if (Math.abs(width - height * ASPECT) > TOLERANCE_PX) throw fault('the game is not 9:16');
  if (Math.abs(left - (vw - width) / 2) > TOLERANCE_PX) throw fault('the game is not centred');
  if (turnShown !== expectHint) throw fault(expectHint ? 'no hint to turn the phone' : 'a hint to turn the phone on a desktop');
  const image = await t.screenshot(game);
  const barShare = (left / vw) * 0.8;
  for (const bar of [[0, 0, barShare, 1], [1 - barShare, 0, 1, 1]]) {
    const pixels = Math.round((bar[2] - bar[0]) * image.width) * image.height;
    const dark = t.countNear(image, [0, 0, 0], bar, 24);
    if (dark < pixels * 0.95) throw fault(`the bar ${bar} is not dark`);
  }
  t.expectRendered(image, `${what}: the game between the bars`);
}

async function checkDensePhone(t) {
  const game = await t.openGame({ context: DENSE_PHONE, tapToPlay: false });
  const image = await t.firstPicture(game);
  const { box, drawable } = await layout(game);
  const ratio = drawable[0] / box[2];
  if (ratio > MAX_PIXEL_RATIO + 0.01) throw new Error(`at a device pixel ratio of 3 the game draws ${drawable.join('x')}: ratio ${ratio}`);
  t.expectMatchColours(image, 'the match at a device pixel ratio of 3');
}

function pretendNotch(top, bottom) {
  document.addEventListener('DOMContentLoaded', () => {
    const style = document.createElement('style');
    style.textContent = `#safe-area { padding: ${top}px 0 ${bottom}px 0 !important; }`;
    document.head.appendChild(style);
  });
}

async function checkSafeArea(t) {
  const game = await t.openGame({ beforeStart: pretendNotch, beforeStartArgs: [NOTCH_TOP_CSS, HOME_BAR_CSS] });
  const report = await t.waitFor(game, `the ${SOUND_BUTTON}`, (r) => r.buttons.some((b) => b.name === SOUND_BUTTON), 20000);
  const { box, drawable } = await layout(game);
  const ratio = drawable[0] / box[2];
  const [, insetTop, , insetBottom] = report.safeArea;
  if (Math.abs(insetTop - NOTCH_TOP_CSS * ratio) > 1 || Math.abs(insetBottom - HOME_BAR_CSS * ratio) > 1) {
    throw new Error(`the game reads the safe area as ${report.safeArea}, the page has ${NOTCH_TOP_CSS} and ${HOME_BAR_CSS} CSS pixels at ratio ${ratio}`);
  }
  const button = report.buttons.find((b) => b.name === SOUND_BUTTON).rect;
  if (button[1] < insetTop) throw new Error(`the ${SOUND_BUTTON} at ${button} sits under the notch (safe below ${insetTop})`);
}

export async function run(t) {
  await checkLetterbox(t, LANDSCAPE_PHONE, 'a landscape phone (844x390)', true);
  await checkLetterbox(t, DESKTOP, 'a desktop window (1280x800)', false);
  await checkDensePhone(t);
  if (t.sceneNames().includes('match')) await checkSafeArea(t);
}
