// Keeps the game playable offline and repeat visits instant. The build writes its version
// and file list below. The script, wasm and data carry a hash of their content in their
// names, so a cached copy is always right: they come from the cache first. The page is
// asked from the network first, so a new deploy reaches the player on their next visit;
// the cached page answers when the network is gone or too slow.
const BUILD = /*RACE_BUILD*/null;
const CACHE = 'race-' + BUILD.version;
const CACHE_PREFIX = 'race-';
const PAGE = './';
// On a link slower than this the cached page is used (the new version comes next time).
const PAGE_NETWORK_TIMEOUT_MS = 4000;

self.addEventListener('install', (event) => {
  // The files already came over the network for the page; these reads hit the HTTP cache.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(BUILD.files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The cached page is always the one installed with this worker's files: a newer page
// from the network is not stored here, as its files may not be.
async function pageFromNetwork(request) {
  const cache = await caches.open(CACHE);
  const network = fetch(request);
  const timeout = new Promise((done) => setTimeout(done, PAGE_NETWORK_TIMEOUT_MS));
  try {
    const answer = await Promise.race([network, timeout]);
    if (answer) return answer;
  } catch {
    // Offline: the cached page below.
  }
  const cached = await cache.match(PAGE);
  return cached || network;
}

async function fileFromCache(request) {
  const cached = await caches.match(request, { ignoreSearch: true });
  return cached || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === 'navigate' ? pageFromNetwork(request) : fileFromCache(request));
});
