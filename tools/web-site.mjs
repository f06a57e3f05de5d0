#!/usr/bin/env node
// Assembles the static site of the browser build:
//   node tools/web-site.mjs WASM_BUILD_DIR CONTENT_DIR SITE_DIR
// SITE_DIR gets index.html, kormath.js, kormath.wasm, the content pack (content.pack with its file
// list files.json; the web views' pages also under content/html/), the web app manifest with the
// icon, and the service worker.
import { createHash } from 'node:crypto';
import zlib from 'node:zlib';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [buildDir, contentDir, siteDir] = process.argv.slice(2);
if (!buildDir || !contentDir || !siteDir) {
  console.error('usage: web-site.mjs WASM_BUILD_DIR CONTENT_DIR SITE_DIR');
  process.exit(2);
}
const webDir = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'web');
for (const [what, p] of [['the compiled game', path.join(buildDir, 'kormath.wasm')], ['the content pack', contentDir]])
  if (!fs.existsSync(p)) {
    console.error(`web-site: ${what} is missing (${p}); run make build and the web build first`);
    process.exit(1);
  }

fs.rmSync(siteDir, { recursive: true, force: true });
fs.mkdirSync(siteDir, { recursive: true });
const copy = (from, to) => fs.copyFileSync(from, path.join(siteDir, to));
copy(path.join(buildDir, 'kormath.js'), 'kormath.js');
copy(path.join(buildDir, 'kormath.wasm'), 'kormath.wasm');
copy(path.join(webDir, 'index.html'), 'index.html');
copy(path.join(webDir, 'icon.svg'), 'icon.svg');

const files = [];
(function walk(rel) {
  for (const e of fs.readdirSync(path.join(contentDir, rel), { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const r = rel ? `${rel}/${e.name}` : e.name;
    if (e.isDirectory()) walk(r);
    else if (e.isFile()) files.push({ path: r, size: fs.statSync(path.join(contentDir, r)).size });
  }
})('');
// The pack is read in one go (one request instead of hundreds); the pages of web views are also
// served as files, as iframes load them by address.
let offset = 0;
const packFd = fs.openSync(path.join(siteDir, 'content.pack'), 'w');
for (const f of files) {
  f.offset = offset;
  fs.writeSync(packFd, fs.readFileSync(path.join(contentDir, f.path)));
  offset += f.size;
}
fs.closeSync(packFd);
fs.writeFileSync(path.join(siteDir, 'files.json'), JSON.stringify({ size: offset, files }));
const pages = files.filter((f) => f.path.startsWith('html/'));
for (const f of pages) {
  fs.mkdirSync(path.dirname(path.join(siteDir, 'content', f.path)), { recursive: true });
  fs.copyFileSync(path.join(contentDir, f.path), path.join(siteDir, 'content', f.path));
}

// PNG icons (home screens that take no SVG): the same door as icon.svg, drawn here pixel by pixel.
function pngIcon(size) {
  const k = size / 512;
  const px = Buffer.alloc(size * size * 4);
  const inRound = (x, y, x0, y0, x1, y1, r) => {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    const cx = Math.min(Math.max(x, x0 + r), x1 - r), cy = Math.min(Math.max(y, y0 + r), y1 - r);
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
  };
  for (let y = 0; y < size; y++)
    for (let x = 0; x < size; x++) {
      const X = (x + 0.5) / k, Y = (y + 0.5) / k;
      let c = null;
      if (inRound(X, Y, 0, 0, 512, 512, 96)) c = [0x1b, 0x17, 0x12];
      if (Y >= 434 && Y < 446 && X >= 96 && X < 416) c = [0xc9, 0xa2, 0x6b];
      if (inRound(X, Y, 150, 90, 362, 422, 18)) c = [0xc9, 0xa2, 0x6b];
      if (inRound(X, Y, 162, 102, 350, 410, 8)) c = [0x6b, 0x4a, 0x2b];
      if ((X - 316) ** 2 + (Y - 262) ** 2 <= 18 * 18) c = [0xe8, 0xc7, 0x7d];
      if (c) px.set([...c, 255], (y * size + x) * 4);
    }
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) px.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let i = 0; i < 8; i++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (b) => { let c = 0xffffffff; for (const v of b) c = crcTable[(c ^ v) & 0xff] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type), data]);
    const c = Buffer.alloc(4); c.writeUInt32BE(crc(td));
    return Buffer.concat([len, td, c]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0); ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; ihdr[9] = 6;  // 8 bits, RGBA
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}
for (const n of [192, 512]) fs.writeFileSync(path.join(siteDir, `icon-${n}.png`), pngIcon(n));

fs.writeFileSync(path.join(siteDir, 'manifest.webmanifest'), JSON.stringify({
  name: 'kormath',
  short_name: 'kormath',
  lang: 'ja',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'landscape',
  background_color: '#000000',
  theme_color: '#000000',
  icons: [{ src: 'icon-192.png', sizes: '192x192', type: 'image/png' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png' },
    { src: 'icon.svg', sizes: 'any', type: 'image/svg+xml' }],
}, null, 2));

const hash = createHash('sha256');
for (const f of ['kormath.js', 'kormath.wasm', 'index.html', 'files.json', 'content.pack']) hash.update(fs.readFileSync(path.join(siteDir, f)));
const cached = ['./', 'index.html', 'kormath.js', 'kormath.wasm', 'files.json', 'content.pack', 'manifest.webmanifest',
  'icon.svg', 'icon-192.png', 'icon-512.png', ...pages.map((f) => 'content/' + f.path.split('/').map(encodeURIComponent).join('/'))];
fs.writeFileSync(path.join(siteDir, 'sw.js'), fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8')
  .replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(cached)));

const size = (p) => fs.statSync(path.join(siteDir, p)).size;
const pack = files.reduce((n, f) => n + f.size, 0);
console.log(`web site in ${siteDir}: kormath.wasm ${size('kormath.wasm')} bytes, kormath.js ${size('kormath.js')} bytes, ` +
  `content pack ${files.length} files, ${pack} bytes`);
