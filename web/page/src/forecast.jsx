// The forecast from the album's actual state: packets and money still to
// come, the chance the budget holds, the cheapest stop before ordering the
// rest, friends who pool their packets, and how the album stands against
// other collectors after as many packets ("besser als N %").
import { useEffect, useState } from 'preact/hooks';
import { formatEuro, formatInteger, formatPercent, formatTwo } from './format.js';
import { PathChart } from './path_chart.jsx';

const strategies = [
    { id: 'tueten', label: 'Nur Tüten' },
    { id: 'guenstigst', label: 'Günstigster Halt, Rest bestellen' },
    { id: 'ab', label: 'Bestellen ab … fehlenden' },
];

function options(form) {
    const result = {};
    if (form.friends.trim() && form.friends.trim() !== '1')
        result.friends = form.friends.trim();
    if (form.strategy === 'guenstigst')
        result.orderCheapest = true;
    if (form.strategy === 'ab' && form.orderLast.trim())
        result.orderLast = form.orderLast.trim();
    return result;
}

function Figures({ f }) {
    const rows = [];
    const packets = (n) => `${formatInteger(n)} Tüten`;
    if (f.Packets.Mean > 0 || !f.Cost) {
        rows.push(['Tüten bis voll, im Mittel', `${formatTwo(f.Packets.Mean)} Tüten`]);
        rows.push(['Median', packets(f.Packets.Median)]);
        for (const q of f.Packets.Quantiles)
            rows.push([`Mit ${formatInteger(q.Probability * 100)} % reichen`, packets(q.Packets)]);
    }
    if (f.OrderedMean > 0)
        rows.push(['Nachbestellt, im Mittel', `${formatTwo(f.OrderedMean)} Bilder`]);
    if (f.Cost) {
        rows.push(['Kosten, im Mittel', formatEuro(f.Cost.Mean)]);
        for (const q of f.Cost.Quantiles)
            rows.push([`Geld: mit ${formatInteger(q.Probability * 100)} % reichen`, formatEuro(q.Cost)]);
        if (f.CostWithoutOrdering !== undefined)
            rows.push(['Nur Tüten kaufen, im Mittel', formatEuro(f.CostWithoutOrdering)]);
    }
    if (f.StopAtMissing > 0)
        rows.push(['Halt bei fehlenden Bildern', formatInteger(f.StopAtMissing)]);
    if (f.BudgetProbability !== undefined && f.BudgetProbability !== null)
        rows.push(['Budget reicht mit', formatPercent(f.BudgetProbability)]);
    rows.push(['Doppelte am Ende, im Mittel', `${formatTwo(f.DuplicatesMean)} Bilder`]);
    rows.push(['Die nächste Tüte bringt', `${formatTwo(f.NextPacketNewMean)} neue Bilder`]);
    return (
        <dl class="figures">
            {rows.map(([label, value]) => <div key={label}><dt>{label}</dt><dd>{value}</dd></div>)}
        </dl>
    );
}

export function Forecast({ album, act, revision }) {
    const [form, setForm] = useState({ friends: '1', strategy: 'tueten', orderLast: '' });
    const [forecast, setForecast] = useState(null);
    const [busy, setBusy] = useState(false);

    const compute = async () => {
        setBusy(true);
        const result = await act((a) => a.forecast(album, options(form)), { changes: false });
        setBusy(false);
        setForecast(result || null);
    };
    useEffect(() => { compute(); }, [album, revision]);

    const track = forecast && forecast.OnTrack;
    return (
        <section aria-labelledby="prognose-titel">
            <h1 id="prognose-titel">Prognose</h1>
            {track && track.Packets > 0 && (
                <p class="on-track">
                    Nach {formatInteger(track.Packets)} Tüten hast du {formatInteger(track.Distinct)} verschiedene
                    Bilder: <strong>besser als {formatPercent(track.ShareBehind)}</strong> der Sammler.
                </p>
            )}
            {track && track.Path && track.Path.length > 1 && <PathChart track={track} />}
            {track && track.Packets === 0 && <p class="hint">Noch keine Tüte eingetragen: dein Weg zeigt sich nach der ersten.</p>}
            {forecast ? <Figures f={forecast} /> : <p class="loading">{busy ? 'Wird gerechnet …' : ''}</p>}
            <form class="form" onSubmit={(event) => { event.preventDefault(); compute(); }}>
                <label>Sammler, die ihre Tüten zusammenlegen
                    <input inputmode="numeric" value={form.friends}
                        onInput={(event) => setForm({ ...form, friends: event.currentTarget.value })} />
                </label>
                <fieldset>
                    <legend>Kaufen</legend>
                    {strategies.map((s) => (
                        <label class="check" key={s.id}>
                            <input type="radio" name="strategy" checked={form.strategy === s.id}
                                onChange={() => setForm({ ...form, strategy: s.id })} /> {s.label}
                        </label>
                    ))}
                    {form.strategy === 'ab' && (
                        <label>Fehlende, ab denen bestellt wird
                            <input inputmode="numeric" value={form.orderLast}
                                onInput={(event) => setForm({ ...form, orderLast: event.currentTarget.value })} />
                        </label>
                    )}
                </fieldset>
                <button type="submit" class="primary" disabled={busy}>{busy ? 'Wird gerechnet …' : 'Neu rechnen'}</button>
            </form>
            <p class="hint">Preise und Budget kommen aus den Einstellungen des Albums.</p>
        </section>
    );
}
