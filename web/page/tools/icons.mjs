// The page's icon, drawn here instead of taken from elsewhere: a navy
// square holding a 2×2 album page of pictures, one of them a double (green).
// As SVG and as PNG (the sizes a home screen asks for), encoded by hand.
import { deflateSync } from 'node:zlib';

const Navy = [0x1b, 0x2a, 0x4a];
const White = [0xff, 0xff, 0xff];
const Green = [0x3c, 0xb3, 0x71];

// The pictures as fractions of the side: x, y, width, height, colour.
const cards = [
    [0.20, 0.20, 0.26, 0.26, White], [0.54, 0.20, 0.26, 0.26, White],
    [0.20, 0.54, 0.26, 0.26, Green], [0.54, 0.54, 0.26, 0.26, White],
];

const hex = (rgb) => '#' + rgb.map((c) => c.toString(16).padStart(2, '0')).join('');

export function iconSvg() {
    const rects = cards.map(([x, y, w, h, c]) =>
        `<rect x="${x * 512}" y="${y * 512}" width="${w * 512}" height="${h * 512}" rx="18" fill="${hex(c)}"/>`);
    return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512"><rect width="512" height="512" fill="${hex(Navy)}"/>${rects.join('')}</svg>\n`;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k)
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});

function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes)
        c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
}

/** The icon as an RGB PNG of size × size pixels (full bleed, so it also serves as "maskable"). */
export function iconPng(size) {
    const rows = Buffer.alloc(size * (1 + size * 3));
    for (let y = 0; y < size; ++y) {
        const row = y * (1 + size * 3);
        for (let x = 0; x < size; ++x) {
            const fx = (x + 0.5) / size, fy = (y + 0.5) / size;
            const card = cards.find(([cx, cy, w, h]) => fx >= cx && fx < cx + w && fy >= cy && fy < cy + h);
            rows.set(card ? card[4] : Navy, row + 1 + x * 3);
        }
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(size, 0);
    header.writeUInt32BE(size, 4);
    header.set([8, 2, 0, 0, 0], 8);
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0)),
    ]);
}
