// German number formats for what the page shows.
const integer = new Intl.NumberFormat('de-DE', { maximumFractionDigits: 0 });
const decimal = new Intl.NumberFormat('de-DE', { minimumFractionDigits: 1, maximumFractionDigits: 1 });
const twoPlaces = new Intl.NumberFormat('de-DE', { minimumFractionDigits: 2, maximumFractionDigits: 2 });
const euro = new Intl.NumberFormat('de-DE', { style: 'currency', currency: 'EUR' });

export const formatInteger = (n) => integer.format(n);
export const formatDecimal = (n) => decimal.format(n);
export const formatTwo = (n) => twoPlaces.format(n);
export const formatEuro = (n) => euro.format(n);
/** share in 0..1 as "12,5 %" */
export const formatPercent = (share) => decimal.format(share * 100) + '\u00a0%';

/** A list of codes as collectors read it: "4, 8, 12". */
export const codeList = (codes) => (codes && codes.length ? codes.join(', ') : 'keine');
