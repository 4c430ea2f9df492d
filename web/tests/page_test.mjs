// The pocket page end to end in Debian's headless Chromium (playwright-core,
// no browser download), on a phone (360 × 740, touch) and a desktop
// (1280 × 800): an album created and its packets typed, undone, tapped and
// given in the grid; the lists, the swap and the forecast against what the
// native companion prints for the same steps; the albums after a reload and
// without a network (the service worker); a hostile pasted list as text.
//
// Usage: node page_test.mjs PAGE_DIR NATIVE_CLI
// With SAMMELBILDER_SHOT_DIR set, a screenshot of every page at both sizes
// goes there.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import jsQR from 'jsqr';

const [pageDir, nativeCli] = process.argv.slice(2).map((p) => path.resolve(p));
const here = path.dirname(fileURLToPath(import.meta.url));
const { serve } = await import(path.join(here, '../page/serve.mjs'));
const shotDir = process.env.SAMMELBILDER_SHOT_DIR;

const Layout = '1-40, MEX 1-10';
const Friend = 'Fehlen: 3, 7, 40, MEX 4\nDoppelt: 4, 5, 8, 12, MEX 2\n';
const MeetList = 'Fehlen: 1, 2, 9\nDoppelt: 13, 14, MEX 1\n';
const Hostile = '<img src=x onerror="window.pwned=1"><script>window.pwned=2</script>\nFehlen: 1, <b>2</b>\n';

// The native companion on a database of its own, for the same steps.
function native() {
    const db = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'seite-')), 'alben.db');
    const run = (args, input) => execFileSync(nativeCli, ['album', '--db', db, ...args], { input, encoding: 'utf8' });
    const meet = (args) => execFileSync(nativeCli, ['swapmeet', '--db', db, ...args], { encoding: 'utf8' });
    return { run, meet, json: (args, input) => JSON.parse(run([...args, '--format', 'json'], input)) };
}

// A JSON answer without its step times, which differ between two stores.
const withoutTimes = (json) => JSON.parse(JSON.stringify(json, (key, value) => (/^time$/i.test(key) ? undefined : value)));

// "Heft" recorded by the native companion (two packets, a gift), exported
// into a file of its own: the album the moving tests carry over.
function nativeHeft(ref, prefix) {
    ref.run(['new', 'Heft', '--layout', '1-20, A 1-5', '--packet', '3']);
    ref.run(['packet', 'Heft', '1 2 2']);
    ref.run(['packet', 'Heft', 'A1 5 6']);
    ref.run(['give', 'Heft', '2']);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
    const file = path.join(folder, 'heft.json');
    fs.writeFileSync(file, ref.run(['export', 'Heft']));
    return { folder, file };
}

