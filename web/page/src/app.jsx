// The page's frame: the chosen album, undo and redo at the top, the pages
// below, a bar of page buttons at the bottom within a thumb's reach. Every
// step goes through the core (api); the page only shows its answers.
import { useCallback, useEffect, useState } from 'preact/hooks';
import { Albums } from './albums.jsx';
import { PacketLine } from './packet.jsx';
import { Grid } from './grid.jsx';
import { Lists } from './lists.jsx';
import { Swap } from './swap.jsx';
import { Forecast } from './forecast.jsx';
import { Rarity } from './rarity.jsx';
import { Meet } from './meet.jsx';
import { loadNewVersion, waitingWorker } from './update.js';
import { useSignal } from './signal.js';
import { takeAlbumLink, takeSwapText } from './fragment.js';

const pages = [
    { id: 'tuete', label: 'Tüte', needsAlbum: true },
    { id: 'album', label: 'Album', needsAlbum: true },
    { id: 'listen', label: 'Listen', needsAlbum: true },
    { id: 'tausch', label: 'Tausch', needsAlbum: true },
    { id: 'prognose', label: 'Prognose', needsAlbum: true },
    { id: 'mehr', label: 'Mehr', needsAlbum: false },
];

// The pages behind "Mehr"; the tab stays marked while one of them shows.
const morePages = [
    { id: 'alben', label: 'Alben: wählen, anlegen, umziehen', needsAlbum: false },
    { id: 'treffen', label: 'Tauschtreffen', needsAlbum: true },
    { id: 'selten', label: 'Seltenheit', needsAlbum: true },
];
const MorePage = ({ current, open }) => (
    <section aria-labelledby="mehr-titel" class="more">
        <h1 id="mehr-titel">Mehr</h1>
        {morePages.map((p) => (
            <button type="button" key={p.id} disabled={p.needsAlbum && !current} onClick={() => open(p.id)}>{p.label}</button>
        ))}
    </section>
);

const LastAlbumKey = 'sammelbilder.album';

export function App({ api }) {
    const [albums, setAlbums] = useState(null);
    const [album, setAlbum] = useState(() => localStorage.getItem(LastAlbumKey));
    const [incoming] = useState(takeSwapText);
    const [incomingAlbum, setIncomingAlbum] = useState(takeAlbumLink);
    const [page, setPage] = useState(incomingAlbum !== null ? 'alben' : incoming === null ? 'tuete' : 'tausch');
    const [revision, setRevision] = useState(0);
    const [message, setMessage] = useState(null);
    const newVersion = useSignal(waitingWorker);

    // Runs one step of the core; a refusal shows as the core words it.
    const act = useCallback(async (step, { changes = true } = {}) => {
        try {
            const result = await step(api);
            if (changes)
                setRevision((r) => r + 1);
            return result;
        } catch (error) {
            setMessage({ error: true, text: error.message || String(error) });
            return undefined;
        }
    }, [api]);

    useEffect(() => {
        act((a) => a.albumList(), { changes: false }).then((list) => setAlbums(list || []));
    }, [act, revision]);

    const choose = (name) => {
        setAlbum(name);
        if (name)
            localStorage.setItem(LastAlbumKey, name);
        else
            localStorage.removeItem(LastAlbumKey);
        setPage('tuete');
    };

    const known = albums && albums.some((a) => a.Name === album);
    const current = known ? album : null;
    const needsAlbum = ![...pages, ...morePages].some((p) => p.id === page && !p.needsAlbum);
    const shown = !albums ? null : current || !needsAlbum ? page : 'alben';

    const undoRedo = async (kind) => {
        const result = await act((a) => (kind === 'undo' ? a.undo(current) : a.redo(current)));
        if (result)
            setMessage({ text: result.Text });
    };

    const say = (text) => setMessage(text ? { text } : null);
    const props = { api, album: current, act, revision, say };

    return (
        <div class="frame">
            <header class="top">
                <button type="button" class="album-name" onClick={() => setPage('alben')}
                    aria-label={current ? `Album ${current}, Alben wählen` : 'Alben wählen'}>
                    {current || 'Sammelbilder'}
                </button>
                {current && (
                    <span class="undo-redo">
                        <button type="button" onClick={() => undoRedo('undo')} aria-label="Rückgängig" title="Rückgängig">↶</button>
                        <button type="button" onClick={() => undoRedo('redo')} aria-label="Wiederholen" title="Wiederholen">↷</button>
                    </span>
                )}
            </header>
            {newVersion && (
                <div class="notice" role="status">
                    Eine neue Version der Seite ist da.
                    <button type="button" onClick={loadNewVersion}>Jetzt laden</button>
                </div>
            )}
            {message && (
                <div class={message.error ? 'message error' : 'message'} role={message.error ? 'alert' : 'status'}>
                    <span>{message.text}</span>
                    <button type="button" class="close" onClick={() => setMessage(null)} aria-label="Meldung schließen">×</button>
                </div>
            )}
            <main class="page">
                {shown === null && <p>Die Alben werden gelesen …</p>}
                {shown === 'alben' && <Albums {...props} albums={albums} choose={choose}
                    incomingAlbum={incomingAlbum} dropIncomingAlbum={() => setIncomingAlbum(null)} />}
                {shown === 'tuete' && <PacketLine {...props} />}
                {shown === 'album' && <Grid {...props} />}
                {shown === 'listen' && <Lists {...props} />}
                {shown === 'tausch' && <Swap {...props} initial={incoming} />}
                {shown === 'prognose' && <Forecast {...props} />}
                {shown === 'selten' && <Rarity {...props} />}
                {shown === 'treffen' && <Meet {...props} albums={albums} />}
                {shown === 'mehr' && <MorePage current={current} open={setPage} />}
            </main>
            <nav class="tabs" aria-label="Seiten">
                {pages.map((p) => (
                    <button type="button" key={p.id}
                        aria-current={shown === p.id || (p.id === 'mehr' && morePages.some((m) => m.id === shown)) ? 'page' : undefined}
                        disabled={p.needsAlbum && !current} onClick={() => { setMessage(null); setPage(p.id); }}>
                        {p.label}
                    </button>
                ))}
            </nav>
        </div>
    );
}
