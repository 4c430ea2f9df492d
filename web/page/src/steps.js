// A step of the album's history in a few German words, for the notice after
// an undo or redo.
const kinds = {
    create: 'Album angelegt', packet: 'Tüte', add: 'Bekommen', give: 'Weggegeben',
    swap: 'Tausch', undo: 'Rücknahme', redo: 'Wiederholung', order: 'Bestellung',
};

export function stepText(step) {
    if (!step)
        return '';
    const kind = kinds[step.Kind] || step.Kind;
    const codes = [...(step.Added || []), ...(step.Removed || [])];
    return codes.length ? `${kind} ${codes.join(', ')}` : kind;
}
