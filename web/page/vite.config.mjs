// Builds the page into one folder that any static web host can serve:
// the page, the core's module (from the WebAssembly build tree), the
// manifest, the icons and the service worker with the list of every file.
//   SAMMELBILDER_MODULE_DIR  the module's folder (build/wasm/web)
//   SAMMELBILDER_PAGE_OUT    where the page goes (build/wasm/web/page)
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import { iconPng, iconSvg } from './tools/icons.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const top = path.resolve(here, '../..');
const moduleDir = path.resolve(process.env.SAMMELBILDER_MODULE_DIR || path.join(top, 'build/wasm/web'));
const outDir = path.resolve(process.env.SAMMELBILDER_PAGE_OUT || path.join(top, 'build/wasm/web/page'));
const moduleFiles = ['sammelbilder-core.js', 'sammelbilder-core.wasm', 'sammelbilder.js'];

const manifest = {
    name: 'Sammelbilder: mein Album',
    short_name: 'Sammelbilder',
    description: 'Das eigene Sammelalbum: Tüten eintragen, Listen verschicken, tauschen, Prognosen, auch ohne Netz.',
    lang: 'de',
    dir: 'ltr',
    start_url: './',
    scope: './',
    display: 'standalone',
    orientation: 'any',
    background_color: '#ffffff',
    theme_color: '#1b2a4a',
    icons: [
        { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
        { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
        { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
        { src: 'icon.svg', sizes: 'any', type: 'image/svg+xml' },
    ],
};

function pageFiles() {
    return {
        name: 'sammelbilder-page-files',
        enforce: 'post',
        generateBundle(_options, bundle) {
            const emit = (fileName, source) => this.emitFile({ type: 'asset', fileName, source });
            for (const name of moduleFiles) {
                const file = path.join(moduleDir, name);
                if (!fs.existsSync(file))
                    this.error(`${file} fehlt: zuerst das WebAssembly-Modul bauen (cmake --build --preset wasm).`);
                emit(name, fs.readFileSync(file));
            }
            emit('icon.svg', iconSvg());
            emit('icon-192.png', iconPng(192));
            emit('icon-512.png', iconPng(512));
            emit('manifest.webmanifest', JSON.stringify(manifest, null, 2) + '\n');

            const names = Object.keys(bundle).sort();
            const hash = createHash('sha256');
            for (const name of names) {
                const item = bundle[name];
                hash.update(name).update(item.type === 'chunk' ? item.code : item.source);
            }
            const worker = fs.readFileSync(path.join(here, 'src/sw.js'), 'utf8')
                .replace('__VERSION__', JSON.stringify(hash.digest('hex').slice(0, 16)))
                .replace('__FILES__', JSON.stringify(names.map((n) => './' + n)));
            emit('sw.js', worker);
        },
    };
}

export default defineConfig({
    root: here,
    base: './',
    publicDir: false,
    logLevel: 'warn',
    esbuild: { jsx: 'automatic', jsxImportSource: 'preact' },
    build: {
        outDir,
        emptyOutDir: true,
        target: 'es2020',
        assetsInlineLimit: 0,
        modulePreload: { polyfill: false },
    },
    plugins: [pageFiles()],
});
