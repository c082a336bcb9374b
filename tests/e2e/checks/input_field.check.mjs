// A tap on the name field lays a real HTML input over it, so a phone shows its keyboard;
// what is typed there becomes the field's text when the edit ends.
export const name = 'typing into the name field through the page input';

const SCENE = 'ui_showcase';
const FIELD = 'NameField';
const TYPED = 'Ada Lovelace';
// The field takes at most this many characters.
const LIMIT = 12;
// Drawable pixels the HTML input may sit off the field's rectangle.
const PLACEMENT_TOLERANCE = 3;

// What a phone keyboard leaves of the page's height.
const KEYBOARD_LEFT_SHARE = 0.6;
const FRAMES_TO_FOLLOW = 3;

// The focused HTML input lies over the field as the report places it.
async function expectInputOverField(t, game, report, when) {
  const field = report.inputFields.find((f) => f.name === FIELD);
  const input = await game.page.evaluate(() => {
    const element = document.activeElement;
    if (!element || element.tagName !== 'INPUT') return null;
    const box = element.getBoundingClientRect();
    const frame = document.getElementById('canvas').getBoundingClientRect();
    return { box: [box.left - frame.left, box.top - frame.top, box.width, box.height], frameWidth: frame.width, visible: box.width > 0 };
  });
  if (!input || !input.visible) throw new Error(`no focused HTML input on the page ${when}`);
  // In the drawable pixels of the report that gave the field's rect: the game may have
  // dropped its resolution since.
  const ratio = report.screen[0] / input.frameWidth;
  const box = input.box.map((v) => v * ratio);
  box.forEach((value, i) => {
    if (Math.abs(value - field.rect[i]) > PLACEMENT_TOLERANCE) {
      throw new Error(`${when}, the HTML input lies at ${box.map(Math.round)}, the field at ${field.rect.map(Math.round)}`);
    }
  });
}

export async function run(t) {
  t.needScene(SCENE);
  const game = await t.openGame({ args: ['--scene', SCENE] });
  const found = await t.waitFor(game, `field ${FIELD}`, (r) => r.inputFields.some((f) => f.name === FIELD));
  const field = found.inputFields.find((f) => f.name === FIELD);
  const [x, y] = await t.centreOf(game, found, field.rect);
  // Phones open the keyboard only for a focus given inside the touch event itself.
  await game.page.evaluate(() => window.addEventListener('touchend', () => {
    window.focusedInTouch = document.activeElement && document.activeElement.tagName === 'INPUT';
  }));
  await game.page.touchscreen.tap(x, y);
  await t.waitFor(game, `${FIELD} to take focus`, (r) => r.inputFields.find((f) => f.name === FIELD).focused);
  if (!(await game.page.evaluate(() => window.focusedInTouch))) {
    throw new Error('the HTML input took focus after the touch event, where a phone opens no keyboard');
  }

  await expectInputOverField(t, game, found, 'after the tap');

  // It draws no box of its own: the game's field shows through it.
  const look = await game.page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    return { background: style.backgroundColor, border: style.borderStyle };
  });
  if (!/^rgba\(.*,\s*0\)$|^transparent$/.test(look.background) || look.border !== 'none') {
    throw new Error(`the HTML input draws a box over the game's field: background ${look.background}, border ${look.border}`);
  }
  // It types in the game's own face, read from the game's package.
  const faces = await game.page.evaluate(async () => {
    await document.fonts.ready;
    return [...document.fonts].map((face) => `${face.family.replace(/"/g, '')}:${face.status}`);
  });
  if (!faces.includes('race-field:loaded')) {
    throw new Error(`the page input does not type in the game's face; faces: ${faces.join(', ') || 'none'}`);
  }

  // An on-screen keyboard that resizes the page moves the field; the input goes with it.
  const { width, height } = game.page.viewportSize();
  await game.page.setViewportSize({ width, height: Math.round(height * KEYBOARD_LEFT_SHARE) });
  await t.frames(game, FRAMES_TO_FOLLOW);
  const moved = await t.waitFor(game, `${FIELD} at the new size`, (r) => r.screen[1] < found.screen[1]);
  await t.frames(game, FRAMES_TO_FOLLOW);
  await expectInputOverField(t, game, await t.debug(game), 'after the keyboard shrank the page');
  if (moved.inputFields.find((f) => f.name === FIELD).rect[0] === field.rect[0]) {
    throw new Error('the field did not move when the page shrank: the check shows nothing');
  }
  await game.page.setViewportSize({ width, height });

  await game.page.keyboard.type(TYPED);
  await game.page.keyboard.press('Enter');
  const done = await t.waitFor(game, `${FIELD} to end its edit`, (r) => !r.inputFields.find((f) => f.name === FIELD).focused);
  const text = done.inputFields.find((f) => f.name === FIELD).text;
  if (text !== TYPED.slice(0, LIMIT)) throw new Error(`the field holds '${text}', expected '${TYPED.slice(0, LIMIT)}'`);
  const stillShown = await game.page.evaluate(() => [...document.querySelectorAll('input')].some((e) => e.offsetParent !== null));
  if (stillShown) throw new Error('the HTML input stays on the page after the edit ended');
}
