// Speed and size of the core as WebAssembly against the native companion,
// side by side on this machine in one run (run by hand, not a test):
// - simulate per drawn picture: native (one thread), wasm under Node, wasm
//   in Debian's headless Chromium;
// - the forecast of a 980-picture album from its actual state (exact, and
//   simulated for two friends), a plan with friends, a swap meet of eight
//   pasted lists: the same commands, the same output;
// - the module's size, raw and gzipped.
// Each figure is processor time (user and system), the least of a few runs,
// since the machine may be shared: the native process's, Node's own, the
// Chromium renderers' (DevTools' SystemInfo). The native figures of single
// commands include starting the process; the wasm ones run in a module that
// is already loaded (its start is shown on its own). The forecast through
// the page's API is also given on the clock, as the collector waits for it.
//
// Usage (after the release and the wasm build):
//   node web/bench/wasm_vs_native.js \
//       [NATIVE_CLI=build/release/cli/sammelbilder-cli] [MODULE_DIR=build/wasm/web]
'use strict';
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { performance } = require('node:perf_hooks');

const root = path.resolve(__dirname, '../..');
const nativeCli = path.resolve(process.argv[2] || path.join(root, 'build/release/cli/sammelbilder-cli'));
const moduleDir = path.resolve(process.argv[3] || path.join(root, 'build/wasm/web'));
const { chromium } = require(path.join(root, 'web/node_modules/playwright-core'));
const { chromiumOptions, serve } = require(path.join(root, 'web/tests/browser_support.js'));
const Sammelbilder = require(path.join(moduleDir, 'sammelbilder.js'));
const createCore = require(path.join(moduleDir, 'sammelbilder-core.js'));

const Repeats = 3;
const SimulateRuns = 50000;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sammelbilder-bench-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));
const db = path.join(work, 'alben.db');

// The native companion: its output and the processor time it took (user
// and system, from the shell's `times`), which a busy machine changes less
// than the time on the clock.
// With `times` > 1 the command runs that often and the time is one run's
// share, since the shell counts in hundredths of a second.
function nativeRun(args, times = 1) {
    const out = path.join(work, 'out');
    const script = 'i=0; while [ $i -lt $TIMES ]; do "$@" >"$OUT" || exit; i=$((i+1)); done; times >&2';
    const result = spawnSync('/bin/sh', ['-c', script, 'sh', nativeCli, ...args],
        { encoding: 'utf8', env: { ...process.env, OUT: out, TIMES: String(times) } });
    if (result.status !== 0)
        throw new Error(`${args.join(' ')}: ${result.stderr}`);
    const children = result.stderr.trim().split('\n').pop().match(/(\d+)m([\d.]+)s (\d+)m([\d.]+)s/);
    const seconds = (+children[1]) * 60 + (+children[2]) + (+children[3]) * 60 + (+children[4]);
    return { ms: (seconds * 1000) / times, out: fs.readFileSync(out, 'utf8') };
}
function native(args) {
    return nativeRun(args).out;
}

// The fastest of `Repeats` runs of `run`, which resolves to { ms, out }.
async function fastest(run) {
    let best = { ms: Infinity };
    for (let i = 0; i < Repeats; ++i) {
        const result = await run();
        if (result.ms < best.ms)
            best = result;
    }
    return best;
}

// Processor time of this process around `times` calls of `run`, per call.
function timedHere(run, times = 1) {
    const before = process.cpuUsage();
    let out;
    for (let i = 0; i < times; ++i)
        out = run();
    const used = process.cpuUsage(before);
    return { ms: (used.user + used.system) / 1000 / times, out };
}

// A deterministic stream of numbers (an LCG), so every run records the
// same album and the same lists.
function numbers(seed) {
    let state = BigInt(seed);
    return (limit) => {
        state = (state * 6364136223846793005n + 1442695040888963407n) & 0xffffffffffffffffn;
        return Number((state >> 33n) % BigInt(limit));
    };
}

// The album: 980 pictures, packets of 7 different ones; 150 packets
// recorded (about 640 pictures glued, the rest missing), priced.
function recordAlbum() {
    native(['album', '--db', db, 'new', 'WM', '--layout', '1-980', '--packet', '7', '--packet-price', '0,90']);
    const next = numbers(7);
    for (let p = 0; p < 150; ++p) {
        const packet = new Set();
        while (packet.size < 7)
            packet.add(String(next(980) + 1));
        native(['album', '--db', db, 'packet', 'WM', ...packet]);
    }
    return native(['album', '--db', db, 'export', 'WM']);
}

