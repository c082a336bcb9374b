// Hiding the page (another tab, the phone locked) reaches the game as the app's
// visibility event and holds all its sound, and showing it again brings both back.
export const name = 'page visibility reaches the game and its sound';

async function setHidden(game, hidden) {
  await game.page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

export async function run(t) {
  const game = await t.openGame();
  if (!(await t.debug(game)).visible) throw new Error('the game starts invisible on a visible page');
  await setHidden(game, true);
  const hidden = await t.debug(game);
  if (hidden.visible) throw new Error('hiding the page left the game visible');
  if (!hidden.trace.some((line) => line.kind === 'visibility' && line.visible === false)) {
    throw new Error('hiding the page raised no visibility event');
  }
  if (!hidden.trace.some((line) => line.kind === 'audio_paused' && line.paused === true)) {
    throw new Error('hiding the page left the sound playing');
  }
  await setHidden(game, false);
  const shown = await t.debug(game);
  if (!shown.visible) throw new Error('showing the page again left the game invisible');
  if (!shown.trace.some((line) => line.kind === 'audio_paused' && line.paused === false)) {
    throw new Error('showing the page again left the sound held');
  }
}
