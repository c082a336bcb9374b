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

  const input = await game.page.evaluate(() => {
    const element = document.activeElement;
    if (!element || element.tagName !== 'INPUT') return null;
    const box = element.getBoundingClientRect();
    const frame = document.getElementById('canvas').getBoundingClientRect();
    return { box: [box.left - frame.left, box.top - frame.top, box.width, box.height], frameWidth: frame.width, visible: box.width > 0 };
  });
  if (!input || !input.visible) throw new Error('no focused HTML input on the page after tapping the field');
  // In the drawable pixels of the report that gave the field's rect: the game may have
  // dropped its resolution since.
  const ratio = found.screen[0] / input.frameWidth;
  input.box = input.box.map((v) => v * ratio);
  input.box.forEach((value, i) => {
    if (Math.abs(value - field.rect[i]) > PLACEMENT_TOLERANCE) {
      throw new Error(`the HTML input lies at ${input.box.map(Math.round)}, the field at ${field.rect.map(Math.round)}`);
    }
  });

  await game.page.keyboard.type(TYPED);
  await game.page.keyboard.press('Enter');
  const done = await t.waitFor(game, `${FIELD} to end its edit`, (r) => !r.inputFields.find((f) => f.name === FIELD).focused);
  const text = done.inputFields.find((f) => f.name === FIELD).text;
  if (text !== TYPED.slice(0, LIMIT)) throw new Error(`the field holds '${text}', expected '${TYPED.slice(0, LIMIT)}'`);
  const stillShown = await game.page.evaluate(() => [...document.querySelectorAll('input')].some((e) => e.offsetParent !== null));
  if (stillShown) throw new Error('the HTML input stays on the page after the edit ended');
}
