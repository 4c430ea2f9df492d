// The album's prices, order cap and budget, which the forecast's money
// questions use; amounts are typed as on a price tag ("0,90").
import { useEffect, useState } from 'preact/hooks';

const fields = [
    ['packetPrice', 'PacketPrice', 'Preis je Tüte (€)', 'decimal'],
    ['orderPrice', 'OrderPrice', 'Preis je nachbestelltem Bild (€)', 'decimal'],
    ['orderFee', 'OrderFee', 'Versand je Bestellung (€)', 'decimal'],
    ['orderCap', 'OrderCap', 'Höchstens nachbestellbare Bilder', 'numeric'],
    ['budget', 'Budget', 'Budget (€)', 'decimal'],
];
const plain = new Intl.NumberFormat('de-DE', { useGrouping: false, maximumFractionDigits: 2 });

export function Settings({ album, act, say }) {
    const [form, setForm] = useState(null);
    useEffect(() => {
        act((a) => a.settings(album, {}), { changes: false }).then((shown) => {
            if (shown)
                setForm(Object.fromEntries(fields.map(([key, json]) => [key, shown[json] === null ? '' : plain.format(shown[json])])));
        });
    }, [album]);
    if (!form)
        return null;

    const save = async (event) => {
        event.preventDefault();
        const changed = Object.fromEntries(Object.entries(form).filter(([, value]) => value.trim()).map(([k, v]) => [k, v.trim()]));
        if (await act((a) => a.settings(album, changed)))
            say(`Einstellungen von „${album}“ gespeichert.`);
    };
    return (
        <form class="form" onSubmit={save} aria-label={`Einstellungen von ${album}`}>
            <h2>Einstellungen von „{album}“</h2>
            {fields.map(([key, , label, mode]) => (
                <label key={key}>{label}
                    <input inputmode={mode} autocomplete="off" value={form[key]}
                        onInput={(event) => setForm({ ...form, [key]: event.currentTarget.value })} />
                </label>
            ))}
            <button type="submit" class="primary">Einstellungen speichern</button>
        </form>
    );
}
