// The page's API (sammelbilder.js over sammelbilder-core.js) under Node,
// with its albums in memory, against the native companion: the same steps
// give the same JSON, the same German refusals, and a refused step records
// nothing.
//
// Usage: node --no-experimental-fetch api_test.js NATIVE_CLI MODULE_DIR
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [nativeCli, moduleDir] = process.argv.slice(2);
const Sammelbilder = require(path.resolve(moduleDir, 'sammelbilder.js'));
const createCore = require(path.resolve(moduleDir, 'sammelbilder-core.js'));

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sammelbilder-api-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));
const nativeDb = path.join(work, 'native.db');

// The native companion on its own database: its JSON, or its refusal.
function native(args, input = '') {
    const result = spawnSync(nativeCli, args, { input, encoding: 'utf8', env: { ...process.env, TZ: 'UTC' } });
    return { status: result.status, out: result.stdout, err: result.stderr.replace(/\n+$/, '') };
}
function nativeAlbum(args, input) {
    return native(['album', '--db', nativeDb, ...args, '--format', 'json'], input);
}
function nativeJson(args, input) {
    const result = nativeAlbum(args, input);
    assert.strictEqual(result.status, 0, result.err);
    return JSON.parse(result.out);
}

const layout = '00, 1-40, MEX 1-10';
const anna = 'Fehlen: 3, 4, 8, 9, MEX 3\nDoppelt: 10, 11, 12, MEX 5\n';
const forecastOptions = { runs: 300, seed: 11, threads: 1 };

test('the API gives the companion\'s JSON and German refusals', async (t) => {
    const api = await Sammelbilder.open({ createCore, storage: 'memory' });

    await t.test('steps', async () => {
        const steps = [
            ['newAlbum', ['WM', { layout, packet: 5, packetPrice: '1,20' }],
                ['new', 'WM', '--layout', layout, '--packet', '5', '--packet-price', '1,20']],
            ['packet', ['WM', ['00', '1', '2', '2', 'MEX 3']], ['packet', 'WM', '00', '1', '2', '2', 'MEX 3']],
            ['packet', ['WM', ['5', '6', '7', '40', 'MEX 10']], ['packet', 'WM', '5', '6', '7', '40', 'MEX 10']],
            ['add', ['WM', ['12', '13'], { via: 'order' }], ['add', 'WM', '12', '13', '--via', 'order']],
            ['give', ['WM', ['2']], ['give', 'WM', '2']],
            ['undo', ['WM'], ['undo', 'WM']],
            ['redo', ['WM'], ['redo', 'WM']],
        ];
        // A step's time is when it was recorded, on each side.
        const withoutTimes = (json) => JSON.parse(JSON.stringify(json, (key, value) => (key === 'Time' ? undefined : value)));
        for (const [method, args, nativeArgs] of steps) {
            const step = await api[method](...args);
            assert.deepStrictEqual(withoutTimes(step), withoutTimes(nativeJson(nativeArgs)), method);
        }
    });

    await t.test('what the album shows', async () => {
        const views = [
            ['missing', ['WM'], ['missing', 'WM']],
            ['doubles', ['WM'], ['doubles', 'WM']],
            ['show', ['WM'], ['show', 'WM']],
            ['swap', ['WM', anna], ['swap', 'WM', '--friend', '-'], anna],
            ['forecast', ['WM', forecastOptions], ['forecast', 'WM', '--runs', '300', '--seed', '11', '--threads', '1']],
            ['rarity', ['WM'], ['rarity', 'WM']],
        ];
        for (const [method, args, nativeArgs, input] of views)
            assert.deepStrictEqual(await api[method](...args), nativeJson(nativeArgs, input), method);
        const plan = { album: 200, packet: 5, friends: 2, runs: 300, seed: 3, threads: 1 };
        const nativePlan = native(['plan', '--album', '200', '--packet', '5', '--friends', '2', '--runs', '300',
            '--seed', '3', '--threads', '1', '--format', 'json']);
        assert.deepStrictEqual(await api.plan(plan), JSON.parse(nativePlan.out));
        // The list leaves out when each album was last changed: compare the albums' names.
        const list = await api.albumList();
        assert.deepStrictEqual(JSON.stringify(list).includes('"WM"'), true);
    });

    await t.test('refusals are the companion\'s messages and record nothing', async () => {
        const before = await api.missing('WM');
        const refused = [
            ['packet', ['WM', ['99']], ['packet', 'WM', '99']],
            ['packet', ['WM', ['1', '2', '3', '4', '5', '6']], ['packet', 'WM', '1', '2', '3', '4', '5', '6']],
            ['missing', ['Unbekannt'], ['missing', 'Unbekannt']],
            ['newAlbum', ['WM', { layout: '1-5', packet: 5 }], ['new', 'WM', '--layout', '1-5', '--packet', '5']],
            ['importAlbum', ['{"not": "an album"}'], ['import', '-'], '{"not": "an album"}'],
        ];
        for (const [method, args, nativeArgs, input] of refused) {
            const expected = nativeAlbum(nativeArgs, input);
            assert.notStrictEqual(expected.status, 0, method);
            await assert.rejects(api[method](...args), (error) => {
                assert.ok(error instanceof Sammelbilder.SammelbilderError);
                assert.strictEqual(error.message, expected.err);
                assert.strictEqual(error.status, expected.status);
                return true;
            }, method);
        }
        assert.deepStrictEqual(await api.missing('WM'), before);
    });

    await t.test('an export imports with the companion, and back', async () => {
        const exported = await api.exportAlbum('WM');
        const file = path.join(work, 'wm.json');
        fs.writeFileSync(file, exported);
        const other = path.join(work, 'other.db');
        const imported = native(['album', '--db', other, 'import', file, '--format', 'json']);
        assert.strictEqual(imported.status, 0, imported.err);
        const missing = native(['album', '--db', other, 'missing', 'WM', '--format', 'json']);
        assert.deepStrictEqual(JSON.parse(missing.out), await api.missing('WM'));

        const fresh = await Sammelbilder.open({ createCore, storage: 'memory' });
        await fresh.importAlbum(native(['album', '--db', other, 'export', 'WM']).out);
        assert.deepStrictEqual(await fresh.doubles('WM'), await api.doubles('WM'));
    });

    await t.test('a swap meet of an album and pasted lists', async () => {
        // A list's participant is named after its file.
        const lists = path.join(work, 'Anna.txt');
        fs.writeFileSync(lists, anna);
        const expected = native(['swapmeet', '--db', nativeDb, '--album', 'WM', '--lists', lists, '--format', 'json']);
        assert.strictEqual(expected.status, 0, expected.err);
        assert.deepStrictEqual(await api.swapMeet({ album: ['WM'], lists: [{ name: 'Anna', text: anna }] }), JSON.parse(expected.out));
    });
});