// Eight collectors' lists of missing and double pictures of a 980-picture
// album, in the collectors' text form.
function meetLists() {
    const next = numbers(11);
    return Array.from({ length: 8 }, (_, i) => {
        const counts = new Array(980).fill(0);
        for (let d = 0; d < 1200; ++d)
            counts[next(980)] += 1;
        const missing = counts.flatMap((c, k) => (c === 0 ? [k + 1] : []));
        const doubles = counts.flatMap((c, k) => (c > 1 ? [k + 1] : []));
        return { name: 'Sammler' + (i + 1), text: `Fehlen: ${missing.join(', ')}\nDoppelt: ${doubles.join(', ')}\n` };
    });
}

const simulateArgs = ['simulate', '--album', '980', '--packet', '7', '--runs', String(SimulateRuns),
    '--seed', '1', '--threads', '1', '--format', 'json'];
// Drawn pictures of a simulate result: packets times their size.
function draws(json) {
    const result = JSON.parse(json);
    return result.Histogram.reduce((sum, [packets, times]) => sum + packets * times, 0) * result.PacketSize;
}

const forecastArgs = (db, friends) => ['album', '--db', db, 'forecast', 'WM', '--seed', '3', '--threads', '1',
    '--friends', String(friends), '--runs', '10000', '--format', 'json'];
const planArgs = ['plan', '--album', '980', '--packet', '7', '--friends', '3', '--packet-price', '0,90',
    '--order-price', '0,20', '--order-fee', '1,50', '--order-cheapest', '--runs', '10000', '--seed', '5',
    '--threads', '1', '--format', 'json'];
const meetArgs = (files) => ['swapmeet', ...files.flatMap((f) => ['--lists', f]), '--layout', '1-980',
    '--format', 'json'];

// The commands measured in every build, as functions of the database's and
// the lists' paths, with how often each runs in one measurement (short
// ones often, as processor time is counted in hundredths of a second).
const jobs = [
    ['forecast 980, exact', (d) => forecastArgs(d.db, 1), 30],
    ['forecast 980, 2 friends', (d) => forecastArgs(d.db, 2), 2],
    ['plan, 3 friends', () => planArgs, 2],
    ['swap meet, 8 lists', (d) => meetArgs(d.lists), 20],
];

// The database's and the lists' paths inside the module.
function inModule(lists) {
    return { db: '/sammelbilder/alben.db', lists: lists.map(({ name }) => `/listen/${name}.txt`) };
}

// In the page: every job through the page's API, the albums in IndexedDB
// as the page keeps them; the processor time of Chromium's renderers around
// each.
async function inChromium(exported, lists) {
    const server = await serve(moduleDir);
    const browser = await chromium.launch(chromiumOptions);
    try {
        const system = await browser.newBrowserCDPSession();
        const rendererTime = async () => (await system.send('SystemInfo.getProcessInfo')).processInfo
            .filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0) * 1000;
        const page = await browser.newPage();
        await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
        const inPage = async (steps, arg, times = 1) => {
            const before = await rendererTime();
            const start = Date.now();
            let out;
            for (let i = 0; i < times; ++i)
                out = await page.evaluate(steps, arg);
            return { ms: ((await rendererTime()) - before) / times, wallMs: (Date.now() - start) / times, out };
        };
        const start = await inPage(async ({ exported, lists }) => {
            self.api = await Sammelbilder.open({ createCore: createSammelbilderCore });
            await self.api.importAlbum(exported);
            self.api.core.FS.mkdir('/listen');
            for (const { name, text } of lists)
                self.api.core.FS.writeFile(`/listen/${name}.txt`, text);
        }, { exported, lists });
        const run = (args, times) => inPage((args) => self.api.run(args), args, times);
        const simulate = await fastest(() => run(simulateArgs));
        const results = {};
        for (const [name, args, times] of jobs)
            results[name] = await fastest(() => run(args(inModule(lists)), times));
        // The forecast as the page asks for it: its own method, its defaults.
        results.pageForecast = await fastest(() => inPage(() => self.api.forecast('WM'), undefined, 30));
        return { start, simulate, results };
    } finally {
        await browser.close();
        server.close();
    }
}

