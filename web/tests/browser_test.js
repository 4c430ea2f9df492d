// The page's API in Debian's headless Chromium: albums recorded in one page
// are all there after a reload.
//
// Usage: node browser_test.js MODULE_DIR
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { chromiumOptions, serve, inPage } = require('./browser_support.js');

const moduleDir = path.resolve(process.argv[2]);

test('albums in the browser\'s storage', async (t) => {
    const server = await serve(moduleDir);
    const origin = `http://127.0.0.1:${server.address().port}`;
    const browser = await chromium.launch(chromiumOptions);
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