const de2 = (n) => new Intl.NumberFormat('de-DE', { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(n);
const de1 = (n) => new Intl.NumberFormat('de-DE', { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(n);
const euro = (n) => new Intl.NumberFormat('de-DE', { style: 'currency', currency: 'EUR' }).format(n);
const list = (codes) => (codes.length ? codes.join(', ') : 'keine');

// The text of the page's QR code (its SVG's squares), read by a QR reader
// from a picture of 4 pixels per square.
function readQr({ box, path: squares }) {
    const side = Number(box.split(' ')[2]);
    const scale = 4;
    const width = side * scale;
    const pixels = new Uint8ClampedArray(width * width * 4).fill(255);
    for (const [, x, y] of squares.matchAll(/M(\d+) (\d+)h1v1h-1z/g))
        for (let dy = 0; dy < scale; ++dy)
            for (let dx = 0; dx < scale; ++dx) {
                const at = ((Number(y) * scale + dy) * width + Number(x) * scale + dx) * 4;
                pixels.fill(0, at, at + 3);
            }
    const found = jsQR(pixels, width, width);
    return found && found.data;
}

const sizes = [
    { name: 'telefon', viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true },
    { name: 'desktop', viewport: { width: 1280, height: 800 } },
];

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
test.after(() => browser.close());

for (const size of sizes) {
    test(`the page on a ${size.name}`, async (t) => {
        let server = await serve(pageDir);
        const origin = `http://127.0.0.1:${server.address().port}`;
        const { name, ...options } = size;
        const context = await browser.newContext({ ...options, locale: 'de-DE', serviceWorkers: 'allow' });
        t.after(async () => { await context.close(); server.close(); });
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        const press = (locator) => (size.hasTouch ? locator.tap() : locator.click());
        const shot = async (what) => {
            if (shotDir)
                await page.screenshot({ path: path.join(shotDir, `${name}-${what}.png`), fullPage: true });
        };
        const tab = (label) => press(page.getByRole('navigation').getByRole('button', { name: label, exact: true }));
        const codes = page.getByLabel('Bildnummern der Tüte');
        const typePacket = async (text) => {
            await codes.fill(text);
            await press(page.getByRole('button', { name: 'Eintragen' }));
        };
        const cell = (label) => page.getByRole('button', { name: label, exact: true });
        const ref = native();

        await page.goto(origin + '/');
        await page.getByRole('heading', { name: 'Alben' }).waitFor();
        await shot('alben-leer');

        await t.test('an album is created and its packets typed as collectors write them', async () => {
            await page.getByLabel('Name').fill('WM');
            await page.getByLabel('Bildnummern wie im Album').fill(Layout);
            await page.getByLabel('Bilder je Tüte').fill('5');
            await page.getByLabel('Preis je Tüte').fill('0,90');
            await press(page.getByRole('button', { name: 'Album anlegen' }));
            await page.getByRole('heading', { name: 'Tüte eintragen' }).waitFor();
            assert.equal(await codes.getAttribute('inputmode'), 'numeric');
            ref.run(['new', 'WM', '--layout', Layout, '--packet', '5', '--packet-price', '0,90']);

            for (const packet of ['1 2 3 3 MEX4', '7, 8 9 40 mex 10', '5 6 7 7 11']) {
                await typePacket(packet);
                const expected = ref.json(['packet', 'WM', packet]);
                await page.getByText(`Neu (${expected.New.length}): ${list(expected.New)}`).waitFor();
                await page.getByText(`Doppelt (${expected.Doubles.length}): ${list(expected.Doubles)}`).waitFor();
            }
            await shot('tuete');
        });

        await t.test('a packet refused by the core records nothing and says why in German', async () => {
            await typePacket('1 2');
            const alert = page.getByRole('alert');
            await alert.waitFor();
            assert.match(await alert.innerText(), /nur 2 von 5 Bildern; nichts eingetragen/);
            await press(page.getByRole('button', { name: 'Meldung schließen' }));
        });

        await t.test('undo takes the last packet back, redo and undo again, in the companion\'s words', async () => {
            for (const [button, command, words] of [['Rückgängig', 'undo', /^Rückgängig gemacht: Tüte: 5, 6, 7, 7, 11\b/],
                ['Wiederholen', 'redo', /^Wiederholt: Tüte: 5, 6, 7, 7, 11\b/],
                ['Rückgängig', 'undo', /^Rückgängig gemacht: Tüte: 5, 6, 7, 7, 11\b/]]) {
                await press(page.getByRole('button', { name: button }));
                const said = ref.json([command, 'WM']).Text;
                assert.match(said, words);
                await page.getByText(said, { exact: true }).waitFor();
            }
        });

        await t.test('the grid: doubles as "+1", a tap adds, a long press gives away, filter and search', async () => {
            await tab('Album');
            await cell('Bild 3: eingeklebt und 1 doppelt').waitFor();
            assert.equal(await cell('Bild 3: eingeklebt und 1 doppelt').innerText(), '3\n+1');
            await cell('Bild 5: fehlt').waitFor();   // its packet was undone
            await shot('album');

            await press(cell('Bild 12: fehlt'));
            await cell('Bild 12: eingeklebt').waitFor();
            ref.run(['add', 'WM', '12']);
            await press(cell('Bild 7: eingeklebt'));
            await cell('Bild 7: eingeklebt und 1 doppelt').waitFor();
            ref.run(['add', 'WM', '7']);

            const box = await cell('Bild 3: eingeklebt und 1 doppelt').boundingBox();
            await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
            await page.mouse.down();
            await page.waitForTimeout(900);
            await page.mouse.up();
            await cell('Bild 3: eingeklebt').waitFor();
            ref.run(['give', 'WM', '3']);

            await press(page.getByRole('button', { name: 'Doppelt', exact: true }));
            await cell('Bild 1: eingeklebt').waitFor({ state: 'detached' });
            assert.deepEqual(await page.locator('.cell .code').allInnerTexts(), ['7']);
            await press(page.getByRole('button', { name: 'Alle', exact: true }));
            await page.getByRole('searchbox').fill('mex 1');
            const shown = await page.locator('.cell .code').allInnerTexts();
            assert.deepEqual(shown, ['MEX 1', 'MEX 10']);
        });

        const checkLists = async () => {
            await tab('Listen');
            await page.locator('.list-text').first().waitFor();
            const texts = await page.locator('.list-text').allInnerTexts();
            assert.equal(texts[0], ref.run(['missing', 'WM']).trimEnd());
            assert.equal(texts[1], ref.run(['doubles', 'WM']).trimEnd());
        };

        await t.test('the lists are the companion\'s text for the same steps', async () => {
            await checkLists();
            await shot('listen');
        });

        await t.test('a swap: its proposal is the companion\'s, and recording it records the same', async () => {
            await tab('Tausch');
            await page.getByLabel(/Nachricht der anderen Seite/).fill(Friend);
            await press(page.getByRole('button', { name: 'Vorschlag' }));
            const expected = ref.json(['swap', 'WM', '--friend', '-'], Friend);
            const deal = `${expected.Get.length} gegen ${expected.Give.length}: bekommen ${list(expected.Get)}; abgeben ${list(expected.Give)}`;
            await page.getByText(deal).waitFor();
            const reply = ref.run(['swap', 'WM', '--friend', '-'], Friend).split('Antwort zum Versenden:\n')[1].trimEnd();
            assert.equal(await page.locator('.proposal .list-text').innerText(), reply);
            await shot('tausch');
            await press(page.getByRole('button', { name: 'Tausch fand statt: eintragen' }));
            await page.getByText(`Tausch eingetragen: ${expected.Get.length} bekommen`).waitFor();
            ref.run(['swap', 'WM', '--friend', '-', '--apply'], Friend);
            await checkLists();
        });

        await t.test('a hostile pasted list shows as text and runs nothing', async () => {
            await tab('Tausch');
            await page.getByLabel(/Nachricht der anderen Seite/).fill(Hostile);
            await press(page.getByRole('button', { name: 'Vorschlag' }));
            await page.locator('.proposal').waitFor();
            assert.match(await page.locator('.proposal').innerText(), /<img src=x onerror=/);
            assert.equal(await page.locator('.proposal img, .proposal script, .proposal b').count(), 0);
            assert.equal(await page.evaluate(() => window.pwned), undefined);
        });

        await t.test('the forecast\'s figures are the companion\'s', async () => {
            await tab('Prognose');
            const f = ref.json(['forecast', 'WM']);
            const figure = (label) => page.locator('.figures div').filter({ hasText: label }).locator('dd');
            await figure('Tüten bis voll, im Mittel').waitFor();
            assert.equal(await figure('Tüten bis voll, im Mittel').innerText(), `${de2(f.Packets.Mean)} Tüten`);
            assert.equal(await figure('Median').innerText(), `${f.Packets.Median} Tüten`);
            assert.equal(await figure('Kosten, im Mittel').innerText(), euro(f.Cost.Mean));
            assert.equal(await figure('Die nächste Tüte bringt').innerText(), `${de2(f.NextPacketNewMean)} neue Bilder`);
            assert.match(await page.locator('.on-track').innerText(),
                new RegExp(`besser als ${de1(f.OnTrack.ShareBehind * 100)}\u00a0%`));
            // The chart: the own path over the band, a point per packet count, as the companion gives them.
            const track = f.OnTrack;
            assert.equal(track.Path.length, track.Packets + 1);
            const chart = page.getByRole('img', { name: /^Dein Weg: nach/ });
            await chart.waitFor();
            const corners = async (shape) => (await chart.locator(shape).getAttribute('points')).trim().split(/\s+/)
                .map((point) => point.split(',').map(Number));
            const own = await corners('polyline.own');
            const band = await corners('polygon.band');
            assert.equal(own.length, track.Path.length);
            assert.equal(band.length, 2 * track.Band.length);
            // Drawn as given: more pictures stand higher, the band's upper edge above its lower one.
            for (let n = 1; n < own.length; ++n)
                assert.equal(Math.sign(own[n - 1][1] - own[n][1]), Math.sign(track.Path[n] - track.Path[n - 1]));
            for (let n = 0; n < track.Band.length; ++n)
                assert.ok(band[n][1] <= band[band.length - 1 - n][1]);
            const rows = await page.locator('.path-values tbody tr')
                .evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
            assert.deepEqual(rows, track.Band.map((p, n) => [p.Packets, track.Path[n], p.Low, p.High].map(String)));
            await chart.getByText('Tüten gekauft').waitFor();
            await chart.getByText('Verschiedene Bilder').waitFor();
            await shot('prognose');

            await page.getByLabel('Günstigster Halt, Rest bestellen').check();
            await press(page.getByRole('button', { name: 'Neu rechnen' }));
            const cheapest = ref.json(['forecast', 'WM', '--order-cheapest']);
            await page.getByText('Halt bei fehlenden Bildern').waitFor();
            assert.equal(await figure('Halt bei fehlenden Bildern').innerText(), String(cheapest.StopAtMissing));
            assert.equal(await figure('Kosten, im Mittel').innerText(), euro(cheapest.Cost.Mean));
        });

        await t.test('a swap meet with a pasted list and the rarity are the companion\'s', async () => {
            await tab('Tüte');
            await typePacket('1 2 8 9 40');
            await page.getByText('Doppelt (5): 1, 2, 8, 9, 40').waitFor();
            ref.run(['packet', 'WM', '1 2 8 9 40']);
            await tab('Mehr');
            await press(page.getByRole('button', { name: 'Tauschtreffen' }));
            await press(page.getByRole('button', { name: 'Liste von jemandem einfügen' }));
            await page.getByLabel('Name', { exact: true }).fill('Lea');
            await page.getByLabel('Fehlende und Doppelte').fill(MeetList);
            await press(page.getByRole('button', { name: 'Treffen planen' }));
            const lea = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'seite-treffen-')), 'Lea.txt');
            fs.writeFileSync(lea, MeetList);
            const expected = JSON.parse(ref.meet(['--album', 'WM', '--lists', lea, '--format', 'json']));
            await page.locator('.meet').waitFor();
            assert.deepEqual(await page.locator('.meet .list-text').allInnerTexts(),
                expected.Participants.map((p) => p.Letter.trimEnd()));
            await shot('treffen');
            await press(page.getByRole('button', { name: 'Tausche fanden statt: in die Alben eintragen' }));
            await page.getByText(`Tauschtreffen eingetragen: ${expected.Moved} Bilder.`).waitFor();
            ref.meet(['--album', 'WM', '--lists', lea, '--apply']);
            await checkLists();

            await tab('Mehr');
            await press(page.getByRole('button', { name: 'Seltenheit' }));
            const rarity = ref.json(['rarity', 'WM']);
            await page.locator('table.rarity tbody tr').first().waitFor();
            assert.deepEqual(await page.locator('table.rarity tbody th').allInnerTexts(), rarity.Sections.map((s) => s.Name));
            assert.deepEqual(await page.locator('table.rarity tbody td:nth-child(4)').allInnerTexts(),
                rarity.Sections.map((s) => s.Verdict));
            await shot('seltenheit');
        });

        await t.test('controls: 44 px targets, accessible names, no sideways scrolling', async () => {
            const views = [['Tüte'], ['Album'], ['Listen'], ['Tausch'], ['Prognose'], ['Mehr'],
                ['Mehr', 'Alben: wählen, anlegen, umziehen'], ['Mehr', 'Tauschtreffen'], ['Mehr', 'Seltenheit']];
            for (const [label, more] of views) {
                await tab(label);
                if (more)
                    await press(page.getByRole('button', { name: more }));
                await page.locator('main h1').waitFor();
                await page.waitForFunction(() => !document.querySelector('main .loading'));
                const faults = await page.evaluate(() => {
                    const found = [];
                    for (const el of document.querySelectorAll('button, input:not([type=checkbox]):not([type=radio]), textarea')) {
                        const r = el.getBoundingClientRect();
                        const named = (el.getAttribute('aria-label') || el.innerText || (el.labels && el.labels[0] && el.labels[0].innerText) || '').trim();
                        if (r.height < 44 || r.width < 44)
                            found.push(`${el.outerHTML.slice(0, 60)}: ${r.width}×${r.height}`);
                        if (!named)
                            found.push(`${el.outerHTML.slice(0, 60)}: no name`);
                    }
                    // Text contrast (WCAG AA, 4.5:1) against the nearest background drawn behind it.
                    const rgb = (text) => text.match(/[\d.]+/g).map(Number);
                    const luminance = ([r, g, b]) => [r, g, b].map((c) => c / 255)
                        .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4))
                        .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
                    for (const el of document.querySelectorAll('body *')) {
                        const text = [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
                        if (!text || el.closest(':disabled') || !el.getClientRects().length)
                            continue;
                        let back = el;
                        while (back && rgb(getComputedStyle(back).backgroundColor)[3] === 0)
                            back = back.parentElement;
                        const bg = back ? rgb(getComputedStyle(back).backgroundColor) : [255, 255, 255];
                        const [l1, l2] = [luminance(rgb(getComputedStyle(el).color)), luminance(bg)].sort((a, b) => b - a);
                        const ratio = (l1 + 0.05) / (l2 + 0.05);
                        if (ratio < 4.5)
                            found.push(`${el.outerHTML.slice(0, 60)}: contrast ${ratio.toFixed(2)}`);
                    }
                    if (document.documentElement.scrollWidth > window.innerWidth)
                        found.push(`page ${document.documentElement.scrollWidth} px wide`);
                    return found;
                });
                assert.deepEqual(faults, [], `${label} ${more || ''}`);
            }
            await shot('alben');
        });

        await t.test('after a reload and without a network the album is all there', async () => {
            await page.evaluate(() => navigator.serviceWorker.ready);
            await page.reload();
            await checkLists();
            server.closeAllConnections();
            await new Promise((resolve) => server.close(resolve));
            await context.setOffline(true);
            await page.reload();
            await checkLists();
            await shot('offline');
        });

        assert.deepEqual(errors, []);
    });
}