async function main() {
    const exported = recordAlbum();
    const lists = meetLists();
    const listFiles = lists.map(({ name, text }) => {
        const file = path.join(work, name + '.txt');
        fs.writeFileSync(file, text);
        return file;
    });

    // Native.
    const nativeStart = (await fastest(() => nativeRun(['simulate', '--runs', '1', '--seed', '1', '--threads', '1']))).ms;
    const nativeSim = await fastest(() => nativeRun(simulateArgs));
    const nativeJobs = {};
    for (const [name, args, times] of jobs)
        nativeJobs[name] = await fastest(() => nativeRun(args({ db, lists: listFiles }), times));

    // WebAssembly under Node, the albums in memory.
    const startAt = process.cpuUsage();
    // The module's bytes handed over, so that Node's fetch is not asked for
    // a file (playwright-core needs Node's fetch).
    const wasmBinary = fs.readFileSync(path.join(moduleDir, 'sammelbilder-core.wasm'));
    const api = await Sammelbilder.open({ createCore, storage: 'memory', moduleOptions: { wasmBinary } });
    const nodeStart = (process.cpuUsage(startAt).user + process.cpuUsage(startAt).system) / 1000;
    await api.importAlbum(exported);
    const FS = api.core.FS;
    FS.mkdir('/listen');
    for (const { name, text } of lists)
        FS.writeFile(`/listen/${name}.txt`, text);
    const runNode = (args) => api.core.run(args, '').out;
    const nodeSim = await fastest(() => timedHere(() => runNode(simulateArgs)));
    const nodeJobs = {};
    for (const [name, args, times] of jobs)
        nodeJobs[name] = await fastest(() => timedHere(() => runNode(args(inModule(lists))), times));

    const page = await inChromium(exported, lists);

    // The same output everywhere (a swap meet names its participants after
    // their files, which are named alike).
    const perDraw = (ms, json) => (ms * 1e6) / draws(json);
    for (const [name] of jobs) {
        if (nodeJobs[name].out !== nativeJobs[name].out || JSON.stringify(JSON.parse(page.results[name].out))
            !== JSON.stringify(JSON.parse(nativeJobs[name].out)))
            console.log(`WARNING: ${name}: the builds printed different results`);
    }
    if (nodeSim.out !== nativeSim.out || page.simulate.out !== nativeSim.out)
        console.log('WARNING: simulate: the builds printed different results');

    const nativeDraw = perDraw(nativeSim.ms - nativeStart, nativeSim.out);
    const nodeDraw = perDraw(nodeSim.ms, nodeSim.out);
    const pageDraw = perDraw(page.simulate.ms, page.simulate.out);
    const f = (x, digits = 2) => x.toFixed(digits);
    console.log(`machine: ${os.cpus()[0].model}, ${os.cpus().length} cores, load ${os.loadavg().map((l) => f(l)).join(' ')}`);
    console.log(`simulate 980/7, ${SimulateRuns} runs, one thread: ${draws(nativeSim.out)} drawn pictures`);
    console.log(`  native    ${f(nativeDraw, 3)} ns per picture (${f(nativeSim.ms)} ms, start ${f(nativeStart)} ms taken off)`);
    console.log(`  Node      ${f(nodeDraw, 3)} ns per picture (${f(nodeSim.ms)} ms)  ${f(nodeDraw / nativeDraw)}x native`);
    console.log(`  Chromium  ${f(pageDraw, 3)} ns per picture (${f(page.simulate.ms)} ms)  ${f(pageDraw / nativeDraw)}x native`);
    console.log('commands (ms of processor time; native includes its process start):');
    console.log('  ' + ['', 'native', 'Node', 'Chromium', 'Node/nat', 'Chr/nat'].map((s, i) => (i ? s.padStart(9) : s.padEnd(26))).join(''));
    for (const [name] of jobs) {
        const n = nativeJobs[name].ms;
        const w = nodeJobs[name].ms;
        const c = page.results[name].ms;
        console.log('  ' + name.padEnd(26) + [n, w, c].map((x) => f(x, 1).padStart(9)).join('')
            + [w / n, c / n].map((x) => (f(x) + 'x').padStart(9)).join(''));
    }
    const pageForecast = page.results.pageForecast;
    console.log(`forecast 980 through the page's API (IndexedDB, its defaults): ${f(pageForecast.ms, 1)} ms processor, `
        + `${f(pageForecast.wallMs, 1)} ms on the clock`);
    console.log(`module start: Node ${f(nodeStart, 1)} ms; Chromium ${f(page.start.ms, 1)} ms processor, `
        + `${f(page.start.wallMs, 1)} ms on the clock (with IndexedDB and importing the album)`);
    for (const file of ['sammelbilder-core.wasm', 'sammelbilder-core.js', 'sammelbilder.js']) {
        const bytes = fs.readFileSync(path.join(moduleDir, file));
        console.log(`size ${file}: ${bytes.length} bytes, gzip -9 ${zlib.gzipSync(bytes, { level: 9 }).length} bytes`);
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
