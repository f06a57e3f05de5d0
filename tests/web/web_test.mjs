#!/usr/bin/env node
// The browser build in a real headless Chromium (the system's, found on PATH or in $CHROMIUM):
//   node tests/web/web_test.mjs SITE_DIR NATIVE_KORMATH OUT_DIR [--bench]
// 1. As a player, in a phone held sideways (844 x 390, touch): the page loads, the title shows, a
//    touch on the start button enters view A; the canvas is drawn and letterboxed; a reload
//    continues the saved game. Screenshots go to OUT_DIR.
// 2. Scripted: tests/web/viewa.script through the page's script function gives the same scenes,
//    records and stored records as the native headless run of the same script.
// 3. A damaged stored record is kept aside under another key and the game starts clean.
// With --bench it only measures the time from page load to the first title frame.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const [siteDir, nativeBin, outDir] = process.argv.slice(2);
const benchOnly = process.argv.includes('--bench');
if (!siteDir || !nativeBin || !outDir) {
  console.error('usage: web_test.mjs SITE_DIR NATIVE_KORMATH OUT_DIR [--bench]');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch { /* next */ }
    }
  }
  return null;
}

// ---- A static server for the site, on loopback.
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.jpg': 'image/jpeg', '.wav': 'audio/wav', '.mp3': 'audio/mpeg' };
function serve(root) {
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(path.resolve(root), path.normalize(p));
    if (!file.startsWith(path.resolve(root)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(what, fn, timeoutMs = 20000) {
  const t0 = Date.now();
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() - t0 > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

const chromium = findChromium();
if (!chromium) {
  console.log('SKIP: no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
  process.exit(0);
}
const server = await serve(siteDir);
const base = `http://127.0.0.1:${server.address().port}/`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kormath-chromium-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root otherwise
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });

const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

async function openPage(context, query = '', viewport = phone) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (process.env.KORMATH_WEB_VERBOSE) console.log(`     console ${m.type()}: ${m.text()}`);
  });
  page.errors = errors;
  await page.setViewport(viewport);
  const t0 = Date.now();
  await page.goto(base + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.kb && Module.kb.marks.ready !== undefined, { timeout: 60000, polling: 100 });
  page.loadMs = Date.now() - t0;
  return page;
}
const dump = (page) => page.evaluate(() => Module.kb.script('dump').dumps[0]);
const scene = async (page) => (await dump(page)).scene;

// Canvas pixels: how much of the content area is drawn, and whether the margins stay black.
async function canvasStats(page) {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    const g = c.getContext('2d');
    const s = Math.min(c.width / 480, c.height / 320);
    const ox = Math.round((c.width - 480 * s) / 2), ow = Math.round(480 * s);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let inside = 0, insideLit = 0, margin = 0, marginLit = 0;
    for (let y = 0; y < c.height; y += 4)
      for (let x = 0; x < c.width; x += 4) {
        const k = (y * c.width + x) * 4;
        const lit = d[k] + d[k + 1] + d[k + 2] > 30;
        if (x >= ox + 2 && x < ox + ow - 2) { inside++; if (lit) insideLit++; }
        else if (x < ox - 2 || x >= ox + ow + 2) { margin++; if (lit) marginLit++; }
      }
    return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight], scale: s, offsetX: ox,
      litInside: insideLit / Math.max(1, inside), litMargin: marginLit / Math.max(1, margin) };
  });
}
// Content point -> page (CSS) point in the phone viewport.
function toPage(x, y, vp = phone) {
  const s = Math.min(vp.width / 480, vp.height / 320);
  return [(vp.width - 480 * s) / 2 + x * s, (vp.height - 320 * s) / 2 + y * s];
}