test('a new version is announced and loaded only when the collector asks', async (t) => {
    // A copy of the page whose service worker then changes, as after a release.
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'seite-neu-'));
    fs.cpSync(pageDir, folder, { recursive: true });
    const server = await serve(folder);
    const context = await browser.newContext({ viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true });
    t.after(async () => { await context.close(); server.close(); fs.rmSync(folder, { recursive: true, force: true }); });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.getByLabel('Name').fill('halb getippt');

    const worker = path.join(folder, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const Version = "/, 'const Version = "neu-'));
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const notice = page.getByText('Eine neue Version der Seite ist da.');
    await notice.waitFor();
    assert.equal(await page.getByLabel('Name').inputValue(), 'halb getippt');

    await Promise.all([page.waitForEvent('load'), page.getByRole('button', { name: 'Jetzt laden' }).tap()]);
    await page.getByRole('heading', { name: 'Alben' }).waitFor();
    assert.equal(await notice.count(), 0);
    assert.equal(await page.getByLabel('Name').inputValue(), '');
});

test('Chromium finds the page installable: manifest, icons, service worker', async (t) => {
    // A browser profile of its own: Chromium installs nothing from a private window.
    const server = await serve(pageDir);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'seite-profil-'));
    const context = await chromium.launchPersistentContext(profile,
        { executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
    t.after(async () => {
        await context.close();
        server.close();
        fs.rmSync(profile, { recursive: true, force: true });
    });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { data } = await cdp.send('Page.getAppManifest');
    const manifest = JSON.parse(data);
    assert.equal(manifest.lang, 'de');
    assert.equal(manifest.short_name, 'Sammelbilder');
});

