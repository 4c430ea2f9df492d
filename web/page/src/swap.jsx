// A swap with a friend: paste their message (their missing and doubles),
// see what each side can give, the fair proposal and the reply to send;
// record the swap once it took place.
import { useState } from 'preact/hooks';
import { codeList } from './format.js';
import { ShareButtons } from './share.jsx';

export function Swap({ album, act, say, initial }) {
    const [friend, setFriend] = useState(initial || '');
    const [proposal, setProposal] = useState(null);

    const propose = async (event) => {
        event.preventDefault();
        const result = await act(async (a) => ({
            json: await a.swap(album, friend),
            text: await a.albumText(['swap', album, '--friend', '-'], friend),
        }), { changes: false });
        setProposal(result || null);
    };
    const record = async () => {
        const result = await act((a) => a.swap(album, friend, { apply: true }));
        if (result) {
            say(`Tausch eingetragen: ${result.Get.length} bekommen, ${result.Give.length} abgegeben.`);
            setProposal(null);
            setFriend('');
        }
    };
    const reply = proposal && proposal.text.split('Antwort zum Versenden:\n')[1];

    return (
        <section aria-labelledby="tausch-titel">
            <h1 id="tausch-titel">Tauschen</h1>
            <form class="form" onSubmit={propose}>
                <label>Nachricht der anderen Seite (ihre Fehlenden und Doppelten)
                    <textarea rows="6" value={friend} placeholder={'Fehlen: 3, 7, 40\nDoppelt: 4, 5, 8'}
                        onInput={(event) => { setFriend(event.currentTarget.value); setProposal(null); }} />
                </label>
                <button type="submit" class="primary" disabled={!friend.trim()}>Vorschlag</button>
            </form>
            {proposal && (
                <div class="proposal" aria-live="polite">
                    <dl>
                        <dt>Du kannst bekommen ({proposal.json.CanGet.length})</dt><dd>{codeList(proposal.json.CanGet)}</dd>
                        <dt>Du kannst abgeben ({proposal.json.CanGive.length})</dt><dd>{codeList(proposal.json.CanGive)}</dd>
                        <dt>Vorschlag</dt>
                        <dd class="deal">{proposal.json.Get.length} gegen {proposal.json.Give.length}:
                            {' '}bekommen {codeList(proposal.json.Get)}; abgeben {codeList(proposal.json.Give)}</dd>
                        {proposal.json.NotRead.length > 0 && <><dt>Nicht gelesen</dt><dd>{proposal.json.NotRead.join(', ')}</dd></>}
                    </dl>
                    {proposal.json.Notes.length > 0 && (
                        <ul class="notes">
                            {proposal.json.Notes.map((n) => <li key={n.Line}>Zeile {n.Line}: {n.Text}</li>)}
                        </ul>
                    )}
                    {reply && (
                        <>
                            <h2>Antwort zum Versenden</h2>
                            <pre class="list-text">{reply.trimEnd()}</pre>
                            <ShareButtons text={reply.trimEnd()} title="Tauschvorschlag" />
                        </>
                    )}
                    {(proposal.json.Get.length > 0 || proposal.json.Give.length > 0) && (
                        <button type="button" class="primary" onClick={record}>Tausch fand statt: eintragen</button>
                    )}
                </div>
            )}
        </section>
    );
}
