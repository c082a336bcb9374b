// What ./play --web serves a phone: tools/serve-web.py hands out the build with the MIME
// types browsers insist on (wasm is refused as anything but application/wasm), and the
// web app manifest installs a portrait, full-screen app with icons that exist.
import { spawn } from 'node:child_process';
import { join } from 'node:path';

export const name = 'the web server and the app manifest';

const SERVER_START_MS = 10000;
const EXPECTED_TYPES = [
  ['/', 'text/html'],
  ['/race.js', 'text/javascript'],
  ['/race.wasm', 'application/wasm'],
  ['/race.data', 'application/octet-stream'],
  ['/manifest.webmanifest', 'application/manifest+json'],
];

// Starts the server on a free loopback port; resolves to its origin and the process.
function startServer(t) {
  const server = spawn('python3', [join(t.repo, 'tools/serve-web.py'), t.webDir, '0', '127.0.0.1'],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((done, fail) => {
    let output = '';
    const timer = setTimeout(() => fail(new Error(`serve-web.py did not start: ${output}`)), SERVER_START_MS);
    const read = (chunk) => {
      output += chunk;
      const port = output.match(/on 127\.0\.0\.1:(\d+)/);
      if (port) {
        clearTimeout(timer);
        done({ origin: `http://127.0.0.1:${port[1]}`, server });
      }
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('exit', (code) => fail(new Error(`serve-web.py exited with ${code}: ${output}`)));
  });
}

function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47];
  if (!signature.every((b, i) => bytes[i] === b)) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset);
  return `${view.getUint32(16)}x${view.getUint32(20)}`;
}

export async function run(t) {
  const { origin, server } = await startServer(t);
  try {
    for (const [path, type] of EXPECTED_TYPES) {
      const response = await fetch(origin + path);
      const got = (response.headers.get('content-type') || '').split(';')[0];
      if (response.status !== 200 || got !== type) {
        throw new Error(`${path}: status ${response.status}, type '${got}', expected 200 and '${type}'`);
      }
    }
    const missing = await fetch(origin + '/no-such-file.js');
    if (missing.status !== 404) throw new Error(`a missing file answers ${missing.status}, not 404`);

    const page = await (await fetch(origin + '/')).text();
    if (!/<link rel="manifest" href="manifest.webmanifest">/.test(page)) throw new Error('the page does not link its manifest');
    const manifest = await (await fetch(origin + '/manifest.webmanifest')).json();
    if (manifest.orientation !== 'portrait' || !['fullscreen', 'standalone'].includes(manifest.display)) {
      throw new Error(`the manifest asks for ${manifest.orientation}, ${manifest.display}`);
    }
    const pngIcons = manifest.icons.filter((icon) => icon.type === 'image/png');
    if (!pngIcons.some((icon) => icon.sizes === '512x512') || !pngIcons.some((icon) => icon.sizes === '192x192')) {
      throw new Error('the manifest lacks the 192 and 512 pixel PNG icons that installing needs');
    }
    for (const icon of pngIcons) {
      const response = await fetch(new URL(icon.src, origin + '/'));
      const size = response.status === 200 ? pngSize(new Uint8Array(await response.arrayBuffer())) : null;
      if (size !== icon.sizes) throw new Error(`icon ${icon.src}: status ${response.status}, ${size ?? 'not a PNG'}, declared ${icon.sizes}`);
    }
  } finally {
    server.kill();
  }
}