test('the policy forbids inline scripts and other origins, in the header and the page', async (t) => {
    const server = await serve(pageDir);
    const context = await browser.newContext();
    t.after(async () => { await context.close(); server.close(); });
    const page = await context.newPage();
    const response = await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.getByRole('heading', { name: 'Alben' }).waitFor();
    const header = response.headers()['content-security-policy'];
    const meta = await page.locator('meta[http-equiv=Content-Security-Policy]').getAttribute('content');
    for (const policy of [header, meta]) {
        assert.match(policy, /default-src 'self'/);
        assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
    }
    assert.equal(await page.locator('script:not([src])').count(), 0);
    const blocked = await page.evaluate(async () => {
        const inline = document.createElement('script');
        inline.textContent = 'window.inlineRan = true';
        document.body.append(inline);
        // A timer's text is evaluated like eval, in the page's own context.
        setTimeout('window.evalRan = true', 0);
        await new Promise((resolve) => setTimeout(resolve, 100));
        let fetched;
        try { await fetch('http://example.com/'); fetched = true; } catch { fetched = false; }
        return { inline: window.inlineRan === true, eval: window.evalRan === true, fetched };
    });
    assert.deepEqual(blocked, { inline: false, eval: false, fetched: false });
});

test('an album moves from the companion into the page and back', async (t) => {
    const server = await serve(pageDir);
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
    t.after(async () => { await context.close(); server.close(); });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const ref = native();
    const { folder, file: fromDesktop } = nativeHeft(ref, 'seite-umzug-');

    const lists = async () => {
        await page.getByRole('navigation').getByRole('button', { name: 'Listen', exact: true }).click();
        await page.locator('.list-text').first().waitFor();
        return (await page.locator('.list-text').allInnerTexts()).slice(0, 2);
    };
    const nativeLists = () => [ref.run(['missing', 'Heft']).trimEnd(), ref.run(['doubles', 'Heft']).trimEnd()];

    await page.getByLabel('Exportiertes Album einlesen').setInputFiles(fromDesktop);
    await page.getByRole('button', { name: /^Heft/ }).click();
    assert.deepEqual(await lists(), nativeLists());

    await page.getByRole('navigation').getByRole('button', { name: 'Tüte', exact: true }).click();
    await page.getByLabel('Bildnummern der Tüte').fill('3 4 A 2');
    await page.getByRole('button', { name: 'Eintragen' }).click();
    await page.getByText('Neu (3): 3, 4, A 2').waitFor();
    const pageLists = await lists();

    await page.getByRole('button', { name: /Alben wählen/ }).click();
    await page.getByLabel('Budget (€)').fill('3,50');
    await page.getByLabel('Preis je Tüte (€)').fill('0,80');
    await page.getByRole('button', { name: 'Einstellungen speichern' }).click();
    await page.getByText('Einstellungen von „Heft“ gespeichert.').waitFor();
    await page.getByRole('navigation').getByRole('button', { name: 'Prognose', exact: true }).click();
    const budget = page.locator('.figures div').filter({ hasText: 'Budget reicht mit' }).locator('dd');
    await budget.waitFor();
    const budgetShown = await budget.innerText();

    await page.getByRole('button', { name: /Alben wählen/ }).click();
    const [download] = await Promise.all([page.waitForEvent('download'),
        page.getByRole('button', { name: '„Heft“ exportieren' }).click()]);
    const fromPage = path.join(folder, 'vom-telefon.json');
    await download.saveAs(fromPage);
    const imported = ref.json(['import', fromPage]);
    assert.equal(imported.Created, false);
    assert.ok(imported.StepsAdded >= 1);
    assert.deepEqual(nativeLists(), pageLists);
    assert.equal(budgetShown, `${de1(ref.json(['forecast', 'Heft']).BudgetProbability * 100)}\u00a0%`);

    // The lists as a link: opened afresh, they stand in the swap page's box, as text.
    await lists();
    const link = await page.locator('.list-text.link').innerText();
    const both = (await page.locator('.list-text').allInnerTexts())[2];
    assert.equal(readQr(await page.locator('svg.qr').evaluate((svg) =>
        ({ box: svg.getAttribute('viewBox'), path: svg.querySelector('path').getAttribute('d') }))), link);
    const swapBox = page.getByLabel(/Nachricht der anderen Seite/);
    for (const [url, text] of [[link, both], [`${new URL(link).origin}/#tausch=${encodeURIComponent(Hostile)}`, Hostile]]) {
        await page.goto('about:blank');
        await page.goto(url);
        await page.getByRole('heading', { name: 'Tauschen' }).waitFor();
        assert.equal(await swapBox.inputValue(), text);
        assert.equal(new URL(page.url()).hash, '');
    }
    await page.getByRole('button', { name: 'Vorschlag' }).click();
    await page.locator('.proposal').waitFor();
    assert.equal(await page.locator('main img, main script:not([src]), main b').count(), 0);
    assert.equal(await page.evaluate(() => window.pwned), undefined);
});

