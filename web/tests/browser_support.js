// What the tests in Debian's headless Chromium share: the browser's
// options (playwright-core drives the machine's chromium, no download), a
// local origin serving the test page and the module, and a way to run steps
// of the API in the page.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const chromiumOptions = { executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] };
const pageDir = path.join(__dirname, 'browser');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// The test page and the module (from moduleDir), from one local origin.
function serve(moduleDir) {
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

// Runs `steps` (a function of the opened API and `arg`) in the page;
// resolves to its result, or to { error, status } when it rejects.
function inPage(page, steps, arg) {
    return page.evaluate(async ([source, arg]) => {
        const api = await Sammelbilder.open({ createCore: createSammelbilderCore });
        try {
            return await (0, eval)('(' + source + ')')(api, arg);
        } catch (error) {
            return { error: error.message, status: error.status };
        }
    }, [steps.toString(), arg]);
}

module.exports = { chromiumOptions, serve, inPage };
