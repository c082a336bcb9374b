// A browser that cannot run the game gets a short page saying what is missing, instead
// of a black screen with a console line; one that lacks WebAssembly or WebGL2 altogether
// learns it before the game's files are fetched.
export const name = 'a browser without WebGL2 or WebAssembly gets a clear message, before the download';

// WebGL2 is there but no context is given (a blocked GPU): found only once the page asks.
function withoutWebGl2Context() {
  const real = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function getContext(type, ...rest) {
    return type === 'webgl2' ? null : real.call(this, type, ...rest);
  };
}

function withoutWebGl2() {
  delete window.WebGL2RenderingContext;
  const real = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function getContext(type, ...rest) {
    return type === 'webgl2' ? null : real.call(this, type, ...rest);
  };
}

function withoutWebAssembly() {
  delete window.WebAssembly;
}

// An older WebAssembly, without exceptions or tail calls: the page's probe modules do not validate.
function withOlderWebAssembly() {
  WebAssembly.validate = () => false;
}

async function checkMessage(t, lack, missing, { fetchesNothing }) {
  if (!t.browser) t.skip(t.noBrowserReason);
  const context = await t.browser.newContext(t.phone);
  try {
    await context.addInitScript(lack);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    const gameFiles = [];
    page.on('request', (request) => { if (/\.(wasm|data|js)$/.test(new URL(request.url()).pathname)) gameFiles.push(request.url()); });
    await page.goto(t.origin + '/');
    const box = await page.waitForSelector('#unsupported', { timeout: 10000 });
    const text = (await box.textContent()).replace(/\s+/g, ' ');
    if (!text.includes(`needs ${missing}`)) throw new Error(`without ${missing} the page says: ${text}`);
    if (!(await box.isVisible())) throw new Error(`without ${missing} the message is not visible`);
    const started = await page.evaluate(() => typeof Module !== 'undefined' && Boolean(Module.calledRun));
    if (started) throw new Error(`without ${missing} the game was started anyway`);
    if (errors.length) throw new Error(`without ${missing}: page errors ${errors.join('; ')}`);
    if (fetchesNothing && gameFiles.length) throw new Error(`without ${missing} the page still fetched ${gameFiles.join(', ')}`);
  } finally {
    await context.close();
  }
}

export async function run(t) {
  await checkMessage(t, withoutWebGl2, 'WebGL2', { fetchesNothing: true });
  await checkMessage(t, withoutWebAssembly, 'WebAssembly', { fetchesNothing: true });
  await checkMessage(t, withOlderWebAssembly, 'WebAssembly', { fetchesNothing: true });
  await checkMessage(t, withoutWebGl2Context, 'WebGL2', { fetchesNothing: false });
}
