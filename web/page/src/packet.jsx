// The packet line: a packet's codes typed as collectors write them
// ("12 47 MEX 3" or "12, 47, mex3"), read by the core; what is new and what
// is a double shows at once. The number pad comes up first; a button
// switches to letters for codes like "MEX 3".
import { useRef, useState } from 'preact/hooks';
import { codeList } from './format.js';

export function PacketLine({ album, act }) {
    const [codes, setCodes] = useState('');
    const [letters, setLetters] = useState(false);
    const [partial, setPartial] = useState(false);
    const [last, setLast] = useState(null);
    const input = useRef(null);

    const record = async (event) => {
        event.preventDefault();
        if (!codes.trim())
            return;
        const result = await act((a) => a.packet(album, [codes], { partial }));
        if (result) {
            setLast(result);
            setCodes('');
            setPartial(false);
        }
        input.current && input.current.focus();
    };

    return (
        <section aria-labelledby="tuete-titel">
            <h1 id="tuete-titel">Tüte eintragen</h1>
            <form class="packet-line" onSubmit={record}>
                <label for="codes">Bildnummern der Tüte</label>
                <div class="row">
                    <input id="codes" ref={input} value={codes} autocomplete="off" autocapitalize="characters"
                        inputmode={letters ? 'text' : 'numeric'} enterkeyhint="done" placeholder="12 47 MEX 3"
                        onInput={(event) => setCodes(event.currentTarget.value)} />
                    <button type="button" onClick={() => { setLetters(!letters); input.current.focus(); }}
                        aria-pressed={letters} aria-label="Buchstaben eintippen">ABC</button>
                </div>
                <label class="check"><input type="checkbox" checked={partial}
                    onChange={(event) => setPartial(event.currentTarget.checked)} /> angebrochene Tüte</label>
                <button type="submit" class="primary">Eintragen</button>
            </form>
            {last && (
                <div class="packet-result" aria-live="polite">
                    <p class="new"><strong>Neu ({last.New.length}):</strong> {codeList(last.New)}</p>
                    <p class="doubles"><strong>Doppelt ({last.Doubles.length}):</strong> {codeList(last.Doubles)}</p>
                </div>
            )}
        </section>
    );
}
