// The showcase on a phone: each little human is seen where the scene puts it, in its
// own colour.
export const name = 'web showcase draws its humans in place';

const SCENE = 'showcase';
const FRAMES_TO_SETTLE = 30;

export async function run(t) {
  t.needScene(SCENE);
  const game = await t.openGame({ args: ['--scene', SCENE] });
  await t.frames(game, FRAMES_TO_SETTLE);
  t.expectShowcaseHumans(await t.screenshot(game), 'web showcase', t.sceneFile(SCENE));
}
