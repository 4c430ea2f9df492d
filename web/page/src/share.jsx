// Copy a text, or hand it to the system's share sheet (a messenger).
import { useState } from 'preact/hooks';

export function ShareButtons({ text, title }) {
    const [done, setDone] = useState('');
    const copy = async () => {
        try {
            await navigator.clipboard.writeText(text);
            setDone('Kopiert.');
        } catch (error) {
            setDone('Kopieren ging nicht; bitte den Text markieren.');
        }
    };
    const share = async () => {
        try {
            await navigator.share({ title, text });
        } catch (error) {
            // Closing the share sheet is no fault.
        }
    };
    return (
        <div class="share">
            <button type="button" onClick={copy}>Kopieren</button>
            {typeof navigator.share === 'function' && <button type="button" onClick={share}>Teilen</button>}
            <span role="status">{done}</span>
        </div>
    );
}