test('histories that went on on both sides merge to the same album, the step left out shown', async (t) => {
    const server = await serve(pageDir);
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'de-DE', acceptDownloads: true });
    t.after(async () => { await context.close(); server.close(); });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const ref = native();
    ref.run(['new', 'Heft', '--layout', '1-20, A 1-5', '--packet', '3']);
    ref.run(['packet', 'Heft', '1 2 2']);
    ref.run(['packet', 'Heft', '2 A1 7']);   // picture 2 three times
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'seite-zwei-seiten-'));
    const common = path.join(folder, 'gemeinsam.json');
    fs.writeFileSync(common, ref.run(['export', 'Heft']));
    await page.getByLabel('Exportiertes Album einlesen').setInputFiles(common);
    await page.getByText('Album „Heft“ eingelesen.').waitFor();
    await page.getByRole('button', { name: /^Heft/ }).click();

    // Each side gives picture 2 away twice: three copies cannot go four times.
    await page.getByLabel('Bildnummern der Tüte').fill('3 4 A 2');
    await page.getByRole('button', { name: 'Eintragen' }).click();
    await page.getByText('Neu (3): 3, 4, A 2').waitFor();
    await page.getByRole('navigation').getByRole('button', { name: 'Album', exact: true }).click();
    for (const [before, after] of [['eingeklebt und 2 doppelt', 'eingeklebt und 1 doppelt'], ['eingeklebt und 1 doppelt', 'eingeklebt']]) {
        await page.getByRole('button', { name: `Bild 2: ${before}`, exact: true }).click({ button: 'right' });
        await page.getByRole('button', { name: `Bild 2: ${after}`, exact: true }).waitFor();
    }
    ref.run(['packet', 'Heft', '8 9 10']);
    ref.run(['give', 'Heft', '2']);
    ref.run(['give', 'Heft', '2']);

    const fromDesktop = path.join(folder, 'vom-rechner.json');
    fs.writeFileSync(fromDesktop, ref.run(['export', 'Heft']));
    await page.getByRole('button', { name: /Alben wählen/ }).click();
    const [download] = await Promise.all([page.waitForEvent('download'),
        page.getByRole('button', { name: '„Heft“ exportieren' }).click()]);
    const fromPage = path.join(folder, 'vom-telefon.json');
    await download.saveAs(fromPage);

    await page.getByLabel('Exportiertes Album einlesen').setInputFiles(fromDesktop);
    const result = page.getByRole('region', { name: 'Ergebnis des Einlesens' });
    await result.getByText(/^Album „Heft“: beide Geschichten zusammengeführt, \d+ neue Schritte eingelesen\.$/).waitFor();
    const theirs = ref.json(['import', fromPage]);
    assert.equal(theirs.Merged, true);
    assert.ok(theirs.LeftOut.length >= 1);
    // The same steps are left out on both sides, each side naming where they came from.
    const shown = await result.getByRole('listitem').allInnerTexts();
    assert.deepEqual(shown, theirs.LeftOut.map((left) =>
        `${left.From === 'file' ? 'Von hier' : 'Aus der Datei'}, Schritt ${left.Step.Id}: Weggegeben: 2 – ${left.Reason}`));
    assert.match(await result.innerText(), /Weggelassen, weil nicht mehr möglich/);
    if (shotDir) {
        await result.scrollIntoViewIfNeeded();
        await page.screenshot({ path: path.join(shotDir, 'desktop-einlesen.png') });
    }

    // Both stores hold the same album: its file, lists and history (step times aside).
    const inPage = await page.evaluate(async (album) => {
        const api = await window.Sammelbilder.open({ createCore: window.createSammelbilderCore });
        return { export: JSON.parse(await api.exportAlbum(album)), missing: await api.missing(album),
            doubles: await api.doubles(album), history: await api.history(album) };
    }, 'Heft');
    assert.deepEqual(withoutTimes(inPage), withoutTimes({ export: JSON.parse(ref.run(['export', 'Heft'])),
        missing: ref.json(['missing', 'Heft']), doubles: ref.json(['doubles', 'Heft']), history: ref.json(['history', 'Heft']) }));
});

