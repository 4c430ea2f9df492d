// The album's own path (different pictures after each packet) over the
// band of 5 % to 95 % of collectors after as many packets, both as the core
// gives them (the forecast's OnTrack.Path and OnTrack.Band); drawn as SVG at
// the width it gets, so that its texts keep their size on a phone and a
// desktop. The same figures stand in a table below for screen readers.
import { useEffect, useRef, useState } from 'preact/hooks';
import { formatInteger } from './format.js';

const Margin = { left: 48, right: 12, top: 12, bottom: 44 };

// Whole-number ticks 1, 2 or 5 times a power of ten apart, about `count` of them.
function ticks(highest, count) {
    const raw = Math.max(1, highest / count);
    const power = 10 ** Math.floor(Math.log10(raw));
    const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
    const result = [];
    for (let t = 0; t <= highest; t += step)
        result.push(t);
    return result;
}

function useWidth() {
    const box = useRef(null);
    const [width, setWidth] = useState(0);
    useEffect(() => {
        const observer = new ResizeObserver(([entry]) => setWidth(Math.floor(entry.contentRect.width)));
        observer.observe(box.current);
        return () => observer.disconnect();
    }, []);
    return [box, width];
}

export function PathChart({ track }) {
    const [box, width] = useWidth();
    const { Path: path, Band: band } = track;
    const height = Math.round(Math.min(320, Math.max(220, width * 0.55)));
    const lastPacket = Math.max(1, path.length - 1);
    const highest = Math.max(1, ...path, ...band.map((p) => p.High));
    const plotWidth = width - Margin.left - Margin.right;
    const plotHeight = height - Margin.top - Margin.bottom;
    const x = (packets) => (Margin.left + (packets / lastPacket) * plotWidth).toFixed(1);
    const y = (pictures) => (Margin.top + plotHeight - (pictures / highest) * plotHeight).toFixed(1);
    const bandPoints = [...band.map((p) => `${x(p.Packets)},${y(p.High)}`),
        ...[...band].reverse().map((p) => `${x(p.Packets)},${y(p.Low)}`)].join(' ');
    const pathPoints = path.map((d, n) => `${x(n)},${y(d)}`).join(' ');
    const label = `Dein Weg: nach ${formatInteger(path.length - 1)} Tüten ${formatInteger(path[path.length - 1])} `
        + 'verschiedene Bilder, über dem Band von 5 % bis 95 % der Sammler';

    return (
        <figure class="path-chart">
            <div ref={box} class="path-chart-box">
                {width > 0 && (
                    <svg width={width} height={height} viewBox={`0 0 ${width} ${height}`} role="img" aria-label={label}>
                        {ticks(highest, plotHeight / 40).map((t) => (
                            <g key={`y${t}`} class="tick">
                                <line x1={Margin.left} x2={width - Margin.right} y1={y(t)} y2={y(t)} />
                                <text x={Margin.left - 6} y={y(t)} dy="0.35em" text-anchor="end">{formatInteger(t)}</text>
                            </g>
                        ))}
                        {ticks(lastPacket, plotWidth / 60).map((t) => (
                            <text key={`x${t}`} class="tick" x={x(t)} y={height - Margin.bottom + 16} text-anchor="middle">
                                {formatInteger(t)}
                            </text>
                        ))}
                        <polygon class="band" points={bandPoints} />
                        <polyline class="own" points={pathPoints} />
                        <text class="axis" x={Margin.left + plotWidth / 2} y={height - 6} text-anchor="middle">Tüten gekauft</text>
                        <text class="axis" transform={`translate(12 ${Margin.top + plotHeight / 2}) rotate(-90)`}
                            text-anchor="middle">Verschiedene Bilder</text>
                    </svg>
                )}
            </div>
            <figcaption>
                <span class="key band-key">5 % bis 95 % der Sammler</span>
                <span class="key own-key">Dein Weg</span>
            </figcaption>
            <details>
                <summary>Werte als Tabelle</summary>
                <table class="path-values">
                    <thead><tr><th>Tüten</th><th>Dein Weg</th><th>5 %</th><th>95 %</th></tr></thead>
                    <tbody>
                        {band.map((p) => (
                            <tr key={p.Packets}>
                                <td>{formatInteger(p.Packets)}</td><td>{formatInteger(path[p.Packets])}</td>
                                <td>{formatInteger(p.Low)}</td><td>{formatInteger(p.High)}</td>
                            </tr>
                        ))}
                    </tbody>
                </table>
            </details>
        </figure>
    );
}
