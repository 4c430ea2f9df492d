// The page's API in Debian's headless Chromium when the browser refuses to
// store: a full quota or a storage the user blocked gives the German message
// and records nothing, which a reload and a restart show.
//
// Usage: node browser_storage_test.js MODULE_DIR
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { chromiumOptions, serve, inPage } = require('./browser_support.js');

const moduleDir = path.resolve(process.argv[2]);
const { QuotaMessage, OpenBlockedMessage } = require(path.join(moduleDir, 'sammelbilder.js'));

// The albums of the storage test as the page reads them.
async function readAlbums(api) {
    return {
        list: await api.albumList(), missing: await api.missing('WM'), doubles: await api.doubles('WM'),
        history: await api.history('WM'), big: await api.history('Gross'),
    };
}

// One browser profile on disk, started three times: with a quota of 512 KiB
// for the page's origin (set before its first visit, as Chromium reads an
// origin's quota once), with the site's storage blocked in the browser's
// settings (cookies and site data: "block"), and allowed again.
test('a full quota or a blocked storage records nothing', async (t) => {
    const server = await serve(moduleDir);
    const origin = `http://127.0.0.1:${server.address().port}`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sammelbilder-chromium-'));
    t.after(() => {
        server.close();
        fs.rmSync(profile, { recursive: true, force: true });
    });
    const start = async (quota) => {
        const context = await chromium.launchPersistentContext(profile, chromiumOptions);
        const page = context.pages()[0] || await context.newPage();
        if (quota)
            await (await context.newCDPSession(page)).send('Storage.overrideQuotaForOrigin', { origin, quotaSize: quota });
        await page.goto(origin + '/index.html');
        return { context, page };
    };
    const blockStorage = (block) => {
        const file = path.join(profile, 'Default', 'Preferences');
        const preferences = JSON.parse(fs.readFileSync(file, 'utf8'));
        preferences.profile = preferences.profile || {};
        preferences.profile.default_content_setting_values = {
            ...preferences.profile.default_content_setting_values, cookies: block ? 2 : 1,
        };
        fs.writeFileSync(file, JSON.stringify(preferences));
    };

    let before;
    let stored;
    {
        const { context, page } = await start(512 * 1024);
        const made = await inPage(page, async (api) => {
            await api.newAlbum('WM', { layout: '1-40, MEX 1-10', packet: 5 });
            await api.packet('WM', ['1', '2', '3', '3', 'MEX 4']);
            await api.newAlbum('Gross', { layout: '1-100000', packet: 5 });
        });
        assert.ok(!made?.error, made?.error);
        before = await inPage(page, readAlbums);

        await t.test('a step the quota cannot hold is refused and taken back', async () => {
            // 40,000 pictures at once make the database larger than the quota.
            const codes = Array.from({ length: 40000 }, (_, i) => String(i + 1));
            const refused = await inPage(page, async (api, [codes, read]) => ({
                error: await api.add('Gross', codes).then(() => null, (e) => ({ error: e.message, status: e.status })),
                albums: await (0, eval)('(' + read + ')')(api),
            }), [codes, readAlbums.toString()]);
            assert.deepStrictEqual(refused, { error: { error: QuotaMessage, status: 0 }, albums: before });
        });
        await t.test('after a reload the albums are as before, and a small step is recorded', async () => {
            await page.reload();
            assert.deepStrictEqual(await inPage(page, readAlbums), before);
            const small = await inPage(page, (api) => api.packet('WM', ['7', '8', '9', '10', '11']));
            assert.ok(!small.error, small.error);
            stored = await inPage(page, readAlbums);
        });
        await context.close();
    }

    await t.test('a blocked storage is refused in German and left as it is', async () => {
        blockStorage(true);
        const { context, page } = await start();
        const opened = await page.evaluate(() => Sammelbilder.open({ createCore: createSammelbilderCore })
            .then(() => 'opened', (error) => error.message));
        await context.close();
        assert.strictEqual(opened, OpenBlockedMessage);

        blockStorage(false);
        const again = await start();
        const after = await inPage(again.page, readAlbums);
        await again.context.close();
        assert.deepStrictEqual(after, stored);
    });
});
