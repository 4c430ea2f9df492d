// The album as a grid by section: missing, glued, doubles ("+2"). A tap
// adds a picture (got elsewhere), a long press (or a right click) gives one
// away; a filter and a search narrow the grid.
import { useEffect, useRef, useState } from 'preact/hooks';
import { formatInteger } from './format.js';

const LongPressMs = 550;

// The section a code belongs to, as the album prints it: the letters
// before its number ("MEX" of "MEX 4"); codes of numbers alone share one.
function sectionOf(code) {
    const match = /^(.*?)\s*\d+$/.exec(code);
    return match ? match[1] : '';
}

function sections(pictures) {
    const result = [];
    for (const picture of pictures) {
        const name = sectionOf(picture.Code);
        if (!result.length || result[result.length - 1].name !== name)
            result.push({ name, pictures: [] });
        result[result.length - 1].pictures.push(picture);
    }
    return result;
}

const filters = [
    { id: 'alle', label: 'Alle', keep: () => true },
    { id: 'fehlen', label: 'Fehlen', keep: (p) => p.Copies === 0 },
    { id: 'doppelt', label: 'Doppelt', keep: (p) => p.Copies > 1 },
];

function describe(picture) {
    if (picture.Copies === 0)
        return `Bild ${picture.Code}: fehlt`;
    if (picture.Copies === 1)
        return `Bild ${picture.Code}: eingeklebt`;
    return `Bild ${picture.Code}: eingeklebt und ${formatInteger(picture.Copies - 1)} doppelt`;
}

function Cell({ picture, onAdd, onGive }) {
    const timer = useRef(null);
    const fired = useRef(false);
    const pressing = useRef(false);
    const stop = () => {
        clearTimeout(timer.current);
        timer.current = null;
    };
    const state = picture.Copies === 0 ? 'missing' : picture.Copies === 1 ? 'glued' : 'double';
    return (
        <button type="button" class={`cell ${state}`} aria-label={describe(picture)} title={describe(picture)}
            onPointerDown={(event) => {
                // A right click gives through the context menu, which
                // Chromium on Linux opens while the button is still down.
                if (event.button !== 0)
                    return;
                fired.current = false;
                pressing.current = true;
                stop();
                timer.current = setTimeout(() => {
                    fired.current = true;
                    onGive(picture.Code);
                }, LongPressMs);
            }}
            onPointerUp={() => { pressing.current = false; stop(); }}
            onPointerCancel={() => { pressing.current = false; fired.current = true; stop(); }}
            onPointerLeave={() => { stop(); }}
            onClick={() => {
                // The click that ends a long press gives nothing more.
                if (fired.current) {
                    fired.current = false;
                    return;
                }
                onAdd(picture.Code);
            }}
            onContextMenu={(event) => {
                event.preventDefault();
                if (!pressing.current && !fired.current)
                    onGive(picture.Code);
            }}>
            <span class="code">{picture.Code}</span>
            {picture.Copies > 1 && <span class="extra">+{picture.Copies - 1}</span>}
        </button>
    );
}

export function Grid({ album, act, revision, say }) {
    const [shown, setShown] = useState(null);
    const [filter, setFilter] = useState('alle');
    const [search, setSearch] = useState('');

    useEffect(() => {
        act((a) => a.show(album), { changes: false }).then((result) => result && setShown(result));
    }, [album, revision]);

    const add = async (code) => {
        if (await act((a) => a.add(album, [code])))
            say(`${code} dazubekommen.`);
    };
    const give = async (code) => {
        if (await act((a) => a.give(album, [code])))
            say(`${code} weggegeben.`);
    };

    if (!shown)
        return <p class="loading">Das Album wird gelesen …</p>;
    const keep = filters.find((f) => f.id === filter).keep;
    const term = search.trim().toLowerCase().replace(/\s+/g, ' ');
    const pictures = shown.Pictures.filter((p) => keep(p) && (!term || p.Code.toLowerCase().includes(term)));
    const missing = shown.Pictures.filter((p) => p.Copies === 0).length;

    return (
        <section aria-labelledby="album-titel">
            <h1 id="album-titel">Album</h1>
            <p class="summary">
                {formatInteger(shown.Pictures.length - missing)} von {formatInteger(shown.Pictures.length)} eingeklebt,
                {' '}{formatInteger(missing)} fehlen. Tippen: bekommen; lange drücken: weggeben.
            </p>
            <div class="filters" role="group" aria-label="Filter">
                {filters.map((f) => (
                    <button type="button" key={f.id} aria-pressed={filter === f.id} onClick={() => setFilter(f.id)}>
                        {f.label}
                    </button>
                ))}
            </div>
            <label class="search">Suchen
                <input type="search" value={search} autocomplete="off" placeholder="z. B. MEX 4"
                    onInput={(event) => setSearch(event.currentTarget.value)} />
            </label>
            {sections(pictures).map((section) => (
                <div class="section" key={section.name}>
                    <h2>{section.name || 'Nummern'}</h2>
                    <div class="grid">
                        {section.pictures.map((p) => <Cell key={p.Code} picture={p} onAdd={add} onGive={give} />)}
                    </div>
                </div>
            ))}
            {pictures.length === 0 && <p>Kein Bild passt.</p>}
        </section>
    );
}
