// The page's API in Debian's headless Chromium (playwright-core, no
// browser download): albums recorded in one page are all there after a
// reload. (A full quota could not be provoked here: Chromium's quota
// override over the DevTools protocol does not stop IndexedDB's writes.)
//
// Usage: node browser_test.js MODULE_DIR
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const moduleDir = path.resolve(process.argv[2]);
const pageDir = path.join(__dirname, 'browser');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// The test page and the module, from one local origin.
function serve() {
    const server = http.createServer((req, res) => {
        const name = path.basename(new URL(req.url, 'http://x').pathname) || 'index.html';
        const file = [pageDir, moduleDir].map((dir) => path.join(dir, name)).find((f) => fs.existsSync(f));
        if (!file) {
            res.writeHead(404).end();
            return;
        }
        res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
        fs.createReadStream(file).pipe(res);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Runs `steps` (a function of the opened API) in the page; resolves to
// its result, or to { error, status } when it rejects.
function inPage(page, steps) {
    return page.evaluate(async (source) => {
        const api = await Sammelbilder.open({ createCore: createSammelbilderCore });
        try {
            return await (0, eval)(source)(api);
        } catch (error) {
            return { error: error.message, status: error.status };
        }
    }, steps.toString());
}

test('albums in the browser\'s storage', async (t) => {
    const server = await serve();
    const origin = `http://127.0.0.1:${server.address().port}`;
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
    t.after(async () => {
        await browser.close();
        server.close();
    });
    const page = await browser.newPage();
    await page.goto(origin + '/index.html');

    const recorded = await inPage(page, async (api) => {
        await api.newAlbum('WM', { layout: '1-40, MEX 1-10', packet: 5 });
        await api.packet('WM', ['1', '2', '3', '3', 'MEX 4']);
        await api.packet('WM', ['7', '8', '9', '40', 'MEX 10']);
        await api.give('WM', ['3']);
        return { missing: await api.missing('WM'), doubles: await api.doubles('WM'), history: await api.history('WM') };
    });
    assert.ok(!recorded.error, recorded.error);

    await t.test('every step is there after a reload', async () => {
        await page.reload();
        const again = await inPage(page, async (api) => ({
            missing: await api.missing('WM'), doubles: await api.doubles('WM'), history: await api.history('WM'),
        }));
        assert.deepStrictEqual(again, recorded);
    });
});
