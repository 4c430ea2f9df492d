// Lists passed on as a link: the text rides in the link's fragment
// ("#tausch=…"), which browsers never send to a server. Opening such a link
// puts the text into the swap page's box (as text, never as markup) and
// drops the fragment, so a reload does not bring it back.
const Key = 'tausch';

export function swapLink(text) {
    return `${location.origin}${location.pathname}#${Key}=${encodeURIComponent(text)}`;
}

/** The text of a link opened with a list, once; otherwise null. */
export function takeSwapText() {
    const match = new RegExp(`^#${Key}=(.*)$`, 's').exec(location.hash);
    if (!match)
        return null;
    history.replaceState(null, '', location.pathname + location.search);
    try {
        return decodeURIComponent(match[1]);
    } catch {
        return null;
    }
}
