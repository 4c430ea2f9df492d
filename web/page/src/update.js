// The service worker: the page and the module come from its cache, so the
// page starts without a network after the first visit. A new version waits
// until the collector chooses to load it (never in the middle of typing):
// the page shows a notice, and only its button lets the new worker take over.
import { signal } from './signal.js';

/** The waiting new version's worker, or null. */
export const waitingWorker = signal(null);

export function watchForUpdates() {
    if (!('serviceWorker' in navigator))
        return;
    let reloading = false;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (!reloading && waitingWorker.value) {
            reloading = true;
            location.reload();
        }
    });
    navigator.serviceWorker.register('./sw.js').then((registration) => {
        const offer = (worker) => {
            if (worker && navigator.serviceWorker.controller)
                waitingWorker.value = worker;
        };
        offer(registration.waiting);
        registration.addEventListener('updatefound', () => {
            const worker = registration.installing;
            worker.addEventListener('statechange', () => {
                if (worker.state === 'installed')
                    offer(worker);
            });
        });
    }).catch(() => {});
}

export function loadNewVersion() {
    const worker = waitingWorker.value;
    if (worker)
        worker.postMessage('take-over');
}
