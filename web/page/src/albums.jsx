// The albums on this device: choose one, or start a new one with its
// layout as printed in the album (e.g. "1-640, FWC 1-20") and its packet.
import { useEffect, useState } from 'preact/hooks';
import { formatEuro, formatInteger } from './format.js';
import { Settings } from './settings.jsx';
import { albumLink, unpackAlbum } from './fragment.js';
import { QrCode } from './qr.jsx';
import { ShareButtons } from './share.jsx';

// What an import did, as the companion reports it: a new album, nothing
// new, new steps, or both histories merged; the steps a merge left out
// with the side they came from, their number there and the reason.
function ImportResult({ outcome }) {
    const o = outcome;
    const added = o.StepsAdded === 1 ? '1 neuer Schritt' : `${formatInteger(o.StepsAdded)} neue Schritte`;
    let headline;
    if (o.Created)
        headline = `Album „${o.Album}“ eingelesen.`;
    else if (o.StepsAdded === 0 && !o.Merged)
        headline = `Album „${o.Album}“ ist schon auf diesem Stand; nichts geändert.`;
    else if (!o.Merged)
        headline = `Album „${o.Album}“: ${added} eingelesen.`;
    else
        headline = `Album „${o.Album}“: beide Geschichten zusammengeführt, ${added} eingelesen.`;
    return (
        <section class="import-result" aria-label="Ergebnis des Einlesens">
            <p>{headline}</p>
            {o.LeftOut.length > 0 && (
                <>
                    <h3>Weggelassen, weil nicht mehr möglich</h3>
                    <ul>
                        {o.LeftOut.map((left) => (
                            <li key={`${left.From}-${left.Step.Id}`}>
                                {left.From === 'file' ? 'Aus der Datei' : 'Von hier'}, Schritt {left.Step.Id}:{' '}
                                {left.Step.Text} – {left.Reason}
                            </li>
                        ))}
                    </ul>
                </>
            )}
        </section>
    );
}

// The album's export file, saved where the browser puts downloads.
function download(name, text) {
    const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = `${name}.sammelbilder.json`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// The chosen album as a link (and a QR code when the link fits one): its
// export stands in the link's fragment only, so no server ever sees it.
function AlbumLink({ album, act, revision }) {
    const [link, setLink] = useState(null);
    useEffect(() => {
        setLink(null);
        act(async (a) => albumLink(await a.exportAlbum(album)), { changes: false }).then((made) => made && setLink(made));
    }, [album, revision]);
    if (!link)
        return <p class="loading">Der Link wird geschrieben …</p>;
    return (
        <div class="list-box">
            <h3>„{album}“ als Link</h3>
            <p class="hint">Wer den Link öffnet, kann das Album dort einlesen; es steht nur im Link, nichts geht an einen Server.</p>
            <pre class="list-text album-link" tabIndex={0}>{link}</pre>
            <ShareButtons text={link} title={`Album ${album}`} />
            <QrCode text={link} label={`QR-Code des Links mit dem Album ${album}`}
                tooLong="Das Album ist zu groß für einen QR-Code: bitte den Link schicken oder das Album als Datei exportieren." />
        </div>
    );
}

export function Albums({ albums, album, choose, act, say, revision, incomingAlbum, dropIncomingAlbum }) {
    const [form, setForm] = useState({ name: '', layout: '', packet: '5', packetPrice: '' });
    const [imported, setImported] = useState(null);
    // A file and a link go through the same import, with the same messages.
    const readIn = async (text) => {
        setImported(null);
        const outcome = await act(async (a) => a.importAlbum(await text()));
        if (outcome)
            setImported(outcome);
    };
    const field = (key) => ({
        value: form[key],
        onInput: (event) => setForm({ ...form, [key]: event.currentTarget.value }),
    });

    const create = async (event) => {
        event.preventDefault();
        const settings = { layout: form.layout, packet: form.packet };
        if (form.packetPrice.trim())
            settings.packetPrice = form.packetPrice.trim();
        const made = await act((a) => a.newAlbum(form.name.trim(), settings));
        if (made)
            choose(made.Album);
    };

    return (
        <section aria-labelledby="alben-titel">
            <h1 id="alben-titel">Alben</h1>
            {incomingAlbum && (
                <section class="link-offer" role="dialog" aria-labelledby="album-link-titel">
                    <p id="album-link-titel">Dieser Link bringt ein Album mit. Auf diesem Gerät einlesen?</p>
                    <button type="button" class="primary" onClick={async () => {
                        dropIncomingAlbum();
                        await readIn(() => unpackAlbum(incomingAlbum));
                    }}>Album einlesen</button>
                    <button type="button" onClick={dropIncomingAlbum}>Nicht einlesen</button>
                </section>
            )}
            {albums.length === 0 && <p>Noch kein Album auf diesem Gerät.</p>}
            <ul class="album-list">
                {albums.map((a) => (
                    <li key={a.Name}>
                        <button type="button" class="album-choice" aria-current={a.Name === album ? 'true' : undefined}
                            onClick={() => choose(a.Name)}>
                            <strong>{a.Name}</strong>
                            <span>
                                {formatInteger(a.Pictures - a.Missing)} von {formatInteger(a.Pictures)} Bildern,
                                {' '}{formatInteger(a.Doubles)} doppelt, {formatInteger(a.Packets)} Tüten, {formatEuro(a.Spent)}
                            </span>
                        </button>
                    </li>
                ))}
            </ul>
            {album && <Settings album={album} act={act} say={say} />}
            <h2>Umziehen</h2>
            <p class="hint">Ein Album als Datei, für den Rechner (sammelbilder-cli album import) oder ein anderes
                Gerät; eine Datei von dort bringt nur Neues dazu.</p>
            {album && (
                <button type="button" onClick={async () => {
                    const text = await act((a) => a.exportAlbum(album), { changes: false });
                    if (text)
                        download(album, text);
                }}>„{album}“ exportieren</button>
            )}
            <label class="file">Exportiertes Album einlesen
                <input type="file" accept=".json,application/json" onChange={async (event) => {
                    const input = event.currentTarget;
                    const file = input.files && input.files[0];
                    if (!file)
                        return;
                    const text = await file.text();
                    input.value = '';
                    await readIn(() => text);
                }} />
            </label>
            {album && <AlbumLink album={album} act={act} revision={revision} />}
            {imported && <ImportResult outcome={imported} />}
            <h2>Neues Album</h2>
            <form class="form" onSubmit={create}>
                <label>Name<input required autocomplete="off" {...field('name')} /></label>
                <label>Bildnummern wie im Album
                    <input required autocomplete="off" placeholder="1-640, FWC 1-20" {...field('layout')} />
                </label>
                <label>Bilder je Tüte<input required inputmode="numeric" {...field('packet')} /></label>
                <label>Preis je Tüte (€, wenn bekannt)
                    <input inputmode="decimal" placeholder="0,90" {...field('packetPrice')} />
                </label>
                <button type="submit" class="primary">Album anlegen</button>
            </form>
        </section>
    );
}
