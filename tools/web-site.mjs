#!/usr/bin/env node
// Assembles the static site of the browser build:
//   node tools/web-site.mjs WASM_BUILD_DIR CONTENT_DIR SITE_DIR
// SITE_DIR gets index.html, kormath.js, kormath.wasm, the content pack (content.pack with its file
// list files.json; the web views' pages also under content/html/), the web app manifest with the
// icon, and the service worker.
import { createHash } from 'node:crypto';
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
  icons: [{ src: 'icon.svg', sizes: 'any', type: 'image/svg+xml', purpose: 'any' }],
}, null, 2));

const hash = createHash('sha256');
for (const f of ['kormath.js', 'kormath.wasm', 'index.html', 'files.json', 'content.pack']) hash.update(fs.readFileSync(path.join(siteDir, f)));
const cached = ['./', 'index.html', 'kormath.js', 'kormath.wasm', 'files.json', 'content.pack', 'manifest.webmanifest',
  'icon.svg', ...pages.map((f) => 'content/' + f.path.split('/').map(encodeURIComponent).join('/'))];
fs.writeFileSync(path.join(siteDir, 'sw.js'), fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8')
  .replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(cached)));

const size = (p) => fs.statSync(path.join(siteDir, p)).size;
const pack = files.reduce((n, f) => n + f.size, 0);
console.log(`web site in ${siteDir}: kormath.wasm ${size('kormath.wasm')} bytes, kormath.js ${size('kormath.js')} bytes, ` +
  `content pack ${files.length} files, ${pack} bytes`);
