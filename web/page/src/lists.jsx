// The lists to send: missing and doubles in the collectors' text form,
// as the core writes them.
import { useEffect, useState } from 'preact/hooks';
import { ShareButtons } from './share.jsx';
import { swapLink } from './fragment.js';
import { QrCode } from './qr.jsx';

export function Lists({ album, act, revision }) {
    const [lists, setLists] = useState(null);
    useEffect(() => {
        act(async (a) => ({
            missing: await a.albumText(['missing', album]),
            doubles: await a.albumText(['doubles', album]),
        }), { changes: false }).then((result) => result && setLists(result));
    }, [album, revision]);

    if (!lists)
        return <p class="loading">Die Listen werden geschrieben …</p>;
    const both = `${lists.missing.trimEnd()}\n\n${lists.doubles.trimEnd()}`;
    return (
        <section aria-labelledby="listen-titel">
            <h1 id="listen-titel">Listen</h1>
            {[['Fehlende', lists.missing], ['Doppelte', lists.doubles], ['Beide zusammen', both]].map(([title, text]) => (
                <div class="list-box" key={title}>
                    <h2>{title}</h2>
                    <pre class="list-text">{text.trimEnd()}</pre>
                    <ShareButtons text={text.trimEnd()} title={`${album}: ${title}`} />
                </div>
            ))}
            <div class="list-box">
                <h2>Als Link zum Tauschen</h2>
                <p class="hint">Wer den Link öffnet, hat beide Listen gleich auf der Seite „Tausch“; sie stehen nur im Link.</p>
                <pre class="list-text link">{swapLink(both)}</pre>
                <ShareButtons text={swapLink(both)} title={`${album}: Listen zum Tauschen`} />
                <QrCode text={swapLink(both)} label="QR-Code des Links mit beiden Listen" />
            </div>
        </section>
    );
}
