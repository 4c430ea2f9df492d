// Opens the albums (the core in WebAssembly, kept in the browser's
// IndexedDB) and shows the page; registers the service worker that keeps
// the page usable without a network.
import { render } from 'preact';
import { App } from './app.jsx';
import { watchForUpdates } from './update.js';
import './style.css';

const root = document.getElementById('app');

async function start() {
    try {
        const api = await window.Sammelbilder.open({ createCore: window.createSammelbilderCore });
        root.textContent = '';
        render(<App api={api} />, root);
    } catch (error) {
        root.textContent = '';
        render(<p class="error" role="alert">{error.message || String(error)}</p>, root);
    }
}

start();
watchForUpdates();
