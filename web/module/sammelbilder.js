// The page's API over the core built for WebAssembly (sammelbilder-core.js).
//
// Every call runs the companion's own command in the module, with
// --format json where the command has it, so each result is the JSON the
// companion prints for the same input and each refusal is its German
// message (SammelbilderError). No collecting rule lives here.
//
// The albums are one SQLite database in the module's memory. With storage
// "indexeddb" its files are read from the browser's IndexedDB when the API
// opens and written back, in one IndexedDB transaction, after every command
// that changed them; the promise of a step resolves only once the browser
// has stored it. When the browser refuses (a full quota, a blocked storage)
// the step is taken back in memory too and the promise rejects with a German
// message: nothing is recorded. Calls are run one after the other.
//
// Emscripten's IDBFS is not used: in Debian's emscripten it drops the
// error of a refused write and never calls back when the browser aborts the
// transaction (a full quota), which would leave the page waiting forever.
(function (root, factory) {
    if (typeof module === 'object' && module.exports)
        module.exports = factory();
    else
        root.Sammelbilder = factory();
})(typeof self !== 'undefined' ? self : this, function () {
    'use strict';

    const DataDir = '/sammelbilder';
    const DbPath = DataDir + '/alben.db';
    const StoreName = 'files';

    const QuotaMessage = 'Der Speicher des Browsers ist voll: nichts wurde eingetragen. '
        + 'Bitte im Browser Speicherplatz für diese Seite freigeben und es noch einmal versuchen.';
    const BlockedMessage = 'Der Browser lässt diese Seite nichts speichern (Speicher gesperrt oder '
        + 'privates Fenster): nichts wurde eingetragen.';
    const OpenBlockedMessage = 'Der Browser lässt diese Seite nichts speichern (Speicher gesperrt oder '
        + 'privates Fenster): die Alben können nicht geöffnet werden.';

    class SammelbilderError extends Error {
        // status: the companion's exit status (1 refused, 2 wrong
        // arguments), 0 where the browser's storage refused.
        constructor(message, status) {
            super(message);
            this.name = 'SammelbilderError';
            this.status = status;
        }
    }

    // The companion's message without its final line end.
    function companionMessage(text) {
        return text.replace(/\n+$/, '');
    }

    // { packetPrice: '0,90', partial: true, with: ['A', 'B'] } as
    // --packet-price 0,90 --partial --with A --with B; false, null and
    // undefined leave an option out.
    function flags(options) {
        const args = [];
        for (const [key, value] of Object.entries(options || {})) {
            if (value === undefined || value === null || value === false)
                continue;
            const flag = '--' + key.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase());
            if (value === true)
                args.push(flag);
            else if (Array.isArray(value))
                for (const item of value)
                    args.push(flag, String(item));
            else
                args.push(flag, String(value));
        }
        return args;
    }

    function isQuotaError(error) {
        const name = error && (error.name || String(error));
        return /Quota/i.test(name);
    }

    function request(req) {
        return new Promise((resolve, reject) => {
            req.onsuccess = () => resolve(req.result);
            req.onerror = () => reject(req.error);
        });
    }

    // The database's files as IndexedDB holds them: one record per file name.
    class BrowserStore {
        static async open(name) {
            const factory = typeof indexedDB !== 'undefined' ? indexedDB : null;
            if (!factory)
                throw new SammelbilderError(OpenBlockedMessage, 0);
            try {
                const req = factory.open(name, 1);
                req.onupgradeneeded = () => req.result.createObjectStore(StoreName);
                const store = new BrowserStore(await request(req));
                store.files = await store.readAll();
                return store;
            } catch (error) {
                throw new SammelbilderError(OpenBlockedMessage, 0);
            }
        }

        constructor(db) {
            this.db = db;
            this.files = new Map();
        }

        async readAll() {
            const tx = this.db.transaction(StoreName, 'readonly');
            const store = tx.objectStore(StoreName);
            const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
            return new Map(keys.map((key, i) => [key, values[i]]));
        }

        // Writes `changed` and deletes `removed` in one transaction; resolves
        // once the browser has committed it.
        write(changed, removed) {
            return new Promise((resolve, reject) => {
                let tx;
                try {
                    tx = this.db.transaction(StoreName, 'readwrite');
                    const store = tx.objectStore(StoreName);
                    for (const [name, bytes] of changed)
                        store.put(bytes, name);
                    for (const name of removed)
                        store.delete(name);
                } catch (error) {
                    reject(error);
                    return;
                }
                tx.oncomplete = () => resolve();
                tx.onerror = (event) => event.preventDefault();
                tx.onabort = () => reject(tx.error || new Error('abort'));
            });
        }
    }

    function sameBytes(a, b) {
        if (!a || !b || a.length !== b.length)
            return false;
        for (let i = 0; i < a.length; ++i)
            if (a[i] !== b[i])
                return false;
        return true;
    }

    class Sammelbilder {
        constructor(core, store) {
            this.core = core;
            this.store = store;
            this.queue = Promise.resolve();
        }

        // The files of the data folder, by name.
        snapshot() {
            const FS = this.core.FS;
            const files = new Map();
            for (const name of FS.readdir(DataDir)) {
                const path = DataDir + '/' + name;
                if (name !== '.' && name !== '..' && FS.isFile(FS.stat(path).mode))
                    files.set(name, FS.readFile(path));
            }
            return files;
        }

        restore(files) {
            const FS = this.core.FS;
            for (const name of this.snapshot().keys())
                if (!files.has(name))
                    FS.unlink(DataDir + '/' + name);
            for (const [name, bytes] of files)
                FS.writeFile(DataDir + '/' + name, bytes);
        }

        // Runs the companion with `args`, `input` as its standard input;
        // resolves to its standard output once a change is stored.
        run(args, input = '') {
            const step = this.queue.then(() => this.runNow(args, input));
            this.queue = step.catch(() => {});
            return step;
        }

        async runNow(args, input) {
            const before = this.store ? this.snapshot() : null;
            const result = this.core.run(args, input);
            if (this.store) {
                const after = this.snapshot();
                const changed = [...after].filter(([name, bytes]) => !sameBytes(bytes, before.get(name)));
                const removed = [...before.keys()].filter((name) => !after.has(name));
                if (changed.length || removed.length) {
                    try {
                        await this.store.write(changed, removed);
                    } catch (error) {
                        this.restore(before);
                        throw new SammelbilderError(isQuotaError(error) ? QuotaMessage : BlockedMessage, 0);
                    }
                }
            }
            if (result.status !== 0)
                throw new SammelbilderError(companionMessage(result.err), result.status);
            return result.out;
        }

        album(args, options, input) {
            return this.run(['album', '--db', DbPath, ...args, ...flags(options), '--format', 'json'], input)
                .then((out) => JSON.parse(out));
        }

        // Texts handed to a command that reads files: files in memory, in a
        // folder of their own, named as given (a swap meet names each
        // participant after the file of their list).
        async withFiles(files, use) {
            const FS = this.core.FS;
            const folder = '/tmp/eingabe-' + Math.random().toString(36).slice(2);
            FS.mkdir(folder);
            try {
                const paths = files.map(({ name, text }) => {
                    if (!/^[^/\\]+$/.test(name) || name === '.' || name === '..')
                        throw new SammelbilderError('"' + name + '" taugt nicht als Name einer Liste.', 2);
                    FS.writeFile(folder + '/' + name + '.txt', text);
                    return folder + '/' + name + '.txt';
                });
                return await use(paths);
            } finally {
                for (const file of FS.readdir(folder))
                    if (file !== '.' && file !== '..')
                        FS.unlink(folder + '/' + file);
                FS.rmdir(folder);
            }
        }

        // An album command's German text as the companion prints it (the
        // collectors' lists, a swap's reply to send).
        albumText(args, input) {
            return this.run(['album', '--db', DbPath, ...args], input);
        }

        albumList() { return this.album(['list']); }
        newAlbum(name, settings) { return this.album(['new', name], settings); }
        settings(name, settings) { return this.album(['settings', name], settings); }
        rename(oldName, newName) { return this.album(['rename', oldName, newName]); }
        deleteAlbum(name) { return this.album(['delete', name], { yes: true }); }
        packet(name, codes, options) { return this.album(['packet', name, ...codes], options); }
        add(name, codes, options) { return this.album(['add', name, ...codes], options); }
        give(name, codes, options) { return this.album(['give', name, ...codes], options); }
        undo(name) { return this.album(['undo', name]); }
        redo(name) { return this.album(['redo', name]); }
        history(name) { return this.album(['history', name]); }
        show(name) { return this.album(['show', name]); }
        missing(name) { return this.album(['missing', name]); }
        doubles(name) { return this.album(['doubles', name]); }
        swap(name, friendText, options) {
            return this.album(['swap', name, '--friend', '-'], options, friendText);
        }
        forecast(name, options) { return this.album(['forecast', name], options); }
        rarity(name, options) { return this.album(['rarity', name], options); }

        plan(options) {
            return this.run(['plan', ...flags(options), '--format', 'json']).then((out) => JSON.parse(out));
        }

        // lists: the pasted lists of people without an album here, each
        // with the name the meet gives them.
        swapMeet(options = {}) {
            const { lists = [], ...rest } = options;
            return this.withFiles(lists, (paths) => this.run(['swapmeet', '--db', DbPath,
                ...paths.flatMap((file) => ['--lists', file]), ...flags(rest), '--format', 'json']))
                .then((out) => JSON.parse(out));
        }

        // The album as the companion's export file (text).
        exportAlbum(name) {
            return this.run(['album', '--db', DbPath, 'export', name]);
        }

        importAlbum(text, options) {
            return this.album(['import', '-'], options, text);
        }
    }

    // Opens the albums. createCore: the module's factory
    // (createSammelbilderCore); storage: "indexeddb" (the browser keeps the
    // albums) or "memory" (gone when the page goes, as under Node).
    async function open({ createCore, storage = 'indexeddb', databaseName = 'sammelbilder', moduleOptions = {} }) {
        const store = storage === 'indexeddb' ? await BrowserStore.open(databaseName) : null;
        const core = await createCore(moduleOptions);
        core.FS.mkdir(DataDir);
        if (store)
            for (const [name, bytes] of store.files)
                core.FS.writeFile(DataDir + '/' + name, bytes);
        return new Sammelbilder(core, store);
    }

    return { open, SammelbilderError, QuotaMessage, BlockedMessage, OpenBlockedMessage };
});
