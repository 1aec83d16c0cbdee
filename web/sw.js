// The offline copy of the game: every file of the page is kept at install,
// and served from the cache first, so the game starts without a network. A
// new build has a new name (@BUILD@ is replaced by a hash of its files): it
// installs beside the old copy and removes it once active. Anything else the
// page asks for (the catalogue, adverts) goes to the network as usual and, when
// offline, fails as it would without a service worker.
const CACHE = "klondike-@BUILD@";
const FILES = ["./", "index.html", "klondike_web.js", "klondike_web.wasm", "klondike_web.data",
  "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("klondike-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The face sets and tables fetched while playing (assets/…) are kept too, as
// they arrive, so a set once chosen is there offline.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const keep = url.pathname.includes("/assets/");
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request).then((response) => {
      if (keep && response.ok) cache.put(event.request, response.clone());
      return response;
    }))));
});
