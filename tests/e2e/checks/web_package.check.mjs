// What ./play --web serves a phone: tools/serve-web.py hands out the packed build with the
// MIME types browsers insist on (wasm is refused as anything but application/wasm), the
// compressed copy the browser accepts, content-hashed files cached for ever and the page
// revalidated; tools/web-size reports what a first visit downloads, within its goal; the
// web app manifest installs a portrait, full-screen app with icons that exist.
import { execFile } from 'node:child_process';
import { request } from 'node:http';
import { join } from 'node:path';
import { promisify } from 'node:util';

export const name = 'the web server, its encodings and cache headers, and the app manifest';

const FIRST_VISIT_GOAL_BYTES = 700 * 1000;
const FOREVER = /max-age=31536000/;
const ALL_ENCODINGS = 'gzip, deflate, br';

// A plain GET without any decoding, so the encoding on the wire can be seen.
function get(url, headers = {}) {
  return new Promise((done, fail) => {
    request(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', fail).end();
  });
}

// The file names the page was packed with.
function buildOf(page) {
  const found = page.match(/const build = (\{.*?\});/);
  if (!found) throw new Error('the page carries no build file list');
  return JSON.parse(found[1]);
}

function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47];
  if (!signature.every((b, i) => bytes[i] === b)) return null;
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

async function checkFiles(origin) {
  const page = await get(origin + '/', { 'Accept-Encoding': 'identity' });
  const build = buildOf(page.body.toString());
  const hashed = Object.values(build.files).map((file) => file.name);
  if (!hashed.every((name) => /^race\.[0-9a-f]{12}\.(js|wasm|data)$/.test(name))) {
    throw new Error(`the page loads ${hashed.join(', ')}: not content-hashed names`);
  }
  const [js, wasm, data] = ['js', 'wasm', 'data'].map((kind) => '/' + build.files[kind].name);
  const cases = [
    // path, Accept-Encoding, type, encoding, cache
    ['/', ALL_ENCODINGS, 'text/html', 'br', /no-cache/],
    ['/', 'gzip', 'text/html', 'gzip', /no-cache/],
    [js, ALL_ENCODINGS, 'text/javascript', 'br', FOREVER],
    [wasm, ALL_ENCODINGS, 'application/wasm', 'br', FOREVER],
    [wasm, 'gzip', 'application/wasm', 'gzip', FOREVER],
    [wasm, 'identity', 'application/wasm', undefined, FOREVER],
    [wasm, 'br;q=0, gzip', 'application/wasm', 'gzip', FOREVER],
    [data, ALL_ENCODINGS, 'application/octet-stream', 'br', FOREVER],
    ['/sw.js', ALL_ENCODINGS, 'text/javascript', 'br', /no-cache/],
    ['/manifest.webmanifest', ALL_ENCODINGS, 'application/manifest+json', 'br', /no-cache/],
    ['/icon-192.png', ALL_ENCODINGS, 'image/png', undefined, /no-cache/],
  ];
  for (const [path, accept, type, encoding, cache] of cases) {
    const { status, headers, body } = await get(origin + path, { 'Accept-Encoding': accept });
    const got = (headers['content-type'] || '').split(';')[0];
    const problems = [];
    if (status !== 200) problems.push(`status ${status}`);
    if (got !== type) problems.push(`type '${got}', expected '${type}'`);
    if (headers['content-encoding'] !== encoding) problems.push(`encoding ${headers['content-encoding']}, expected ${encoding}`);
    if (!cache.test(headers['cache-control'] || '')) problems.push(`Cache-Control '${headers['cache-control']}', expected ${cache}`);
    if (Number(headers['content-length']) !== body.length) problems.push(`Content-Length ${headers['content-length']} for ${body.length} bytes`);
    if (problems.length) throw new Error(`${path} with Accept-Encoding '${accept}': ${problems.join('; ')}`);
  }

  // The page revalidates: an unchanged one answers 304 without a body.
  const first = await get(origin + '/', { 'Accept-Encoding': ALL_ENCODINGS });
  const again = await get(origin + '/', { 'Accept-Encoding': ALL_ENCODINGS, 'If-None-Match': first.headers.etag });
  if (again.status !== 304 || again.body.length !== 0) throw new Error(`revalidating the page answered ${again.status} with ${again.body.length} bytes`);

  for (const path of ['/no-such-file.js', '/index.html.br', '/../README.md']) {
    const missing = await get(origin + path);
    if (missing.status !== 404) throw new Error(`${path} answers ${missing.status}, not 404`);
  }
  return page.body.toString();
}

async function checkManifest(origin, page) {
  if (!/<link rel="manifest" href="manifest.webmanifest">/.test(page)) throw new Error('the page does not link its manifest');
  const manifest = JSON.parse((await get(origin + '/manifest.webmanifest')).body);
  if (manifest.orientation !== 'portrait' || !['fullscreen', 'standalone'].includes(manifest.display)) {
    throw new Error(`the manifest asks for ${manifest.orientation}, ${manifest.display}`);
  }
  const pngIcons = manifest.icons.filter((icon) => icon.type === 'image/png');
  if (!pngIcons.some((icon) => icon.sizes === '512x512') || !pngIcons.some((icon) => icon.sizes === '192x192')) {
    throw new Error('the manifest lacks the 192 and 512 pixel PNG icons that installing needs');
  }
  for (const icon of pngIcons) {
    const response = await get(new URL(icon.src, origin + '/').href);
    const size = response.status === 200 ? pngSize(response.body) : null;
    if (size !== icon.sizes) throw new Error(`icon ${icon.src}: status ${response.status}, ${size ?? 'not a PNG'}, declared ${icon.sizes}`);
  }
}

async function checkWebSize(t) {
  const { stdout } = await promisify(execFile)('python3', [join(t.repo, 'tools/web-size'), t.webDir]);
  const total = stdout.match(/^total\s+\d+\s+\d+\s+(\d+)/m);
  if (!total) throw new Error(`tools/web-size printed no total:\n${stdout}`);
  if (Number(total[1]) > FIRST_VISIT_GOAL_BYTES) {
    throw new Error(`a first visit downloads ${total[1]} bytes, over the ${FIRST_VISIT_GOAL_BYTES} goal:\n${stdout}`);
  }
}

export async function run(t) {
  const server = await t.startWebServer(t.webDir);
  try {
    const page = await checkFiles(server.origin);
    await checkManifest(server.origin, page);
  } finally {
    await server.stop();
  }
  await checkWebSize(t);
}
