// The service worker: keeps this version of the page (its files and the
// core's module) in a cache of its own and serves from it, so the page
// starts without a network. A new version installs beside the old one and
// takes over only when the page asks (the collector pressed "Jetzt laden").
// The list of files and the version are written in when the page is built.
const Version = __VERSION__;
const Files = __FILES__;
const CacheName = 'sammelbilder-' + Version;

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(['./', ...Files])));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n.startsWith('sammelbilder-') && n !== CacheName)
            .map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
    if (event.data === 'take-over')
        self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith(caches.open(CacheName).then(async (cache) => {
        const cached = await cache.match(request, { ignoreSearch: true });
        if (cached)
            return cached;
        if (request.mode === 'navigate') {
            const page = await cache.match('./');
            if (page)
                return page;
        }
        return fetch(request);
    }));
});