test('a whole album passes on as a link, read in only when asked, a damaged link refused', async (t) => {
    const server = await serve(pageDir);
    const origin = `http://127.0.0.1:${server.address().port}`;
    const contexts = [];
    const fresh = async () => {
        const context = await browser.newContext({ viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true, locale: 'de-DE' });
        contexts.push(context);
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        return { page, errors };
    };
    t.after(async () => { await Promise.all(contexts.map((c) => c.close())); server.close(); });
    const inPage = (page, what, album) => page.evaluate(async ([kind, name]) => {
        const api = await window.Sammelbilder.open({ createCore: window.createSammelbilderCore });
        return kind === 'export' ? JSON.parse(await api.exportAlbum(name)) : api.albumList();
    }, [what, album]);
    const ref = native();
    const { folder, file: heft } = nativeHeft(ref, 'seite-albumlink-');

    const { page: sender } = await fresh();
    await sender.goto(`${origin}/`);
    await sender.getByLabel('Exportiertes Album einlesen').setInputFiles(heft);
    await sender.getByText('Album „Heft“ eingelesen.').waitFor();
    await sender.getByRole('button', { name: /^Heft/ }).tap();
    await sender.getByRole('button', { name: /Alben wählen/ }).tap();
    const linkBox = sender.locator('.album-link');
    await linkBox.waitFor();
    const link = await linkBox.innerText();
    assert.match(link, new RegExp(`^${origin}/#album=[A-Za-z0-9_-]+$`));
    assert.equal(readQr(await sender.getByRole('img', { name: 'QR-Code des Links mit dem Album Heft' }).evaluate((svg) =>
        ({ box: svg.getAttribute('viewBox'), path: svg.querySelector('path').getAttribute('d') }))), link);
    const sent = await inPage(sender, 'export', 'Heft');

    await t.test('opened in a fresh browser, it is read in after asking, through the import', async () => {
        const { page, errors } = await fresh();
        const requests = [];
        page.on('request', (request) => requests.push(request.url()));
        await page.goto(link);
        const offer = page.getByRole('dialog', { name: /bringt ein Album mit/ });
        await offer.waitFor();
        assert.equal(new URL(page.url()).hash, '');
        assert.deepEqual(await inPage(page, 'list'), []);   // nothing read in before the collector agrees
        await offer.getByRole('button', { name: 'Album einlesen', exact: true }).tap();
        await page.getByText('Album „Heft“ eingelesen.').waitFor();
        assert.deepEqual(withoutTimes(await inPage(page, 'export', 'Heft')), withoutTimes(sent));
        assert.ok(requests.every((url) => !url.includes('#') && !url.includes(link.split('#album=')[1].slice(0, 40))));

        // The same link again brings nothing new, as the same file would; declining reads nothing in.
        await page.goto('about:blank');
        await page.goto(link);
        await page.getByRole('button', { name: 'Album einlesen', exact: true }).tap();
        await page.getByText('Album „Heft“ ist schon auf diesem Stand; nichts geändert.').waitFor();
        await page.goto('about:blank');
        await page.goto(link);
        await page.getByRole('button', { name: 'Nicht einlesen' }).tap();
        await page.getByRole('dialog').waitFor({ state: 'detached' });
        assert.equal(await page.getByRole('region', { name: 'Ergebnis des Einlesens' }).count(), 0);
        assert.deepEqual(errors, []);
    });

    await t.test('a damaged link says so in German and records nothing', async () => {
        const { page } = await fresh();
        const data = link.split('#album=')[1];
        const packed = async (text) => page.evaluate(async (plain) => {
            const stream = new Blob([plain]).stream().pipeThrough(new CompressionStream('deflate-raw'));
            const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
            return btoa(String.fromCharCode(...bytes)).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
        }, text);
        await page.goto(`${origin}/`);
        const damaged = [
            ['cut short', data.slice(0, Math.floor(data.length / 2)), /Link mit dem Album ist beschädigt/],
            ['letters changed', `${data.slice(0, 20)}${data.slice(20, 60).split('').reverse().join('')}${data.slice(60)}`, /Link mit dem Album ist beschädigt/],
            ['not base64url', `${data.slice(0, 30)}%3Cimg%3E${data.slice(30)}`, /Link mit dem Album ist beschädigt/],
            ['not an album', await packed('Fehlen: 1, 2\n'), /./],
            ['unpacks beyond what an album file may hold', await packed(' '.repeat(16 * 1024 * 1024 + 1)), /Album im Link ist länger als 16 MiB/],
        ];
        for (const [what, fragment, message] of damaged) {
            await page.goto('about:blank');
            await page.goto(`${origin}/#album=${fragment}`);
            await page.getByRole('button', { name: 'Album einlesen', exact: true }).tap();
            const alert = page.getByRole('alert');
            await alert.waitFor();
            assert.match(await alert.innerText(), message, what);
            assert.deepEqual(await inPage(page, 'list'), [], what);
            assert.equal(new URL(page.url()).hash, '', what);
        }
    });

    await t.test('an album too big for a QR code is offered as a link and a file', async () => {
        ref.run(['new', 'Gross', '--layout', '1-640', '--packet', '5']);
        for (let i = 0; i < 40; ++i)
            ref.run(['packet', 'Gross', [0, 1, 2, 3, 4].map((k) => ((i * 97 + k * 131) % 640) + 1).join(' ')]);
        const gross = path.join(folder, 'gross.json');
        fs.writeFileSync(gross, ref.run(['export', 'Gross']));
        await sender.getByLabel('Exportiertes Album einlesen').setInputFiles(gross);
        await sender.getByText('Album „Gross“ eingelesen.').waitFor();
        await sender.getByRole('button', { name: /^Gross/ }).tap();
        await sender.getByRole('button', { name: /Alben wählen/ }).tap();
        await sender.getByText('Das Album ist zu groß für einen QR-Code: bitte den Link schicken oder das Album als Datei exportieren.').waitFor();
        assert.equal(await sender.locator('svg.qr').count(), 0);
        assert.match(await sender.locator('.album-link').innerText(), /#album=/);
    });
});
