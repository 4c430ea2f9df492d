// A swap meet: the albums on this device and the pasted lists of people
// without one; the core arranges the swaps (fair rings or one family
// stack), writes each participant's letter and, once the swaps took place,
// records them in the albums.
import { useState } from 'preact/hooks';
import { formatDecimal, formatInteger } from './format.js';
import { ShareButtons } from './share.jsx';

const moves = (list) => list.map((m) => `${m.From} → ${m.To}: ${m.Picture}`).join(', ');

export function Meet({ albums, act, say }) {
    const [chosen, setChosen] = useState(() => albums.map((a) => a.Name));
    const [lists, setLists] = useState([]);
    const [mode, setMode] = useState('fair');
    const [meet, setMeet] = useState(null);

    const options = (apply) => ({
        album: chosen, mode, apply,
        lists: lists.filter((l) => l.text.trim()).map((l, i) => ({ name: l.name.trim() || `Liste ${i + 1}`, text: l.text })),
    });
    const plan = async (event) => {
        event.preventDefault();
        setMeet(await act((a) => a.swapMeet(options(false)), { changes: false }) || null);
    };
    const record = async () => {
        const result = await act((a) => a.swapMeet(options(true)));
        if (result) {
            say(`Tauschtreffen eingetragen: ${formatInteger(result.Moved)} Bilder.`);
            setMeet(null);
        }
    };
    const toggle = (name) => setChosen(chosen.includes(name) ? chosen.filter((n) => n !== name) : [...chosen, name]);
    const edit = (i, key, value) => { setLists(lists.map((l, j) => (j === i ? { ...l, [key]: value } : l))); setMeet(null); };

    return (
        <section aria-labelledby="treffen-titel">
            <h1 id="treffen-titel">Tauschtreffen</h1>
            <form class="form" onSubmit={plan}>
                <fieldset>
                    <legend>Alben auf diesem Gerät</legend>
                    {albums.map((a) => (
                        <label class="check" key={a.Name}>
                            <input type="checkbox" checked={chosen.includes(a.Name)} onChange={() => toggle(a.Name)} /> {a.Name}
                        </label>
                    ))}
                </fieldset>
                {lists.map((l, i) => (
                    <fieldset key={i}>
                        <legend>Liste {i + 1}</legend>
                        <label>Name<input value={l.name} autocomplete="off" onInput={(e) => edit(i, 'name', e.currentTarget.value)} /></label>
                        <label>Fehlende und Doppelte
                            <textarea rows="4" value={l.text} onInput={(e) => edit(i, 'text', e.currentTarget.value)} />
                        </label>
                    </fieldset>
                ))}
                <button type="button" onClick={() => setLists([...lists, { name: '', text: '' }])}>Liste von jemandem einfügen</button>
                <fieldset>
                    <legend>Art</legend>
                    <label class="check"><input type="radio" name="mode" checked={mode === 'fair'} onChange={() => setMode('fair')} /> fair (jeder bekommt so viele, wie er gibt)</label>
                    <label class="check"><input type="radio" name="mode" checked={mode === 'family'} onChange={() => setMode('family')} /> Familie (ein Stapel)</label>
                </fieldset>
                <button type="submit" class="primary">Treffen planen</button>
            </form>
            {meet && (
                <div class="meet" aria-live="polite">
                    <p class="on-track">{formatInteger(meet.Moved)} Bilder wechseln den Besitzer
                        (nur paarweise: {formatInteger(meet.PairsOnlyMoved)}); längster Ring: {formatInteger(meet.LongestRing)} Sammler.</p>
                    {meet.Rings.length > 0 && (
                        <ol class="rings">{meet.Rings.map((ring, i) => <li key={i}>{moves(ring)}</li>)}</ol>
                    )}
                    {meet.Participants.map((p) => (
                        <div class="list-box" key={p.Name}>
                            <h2>{p.Name}</h2>
                            <p>gibt {formatInteger(p.Gives.length)}, bekommt {formatInteger(p.Receives.length)};
                                {' '}fehlen vorher {formatInteger(p.MissingBefore)}, nachher {formatInteger(p.MissingAfter)};
                                {' '}Tüten bis voll im Mittel: vorher {formatDecimal(p.PacketsBefore)}, nachher {formatDecimal(p.PacketsAfter)}</p>
                            <pre class="list-text">{p.Letter.trimEnd()}</pre>
                            <ShareButtons text={p.Letter.trimEnd()} title={`Tauschtreffen: ${p.Name}`} />
                        </div>
                    ))}
                    {meet.Moved > 0 && chosen.length > 0 && (
                        <button type="button" class="primary" onClick={record}>Tausche fanden statt: in die Alben eintragen</button>
                    )}
                </div>
            )}
        </section>
    );
}
