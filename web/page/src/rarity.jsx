// Rarity: whether some sections come out of the packets less often than
// their share of the album, judged by the core from the album's packets.
import { useEffect, useState } from 'preact/hooks';
import { formatDecimal, formatInteger, formatTwo } from './format.js';

export function Rarity({ album, act, revision }) {
    const [rarity, setRarity] = useState(null);
    useEffect(() => {
        act((a) => a.rarity(album), { changes: false }).then((result) => result && setRarity(result));
    }, [album, revision]);

    if (!rarity)
        return <p class="loading">Wird geprüft …</p>;
    return (
        <section aria-labelledby="selten-titel">
            <h1 id="selten-titel">Seltenheit</h1>
            <p class="summary">
                Aus {formatInteger(rarity.Packets)} Tüten mit {formatInteger(rarity.Drawn)} Bildern.
                {!rarity.EnoughData && ' Noch zu wenige Tüten für ein sicheres Urteil.'}
            </p>
            <table class="rarity">
                <thead><tr><th scope="col">Abschnitt</th><th scope="col">gezogen / erwartet</th><th scope="col">Faktor</th><th scope="col">Urteil</th></tr></thead>
                <tbody>
                    {rarity.Sections.map((s) => (
                        <tr key={s.Name}>
                            <th scope="row">{s.Name}</th>
                            <td>{formatInteger(s.Drawn)} / {formatDecimal(s.Expected)}</td>
                            <td>{formatTwo(s.Factor)} <span class="range">({formatTwo(s.FactorLow)}–{formatTwo(s.FactorHigh)})</span></td>
                            <td>{s.Verdict}</td>
                        </tr>
                    ))}
                </tbody>
            </table>
        </section>
    );
}
