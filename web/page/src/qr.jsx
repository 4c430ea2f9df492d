// A QR code of a text (a link with lists or an album), drawn as SVG by Preact from the
// encoder's matrix, so no generated markup is ever parsed.
import qrcode from 'qrcode-generator';

const Quiet = 4;

export function QrCode({ text, label, tooLong = 'Zu lang für einen QR-Code: bitte den Link schicken.' }) {
    let qr;
    try {
        qr = qrcode(0, 'L');
        qr.addData(text);
        qr.make();
    } catch {
        return <p class="hint">{tooLong}</p>;
    }
    const size = qr.getModuleCount();
    let path = '';
    for (let row = 0; row < size; ++row)
        for (let col = 0; col < size; ++col)
            if (qr.isDark(row, col))
                path += `M${col + Quiet} ${row + Quiet}h1v1h-1z`;
    const side = size + 2 * Quiet;
    return (
        <svg class="qr" viewBox={`0 0 ${side} ${side}`} role="img" aria-label={label} shape-rendering="crispEdges">
            <rect width={side} height={side} fill="#fff" />
            <path d={path} fill="#000" />
        </svg>
    );
}