try {
  if (benchOnly) {
    // Page load (navigation start) to the first frame (the game booted, its loading cover drawn)
    // and to the first frame of the title (after the game's own half-second wait), five fresh
    // profiles in a row.
    const ready = [], title = [];
    for (let i = 0; i < 5; i++) {
      const ctx = await browser.createBrowserContext();
      const page = await openPage(ctx, '?nosw');
      await until('the title', async () => (await scene(page)) === 'Opening', 30000);
      const m = await page.evaluate(() => Module.kb.marks);
      ready.push(m.ready);
      title.push(m.firstScene);
      await ctx.close();
    }
    const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
    console.log(`web: page load to first frame, median of 5: ${median(ready).toFixed(0)} ms ` +
      `(${ready.map((t) => t.toFixed(0)).join(' ')})`);
    console.log(`web: page load to first title frame, median of 5: ${median(title).toFixed(0)} ms ` +
      `(${title.map((t) => t.toFixed(0)).join(' ')})`);
  } else {
    // ---- 1. As a player.
    {
      const ctx = await browser.createBrowserContext();
      const page = await openPage(ctx);
      await until('the title', async () => (await scene(page)) === 'Opening');
      await sleep(2300);  // the loading cover fades
      await page.screenshot({ path: path.join(outDir, 'title.png') });
      let st = await canvasStats(page);
      check(st.width === 844 * 3 && st.height === 390 * 3, `canvas at device pixels (${st.width} x ${st.height})`);
      check(st.litInside > 0.2, `the title is drawn (${(st.litInside * 100).toFixed(0)}% of the content area lit)`);
      check(st.litMargin === 0, 'the letterbox margins stay black');
      const marks = await page.evaluate(() => Module.kb.marks);
      console.log(`     page load to first title frame: ${marks.firstScene.toFixed(0)} ms`);

      const quiet = await page.evaluate(() => Module.kb.audioStatus());
      // (Headless Chromium lets audio run before any gesture, so the wait for the first touch
      // shows only in a real browser.)
      check(quiet.decoded > 0, `the sounds are decoded by the browser (${JSON.stringify(quiet)})`);
      const [sx, sy] = toPage(55, 233.5);
      const framesAtTap = await page.evaluate(() => Module.kb.framesDrawn());
      const tapTime = Date.now();
      await page.touchscreen.tap(sx, sy);
      await until('view A', async () => (await scene(page)) === 'main_a', 15000);
      await sleep(2800);  // the opening dissolve
      const moving = (await page.evaluate(() => Module.kb.framesDrawn())) - framesAtTap;
      console.log(`     frames drawn from the touch through the dissolve: ${moving} in ${Date.now() - tapTime} ms`);
      await page.screenshot({ path: path.join(outDir, 'view-a.png') });
      st = await canvasStats(page);
      check(st.litInside > 0.2, `view A is drawn (${(st.litInside * 100).toFixed(0)}% lit)`);
      const d = await dump(page);
      check(d.record && d.record.game_start === 1, 'view A has a started record');
      // Into the small jar, take the oiler, and back: leaving the jar saves the record.
      const tap = async (x, y, ms = 700) => { const [px, py] = toPage(x, y); await page.touchscreen.tap(px, py); await sleep(ms); };
      await tap(95, 230);
      check((await scene(page)) === 'main_a_mini_tubo', 'a touch on the small jar opens it');
      await tap(180, 130);
      await tap(240, 140);
      await tap(25, 237.5);
      const played = await dump(page);
      check(played.scene === 'main_a' && played.record.item_oiler === 1, 'the oiler was taken, back in view A');
      const stored = await page.evaluate(() => Module.kb.records());
      let storedRecord = null;
      try { storedRecord = JSON.parse(stored.kormathData); } catch { /* checked below */ }
      check(storedRecord && storedRecord.item_oiler === 1, 'the record is stored in localStorage');
      const heard = await page.evaluate(() => Module.kb.audioStatus());
      check(heard.state === 'running' && heard.started > quiet.started, `sounds were played (${JSON.stringify(heard)})`);
      // The back key (Escape, or the browser's back button) is the game's: the page stays.
      await page.keyboard.press('Escape');
      await page.goBack();
      await sleep(300);
      check(page.url().startsWith(base) && (await scene(page)) === 'main_a', 'Escape and the back button stay in the game');
      const drawnBefore = await page.evaluate(() => Module.kb.framesDrawn());
      await sleep(1000);
      const drawnAfter = await page.evaluate(() => Module.kb.framesDrawn());
      console.log(`     frames drawn in one still second of view A: ${drawnAfter - drawnBefore}`);
      check(drawnAfter - drawnBefore < 30, 'a still scene is not drawn at every frame');

      // A reload continues the saved game: the title offers to continue, and continuing enters
      // view A with the same record.
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => Module.kb && Module.kb.marks.ready !== undefined, { timeout: 60000, polling: 100 });
      await until('the title after the reload', async () => (await scene(page)) === 'Opening');
      await sleep(2300);
      const [cx, cy] = toPage(160, 233.5);
      await page.touchscreen.tap(cx, cy);
      await until('view A after the reload', async () => (await scene(page)) === 'main_a', 15000);
      const again = await dump(page);
      check(JSON.stringify(again.record) === JSON.stringify(played.record), 'the reload continued the saved game');
      check(page.errors.length === 0, `no page errors${page.errors.length ? ': ' + page.errors.join(' | ') : ''}`);
      await ctx.close();
    }

    // ---- 2. Scripted, against the native headless run.
    const script = fs.readFileSync(path.join(here, 'viewa.script'), 'utf8');
    const saveDir = fs.mkdtempSync(path.join(os.tmpdir(), 'kormath-native-'));
    const native = spawnSync(nativeBin, ['--headless', '--save-dir', saveDir, '--script', '-'], { input: script, encoding: 'utf8' });
    check(native.status === 0, `native headless run (exit ${native.status}${native.stderr ? ': ' + native.stderr.trim() : ''})`);
    const nativeDumps = native.stdout.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
    const nativeRecords = {};
    for (const f of fs.readdirSync(saveDir)) nativeRecords[f] = fs.readFileSync(path.join(saveDir, f), 'utf8');
    fs.rmSync(saveDir, { recursive: true, force: true });
    {
      const ctx = await browser.createBrowserContext();
      const page = await openPage(ctx, '?script&nosw');
      const t0 = Date.now();
      const res = await page.evaluate((s) => Module.kb.script(s), script);
      console.log(`     the script took ${Date.now() - t0} ms in the page`);
      check(res.error === null, `the script ran in the page${res.error ? ': ' + res.error : ''}`);
      check(res.dumps.length === nativeDumps.length, `as many dumps (${res.dumps.length} / ${nativeDumps.length})`);
      for (let i = 0; i < Math.min(res.dumps.length, nativeDumps.length); i++) {
        const a = res.dumps[i], b = nativeDumps[i];
        check(a.scene === b.scene, `dump ${i + 1}: scene ${a.scene} / ${b.scene}`);
        check(JSON.stringify(a.record) === JSON.stringify(b.record), `dump ${i + 1}: same record`);
        check(JSON.stringify(a.panel) === JSON.stringify(b.panel), `dump ${i + 1}: same item panel`);
      }
      const stored = await page.evaluate(() => Module.kb.records());
      check(JSON.stringify(Object.keys(stored).sort()) === JSON.stringify(Object.keys(nativeRecords).sort()),
        `the same stored records (${Object.keys(stored).sort().join(', ')})`);
      for (const name of Object.keys(nativeRecords)) {
        let same;
        try { same = JSON.stringify(JSON.parse(stored[name])) === JSON.stringify(JSON.parse(nativeRecords[name])); }
        catch { same = stored[name] === nativeRecords[name]; }
        check(same, `stored record ${name} is the same`);
      }
      await page.screenshot({ path: path.join(outDir, 'scripted-end.png') });
      check(page.errors.length === 0, `no page errors${page.errors.length ? ': ' + page.errors.join(' | ') : ''}`);

      // A link followed inside a web view goes through the game's request filter: a page of
      // another site is handed to the browser (window.open), not loaded into the view.
      const linked = await page.evaluate(() => {
        const f = Array.from(document.querySelectorAll('#views iframe'))
          .find((x) => (x.dataset.src || '').startsWith('content/html/') && x.contentDocument && x.contentDocument.body);
        if (!f) return null;
        const a = f.contentDocument.createElement('a');
        a.href = 'http://example.com/kormath';
        a.textContent = 'link';
        f.contentDocument.body.appendChild(a);
        a.click();
        return f.dataset.src;
      });
      if (check(linked !== null, 'a web view shows a page of the content pack in an iframe')) {
        const after = (await page.evaluate(() => Module.kb.script('dump'))).dumps[0];
        check(after.opened.includes('http://example.com/kormath'), `the followed link was opened outside (${JSON.stringify(after.opened)})`);
        const still = await page.evaluate((src) => Array.from(document.querySelectorAll('#views iframe')).some((x) => x.dataset.src === src), linked);
        check(still, 'the view kept its page');
        // The opened page came to the front; the game's page goes back there (a page behind
        // others gets no animation frames).
        for (const other of await ctx.pages()) if (other !== page) await other.close();
        await page.bringToFront();
      }

      // ---- 3. A damaged record: kept aside under another key, and the game starts clean.
      const broken = '{"game_start":1,"item":[0,0,';
      await page.evaluate((b) => localStorage.setItem('kormath.save/kormathData', b), broken);
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => Module.kb && Module.kb.marks.ready !== undefined, { timeout: 60000, polling: 100 });
      const res2 = await page.evaluate(() => Module.kb.script('wait 2100\ndump'));
      check(res2.error === null, `the game starts over a damaged record${res2.error ? ': ' + res2.error : ''}`);
      const keys = await page.evaluate(() => Object.keys(localStorage));
      const aside = keys.filter((k) => k.startsWith('kormath.save/kormathData.damaged-'));
      check(aside.length === 1, `the damaged record is kept aside (${aside.join(', ') || 'no key'})`);
      if (aside.length)
        check(await page.evaluate((k) => localStorage.getItem(k), aside[0]) === broken, 'the kept copy is the damaged text');
      const fresh = await page.evaluate(() => localStorage.getItem('kormath.save/kormathData'));
      let freshRecord = null;
      try { freshRecord = JSON.parse(fresh); } catch { /* checked below */ }
      check(freshRecord !== null && (freshRecord.game_start ?? 0) === 0, 'a clean record replaces it');
      const res3 = await page.evaluate(() => Module.kb.script('tap 55 233.5\nwait 2700\ndump'));
      check(res3.dumps[0] && res3.dumps[0].scene === 'main_a', 'the clean game can be started');
      await ctx.close();
    }

    // ---- 4. Installed: once the service worker has kept the site, the game starts with the
    // server gone.
    {
      const own = await serve(siteDir);
      const url = `http://127.0.0.1:${own.address().port}/`;
      // The default profile: an incognito one cannot install apps.
      const page = await browser.defaultBrowserContext().newPage();
      await page.setViewport(phone);
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction(() => Module.kb && Module.kb.marks.ready !== undefined, { timeout: 60000, polling: 100 });
      const kept = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        for (let i = 0; i < 200; i++) {
          const keys = await caches.keys();
          for (const k of keys) {
            const c = await caches.open(k);
            if (await c.match('content.pack')) return true;
          }
          await new Promise((r) => setTimeout(r, 100));
        }
        return false;
      });
      check(kept, 'the service worker keeps the site');
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0,
        `the browser can install it as an app${installabilityErrors.length ? ': ' + JSON.stringify(installabilityErrors) : ''}`);
      own.closeAllConnections();
      await new Promise((r) => own.close(r));
      await page.reload({ waitUntil: 'load' });
      let offline = false;
      try {
        await page.waitForFunction(() => Module.kb && Module.kb.marks.ready !== undefined, { timeout: 30000, polling: 100 });
        await until('the title offline', async () => (await scene(page)) === 'Opening', 15000);
        offline = true;
      } catch { /* checked below */ }
      check(offline, 'the game starts offline');
      await page.close();
    }
  }
} catch (e) {
  check(false, `the browser test stopped: ${e.stack || e}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (failures) {
  console.log(`${failures} web check(s) failed`);
  process.exit(1);
}
if (!benchOnly) console.log('web: all checks passed');
