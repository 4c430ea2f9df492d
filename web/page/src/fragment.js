// Lists passed on as a link: the text rides in the link's fragment
// ("#tausch=…"), which browsers never send to a server. Opening such a link
// puts the text into the swap page's box (as text, never as markup) and
// drops the fragment, so a reload does not bring it back.
const Key = 'tausch';

export function swapLink(text) {
    return `${location.origin}${location.pathname}#${Key}=${encodeURIComponent(text)}`;
}

// The value a link's fragment carries under `key`, once: the fragment is
// dropped at once, so a reload does not bring it back. Otherwise null.
function takeFragment(key) {
    const match = new RegExp(`^#${key}=(.*)$`, 's').exec(location.hash);
    if (!match)
        return null;
    history.replaceState(null, '', location.pathname + location.search);
    return match[1];
}

/** The text of a link opened with a list, once; otherwise null. */
export function takeSwapText() {
    const value = takeFragment(Key);
    if (value === null)
        return null;
    try {
        return decodeURIComponent(value);
    } catch {
        return null;
    }
}

// A whole album passed on as a link: its export, compressed (deflate) and
// written in base64url, rides in the fragment "#album=…". Nothing of it is
// read in until the collector agrees; the fragment is dropped at once.
const AlbumKey = 'album';

function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
        binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]+$/.test(text) || text.length % 4 === 1)
        throw new Error('not base64url');
    const binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function through(bytes, stream) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
}

// An export read in is at most as long as the core reads an album file, so a
// short link cannot unpack to gigabytes and take the page down with it.
const LongestExport = 16 * 1024 * 1024;

class ETooLong extends Error {}

async function unpackBounded(bytes) {
    const piped = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    const reader = piped.getReader();
    const chunks = [];
    let total = 0;
    for (;;) {
        const { done, value } = await reader.read();
        if (done)
            break;
        total += value.length;
        if (total > LongestExport) {
            await reader.cancel().catch(() => {});
            throw new ETooLong();
        }
        chunks.push(value);
    }
    const whole = new Uint8Array(total);
    let at = 0;
    for (const chunk of chunks) {
        whole.set(chunk, at);
        at += chunk.length;
    }
    return whole;
}

/** The link that carries an album's export (the text `album export` writes). */
export async function albumLink(exported) {
    const packed = await through(new TextEncoder().encode(exported), new CompressionStream('deflate-raw'));
    return `${location.origin}${location.pathname}#${AlbumKey}=${toBase64Url(packed)}`;
}

/** The packed album of a link opened with one, once; otherwise null. */
export function takeAlbumLink() {
    return takeFragment(AlbumKey);
}

/** The export a link carried; a damaged link throws a German message. */
export async function unpackAlbum(packed) {
    try {
        const bytes = await unpackBounded(fromBase64Url(packed));
        return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (error) {
        if (error instanceof ETooLong)
            throw new Error('Das Album im Link ist länger als 16 MiB; nichts eingelesen.');
        throw new Error('Der Link mit dem Album ist beschädigt oder unvollständig; nichts eingelesen.');
    }
}
