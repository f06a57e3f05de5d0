// The JavaScript half of the browser backend, put in front of the compiled game (--pre-js): the
// content pack and the save records into the in-memory file system before the game starts, the
// canvas, pictures, text, Web Audio, pointer and key input, iframes for web views, and the
// mirror of the save records in localStorage.
/* global Module, FS, HEAPF64, UTF8ToString, addRunDependency, removeRunDependency */
Module.kb = (function () {
  'use strict';
  const kb = {};
  const params = new URLSearchParams(location.search);
  kb.scripted = params.has('script');
  kb.repaint = true;  // the canvas must be drawn again even if the game's picture did not change
  kb.marks = {};
  kb.ended = false;
  kb.content = { w: 480, h: 320 };  // the game's area in points (set by the game side)

  const CONTENT = '/content';
  const SAVE = '/save';
  const STORE = 'kormath.save/';      // + record name: the record as text
  const STORE_BIN = 'kormath.save64/'; // + record name: a record that is not UTF-8, base64
  const JP = '"Noto Sans CJK JP","Noto Sans JP","Hiragino Sans","Hiragino Kaku Gothic ProN",' +
             '"Yu Gothic UI","Yu Gothic","Meiryo",sans-serif';

  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  const measureCtx = document.createElement('canvas').getContext('2d');
  const viewLayer = document.getElementById('views');
  const loading = document.getElementById('loading');
  const bar = document.getElementById('bar');

  kb.mark = function (what) {
    if (!(what in kb.marks)) kb.marks[what] = performance.now();
    if (what === 'ready' && loading) loading.style.display = 'none';
  };

  // ---- Canvas size: the whole page, in device pixels.
  function resize() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      kb.repaint = true;
    }
  }
  window.addEventListener('resize', resize);
  resize();
  kb.canvasWidth = function () { resize(); return canvas.width; };
  kb.canvasHeight = function () { resize(); return canvas.height; };
  kb.takeRepaint = function () { const r = kb.repaint; kb.repaint = false; return r; };

  function fontCss(name, px) {
    if (!name || name === 'system') return px + 'px ' + JP;
    if (name === 'bold') return 'bold ' + px + 'px ' + JP;
    return px + 'px "' + name.replace(/"/g, '') + '",' + JP;
  }
  kb.measure = function (font, px, text) {
    measureCtx.font = fontCss(font, px);
    return measureCtx.measureText(text).width;
  };

  // ---- Pictures, decoded by the browser from the files of the content pack.
  const images = new Map();  // full path -> {state: 0 loading, 1 ready, 2 unreadable, img}
  function mimeOf(path) {
    if (/\.png$/i.test(path)) return 'image/png';
    if (/\.jpe?g$/i.test(path)) return 'image/jpeg';
    if (/\.gif$/i.test(path)) return 'image/gif';
    return 'application/octet-stream';
  }
  kb.imageState = function (path) {
    let e = images.get(path);
    if (e) return e.state;
    e = { state: 0, img: new Image() };
    images.set(path, e);
    let url;
    try {
      url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: mimeOf(path) }));
    } catch (err) {
      e.state = 2;
      return e.state;
    }
    e.img.onload = function () { e.state = 1; kb.repaint = true; URL.revokeObjectURL(url); };
    e.img.onerror = function () { e.state = 2; kb.repaint = true; URL.revokeObjectURL(url); };
    e.img.src = url;
    return e.state;
  };

  // ---- Drawing the command list the game side built (see browser_backend.cpp).
  let checker = null;
  function checkerPattern() {
    if (checker) return checker;
    const c = document.createElement('canvas');
    c.width = c.height = 4;
    const g = c.getContext('2d');
    for (let y = 0; y < 4; y++)
      for (let x = 0; x < 4; x++) {
        g.fillStyle = (x + y) % 2 ? '#000' : '#f0f';
        g.fillRect(x, y, 1, 1);
      }
    checker = c;
    return c;
  }
  function rgb(r, g, b) {
    return 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
  }
  const frames = new Map();  // web view id -> iframe
  kb.draw = function (base, count, strings) {
    const H = HEAPF64;
    const S = (off) => UTF8ToString(strings + off);
    const w = canvas.width, h = canvas.height;
    let i = base;
    const end = base + count;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, w, h);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    const cw = kb.content.w, ch = kb.content.h;
    const scale = Math.min(w / cw, h / ch);
    // Web views show only inside the game's area: a view the game hides by moving it off the
    // screen must not turn up in the letterbox margins.
    const dpr = w / Math.max(1, canvas.clientWidth);
    const area = { x: (w - cw * scale) / 2, y: (h - ch * scale) / 2, dpr: dpr };
    viewLayer.style.left = area.x / dpr + 'px';
    viewLayer.style.top = area.y / dpr + 'px';
    viewLayer.style.width = cw * scale / dpr + 'px';
    viewLayer.style.height = ch * scale / dpr + 'px';
    const seen = new Set();
    while (i < end) {
      const op = H[i++];
      if (op === 1) {
        const e = images.get(S(H[i]));
        const sx = H[i + 1], sy = H[i + 2], sw = H[i + 3], sh = H[i + 4];
        ctx.setTransform(H[i + 5], H[i + 6], H[i + 7], H[i + 8], H[i + 9], H[i + 10]);
        ctx.globalAlpha = Math.min(1, H[i + 15]);
        if (e && e.state === 1) {
          if (sw < 0) ctx.drawImage(e.img, H[i + 11], H[i + 12], H[i + 13], H[i + 14]);
          else ctx.drawImage(e.img, sx, sy, sw, sh, H[i + 11], H[i + 12], H[i + 13], H[i + 14]);
        }
        i += 16;
      } else if (op === 2 || op === 3) {
        const r = H[i], g = H[i + 1], b = H[i + 2], a = H[i + 3];
        let k = i + 4, lw = 0;
        if (op === 3) lw = H[k++];
        ctx.setTransform(H[k], H[k + 1], H[k + 2], H[k + 3], H[k + 4], H[k + 5]);
        ctx.globalAlpha = Math.min(1, a);
        if (op === 2) {
          ctx.fillStyle = rgb(r, g, b);
          ctx.fillRect(H[k + 6], H[k + 7], H[k + 8], H[k + 9]);
        } else {
          ctx.strokeStyle = rgb(r, g, b);
          ctx.lineWidth = lw;
          ctx.strokeRect(H[k + 6], H[k + 7], H[k + 8], H[k + 9]);
        }
        i = k + 10;
      } else if (op === 4) {
        const text = S(H[i]), font = S(H[i + 1]), size = H[i + 2], ts = H[i + 15];
        const m = [H[i + 7], H[i + 8], H[i + 9], H[i + 10], H[i + 11], H[i + 12]];
        // Drawn at the pixel size it was measured at, so that lines fit as laid out.
        const px = Math.max(1, Math.round(size * ts));
        ctx.setTransform(m[0] / ts, m[1] / ts, m[2] / ts, m[3] / ts, m[4], m[5]);
        ctx.globalAlpha = Math.min(1, H[i + 6]);
        ctx.fillStyle = rgb(H[i + 3], H[i + 4], H[i + 5]);
        ctx.font = fontCss(font, px);
        ctx.textBaseline = 'alphabetic';
        ctx.textAlign = 'left';
        ctx.fillText(text, H[i + 13] * ts, H[i + 14] * ts);
        i += 16;
      } else if (op === 5) {
        const name = S(H[i]);
        ctx.setTransform(H[i + 1], H[i + 2], H[i + 3], H[i + 4], H[i + 5], H[i + 6]);
        const x = H[i + 7], y = H[i + 8], bw = H[i + 9], bh = H[i + 10];
        ctx.globalAlpha = Math.min(1, H[i + 11]);
        ctx.imageSmoothingEnabled = false;
        ctx.drawImage(checkerPattern(), x, y, bw, bh);
        ctx.imageSmoothingEnabled = true;
        ctx.strokeStyle = '#fff';
        ctx.lineWidth = 1.5 / scale;
        ctx.beginPath();
        ctx.moveTo(x, y); ctx.lineTo(x + bw, y + bh);
        ctx.moveTo(x + bw, y); ctx.lineTo(x, y + bh);
        ctx.stroke();
        if (bw > 20 && bh > 8) {
          ctx.font = fontCss('', 8);
          ctx.fillStyle = '#fff';
          ctx.textAlign = 'center';
          ctx.textBaseline = 'middle';
          ctx.fillText(name, x + bw / 2, y + bh / 2, bw);
          ctx.textAlign = 'left';
          ctx.textBaseline = 'alphabetic';
        }
        i += 12;
      } else if (op === 6) {
        const id = H[i];
        seen.add(id);
        webView(area, id, S(H[i + 1]), H[i + 2], H[i + 3], H[i + 4], H[i + 5], H[i + 6], H[i + 7]);
        i += 8;
      } else {
        console.error('kormath: unknown drawing command ' + op);
        break;
      }
    }
    for (const id of Array.from(frames.keys()))
      if (!seen.has(id)) { frames.get(id).remove(); frames.delete(id); }
  };

  // ---- Web views: iframes over the canvas. Pages of the content pack load from beside the page;
  // their link clicks go through the game's request filter first.
  function pageUrl(url) {
    const local = 'file://' + CONTENT + '/';
    if (url.startsWith(local)) return 'content/' + url.substring(local.length);
    return url;
  }
  function gameUrl(href) {
    const base = new URL('content/', location.href).href;
    if (href.startsWith(base)) return 'file://' + CONTENT + '/' + href.substring(base.length);
    return href;
  }
  function webView(area, id, url, x, y, w, h, alpha, background) {
    let f = frames.get(id);
    if (!f) {
      f = document.createElement('iframe');
      f.setAttribute('title', 'web view');
      f.style.position = 'absolute';
      f.style.border = '0';
      f.addEventListener('load', function () {
        let doc = null;
        try { doc = f.contentDocument; } catch (err) { doc = null; }
        if (!doc) return;  // a page of another site: its links are its own
        doc.addEventListener('click', function (ev) {
          const a = ev.target && ev.target.closest ? ev.target.closest('a[href]') : null;
          if (!a) return;
          ev.preventDefault();
          Module.ccall('kb_web_link', null, ['number', 'string'], [id, gameUrl(a.href)]);
        }, true);
      });
      frames.set(id, f);
      viewLayer.appendChild(f);
    }
    f.style.left = (x - area.x) / area.dpr + 'px';
    f.style.top = (y - area.y) / area.dpr + 'px';
    f.style.width = w / area.dpr + 'px';
    f.style.height = h / area.dpr + 'px';
    f.style.opacity = String(Math.min(1, alpha));
    f.style.background = background ? '#fff' : 'transparent';
    f.style.display = url ? 'block' : 'none';
    const src = url ? pageUrl(url) : 'about:blank';
    if (f.dataset.src !== src) {
      f.dataset.src = src;
      f.src = src;
    }
  }

  // ---- Sound: Web Audio, one gain per channel; started by the first touch, as browsers require.
  const audio = { ctx: null, paths: {}, buffers: {}, gains: [], sources: [], waiting: [], volumes: [], started: 0 };
  function audioContext() {
    if (audio.ctx) return audio.ctx;
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return null;
    audio.ctx = new AC();
    for (let ch = 1; ch <= 32; ch++) {
      const g = audio.ctx.createGain();
      g.gain.value = audio.volumes[ch] === undefined ? 1 : audio.volumes[ch];
      g.connect(audio.ctx.destination);
      audio.gains[ch] = g;
    }
    return audio.ctx;
  }
  function decode(id) {
    const ac = audioContext();
    if (!ac || audio.buffers[id] !== undefined) return;
    audio.buffers[id] = null;  // decoding
    let bytes;
    try { bytes = FS.readFile(audio.paths[id]); } catch (err) { return; }
    ac.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
      .then(function (buf) {
        audio.buffers[id] = buf;
        for (let ch = 1; ch <= 32; ch++) {
          const w = audio.waiting[ch];
          if (w && w.id === id) { audio.waiting[ch] = null; start(ch, id, w.loops); }
        }
      }, function () {
        console.warn('kormath: warning: cannot decode the sound ' + audio.paths[id]);
      });
  }
  function start(ch, id, loops) {
    const ac = audio.ctx, buf = audio.buffers[id];
    const src = ac.createBufferSource();
    src.buffer = buf;
    if (loops !== 0) src.loop = true;
    src.connect(audio.gains[ch]);
    src.start();
    if (loops > 0) src.stop(ac.currentTime + buf.duration * (loops + 1));
    src.onended = function () { if (audio.sources[ch] === src) audio.sources[ch] = null; };
    audio.sources[ch] = src;
    audio.started++;
  }
  kb.audioLoad = function (id, path) { audio.paths[id] = path; decode(id); };
  kb.audioStop = function (ch) {
    audio.waiting[ch] = null;
    const s = audio.sources[ch];
    audio.sources[ch] = null;
    if (s) { try { s.stop(); } catch (err) { /* already ended */ } }
  };
  kb.audioPlay = function (id, ch, loops) {
    kb.audioStop(ch);
    const ac = audioContext();
    if (!ac || kb.ended) return;
    // Before the first touch the browser keeps audio off: a short sound is dropped then, a looped
    // one starts as soon as audio is allowed.
    if (ac.state !== 'running' && loops === 0) return;
    if (audio.buffers[id]) start(ch, id, loops);
    else { audio.waiting[ch] = { id: id, loops: loops }; decode(id); }
  };
  kb.audioVolume = function (ch, v) {
    audio.volumes[ch] = v;
    if (audio.gains[ch]) audio.gains[ch].gain.value = v;
  };

  // ---- System.
  kb.openURL = function (url) { window.open(pageUrl(url), '_blank', 'noopener'); };
  let wakeLock = null, wantAwake = false;
  function lockWake() {
    if (!wantAwake || wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then(function (l) {
      wakeLock = l;
      l.addEventListener('release', function () { wakeLock = null; });
    }, function () { /* not allowed here */ });
  }
  document.addEventListener('visibilitychange', lockWake);
  // A page out of sight gets no frames, so the game stands still; its sounds stop with it.
  document.addEventListener('visibilitychange', function () {
    if (!audio.ctx || kb.ended) return;
    if (document.visibilityState === 'hidden') audio.ctx.suspend();
    else if (gestured) audio.ctx.resume();
  });
  kb.keepAwake = function (on) {
    wantAwake = on;
    if (on) lockWake();
    else if (wakeLock) { wakeLock.release(); wakeLock = null; }
  };
  kb.screenshot = function (path) {
    try {
      const b64 = canvas.toDataURL('image/png').split(',')[1];
      const bin = atob(b64);
      const bytes = new Uint8Array(bin.length);
      for (let k = 0; k < bin.length; k++) bytes[k] = bin.charCodeAt(k);
      FS.writeFile(path, bytes);
      return true;
    } catch (err) {
      console.error('kormath: cannot write the screenshot ' + path + ': ' + err);
      return false;
    }
  };
  let leaveByBack = false;
  kb.quit = function () {
    kb.ended = true;
    for (let ch = 1; ch <= 32; ch++) kb.audioStop(ch);
    if (audio.ctx) audio.ctx.suspend();
    for (const f of frames.values()) f.remove();
    frames.clear();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    // Leaving with the back button goes on to the page before the game.
    if (leaveByBack) history.back();
  };

  // ---- Save records: files in the in-memory file system, each mirrored to one key of
  // localStorage after every frame that may have written one. A write of the game is atomic in
  // the file system (a new file renamed over the old one), and setItem replaces one key whole.
  const mirrored = new Map();  // record name -> signature of what is in localStorage
  function signature(st) { return st.ino + ':' + st.size + ':' + (+st.mtime); }
  function utf8(bytes) {
    try { return new TextDecoder('utf-8', { fatal: true }).decode(bytes); } catch (err) { return null; }
  }
  function base64(bytes) {
    let s = '';
    for (let k = 0; k < bytes.length; k++) s += String.fromCharCode(bytes[k]);
    return btoa(s);
  }
  function loadSaves() {
    try { FS.mkdir(SAVE); } catch (err) { /* there already */ }
    let store;
    try { store = window.localStorage; } catch (err) { store = null; }
    if (!store) {
      console.warn('kormath: warning: this browser keeps no storage for the page; the game is not saved');
      return;
    }
    for (let k = 0; k < store.length; k++) {
      const key = store.key(k);
      let name = null, bytes = null;
      if (key.startsWith(STORE)) {
        name = key.substring(STORE.length);
        bytes = new TextEncoder().encode(store.getItem(key));
      } else if (key.startsWith(STORE_BIN)) {
        name = key.substring(STORE_BIN.length);
        try {
          const bin = atob(store.getItem(key));
          bytes = new Uint8Array(bin.length);
          for (let j = 0; j < bin.length; j++) bytes[j] = bin.charCodeAt(j);
        } catch (err) {
          bytes = new TextEncoder().encode(store.getItem(key));
        }
      }
      if (!name || name.includes('/') || name === '.' || name === '..') continue;
      FS.writeFile(SAVE + '/' + name, bytes);
      mirrored.set(name, signature(FS.stat(SAVE + '/' + name)));
    }
  }
  let storageWarned = false;
  kb.syncSaves = function () {
    let store;
    try { store = window.localStorage; } catch (err) { return; }
    if (!store) return;
    let names;
    try { names = FS.readdir(SAVE); } catch (err) { return; }
    const present = new Set();
    for (const name of names) {
      if (name === '.' || name === '..' || name.startsWith('.')) continue;  // temporaries
      const path = SAVE + '/' + name;
      let st;
      try { st = FS.stat(path); } catch (err) { continue; }
      if (!FS.isFile(st.mode)) continue;
      present.add(name);
      const sig = signature(st);
      if (mirrored.get(name) === sig) continue;
      const bytes = FS.readFile(path);
      const text = utf8(bytes);
      try {
        if (text !== null) {
          store.setItem(STORE + name, text);
          store.removeItem(STORE_BIN + name);
        } else {
          store.setItem(STORE_BIN + name, base64(bytes));
          store.removeItem(STORE + name);
        }
        mirrored.set(name, sig);
      } catch (err) {
        // Full storage: the record stays in memory and is tried again after the next frame.
        if (!storageWarned) console.error('kormath: cannot store the record ' + name + ': ' + err);
        storageWarned = true;
      }
    }
    for (const name of Array.from(mirrored.keys())) {
      if (present.has(name)) continue;
      store.removeItem(STORE + name);
      store.removeItem(STORE_BIN + name);
      mirrored.delete(name);
    }
  };

  // ---- Input: one touch at a time (mouse or finger), in canvas pixels.
  let active = null;
  function send(phase, e) {
    const r = canvas.getBoundingClientRect();
    const x = (e.clientX - r.left) * canvas.width / Math.max(1, r.width);
    const y = (e.clientY - r.top) * canvas.height / Math.max(1, r.height);
    Module._kb_pointer(phase, x, y);
  }
  let gestured = false;
  function firstGesture(e) {
    const ac = audioContext();
    if (ac && ac.state !== 'running' && !kb.ended) ac.resume();
    if (gestured) return;
    gestured = true;
    // A phone plays the game full screen and sideways, where the browser allows it.
    if (e && e.pointerType === 'touch' && !kb.scripted && document.documentElement.requestFullscreen &&
        !document.fullscreenElement) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () { /* not here */ });
    }
  }
  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    firstGesture(e);
    if (active !== null || !kb.ready || (e.pointerType === 'mouse' && e.button !== 0)) return;
    active = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
    send(0, e);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (e.pointerId === active) send(1, e);
  });
  canvas.addEventListener('pointerup', function (e) {
    if (e.pointerId !== active) return;
    active = null;
    send(2, e);
  });
  canvas.addEventListener('pointercancel', function (e) {
    if (e.pointerId !== active) return;
    active = null;
    send(3, e);
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  function key(down, name) {
    if (!kb.ready || kb.ended) return false;
    return Module.ccall('kb_key', 'number', ['number', 'string'], [down ? 1 : 0, name]) === 1;
  }
  window.addEventListener('keydown', function (e) {
    if (e.repeat) return;
    firstGesture(null);
    const name = e.key === 'Escape' ? 'back' : e.key.toLowerCase();
    if (key(true, name)) e.preventDefault();
  });
  window.addEventListener('keyup', function (e) {
    const name = e.key === 'Escape' ? 'back' : e.key.toLowerCase();
    if (key(false, name)) e.preventDefault();
  });
  // The phone's back button: one history entry of our own catches it.
  if (!kb.scripted) {
    history.pushState({ kormath: true }, '');
    window.addEventListener('popstate', function () {
      if (!kb.ready || kb.ended) return;
      leaveByBack = true;
      key(true, 'back');
      key(false, 'back');
      leaveByBack = false;
      if (!kb.ended) history.pushState({ kormath: true }, '');
      else history.back();
    });
  }

  // ---- The script driver of the headless mode, on the page: lines in, dumps out.
  kb.script = function (text) {
    if (!kb.ready) throw new Error('the game has not started yet');
    const ptr = Module.ccall('kb_script', 'number', ['string'], [text]);
    const out = JSON.parse(UTF8ToString(ptr));
    Module._free(ptr);
    return out;
  };
  kb.records = function () {
    const out = {};
    for (let k = 0; k < localStorage.length; k++) {
      const key = localStorage.key(k);
      if (key.startsWith(STORE)) out[key.substring(STORE.length)] = localStorage.getItem(key);
    }
    return out;
  };
  kb.framesDrawn = function () { return Module._kb_frames_drawn(); };
  kb.audioStatus = function () {
    return { state: audio.ctx ? audio.ctx.state : 'none',
             decoded: Object.values(audio.buffers).filter(Boolean).length,
             playing: audio.sources.filter(Boolean).length, started: audio.started };
  };

  // ---- Before the game starts: the content pack (with a progress bar), then the records.
  function fail(msg) {
    console.error('kormath: ' + msg);
    if (loading) {
      loading.classList.add('failed');
      loading.querySelector('.msg').textContent = msg;
    }
  }
  // The pack is one file (content.pack, the files one after another, listed in files.json), read
  // as a stream so that the bar moves as it arrives.
  async function loadPack() {
    const res = await fetch('files.json');
    if (!res.ok) throw new Error('files.json: HTTP ' + res.status);
    const list = await res.json();
    const pack = await fetch('content.pack');
    if (!pack.ok) throw new Error('content.pack: HTTP ' + pack.status);
    const data = new Uint8Array(list.size);
    let got = 0;
    if (pack.body && pack.body.getReader) {
      const reader = pack.body.getReader();
      for (;;) {
        const part = await reader.read();
        if (part.done) break;
        if (got + part.value.length > data.length) throw new Error('content.pack is larger than files.json says');
        data.set(part.value, got);
        got += part.value.length;
        if (bar) bar.style.width = (100 * got / Math.max(1, list.size)).toFixed(1) + '%';
      }
    } else {
      const all = new Uint8Array(await pack.arrayBuffer());
      data.set(all.subarray(0, data.length));
      got = all.length;
    }
    if (got !== list.size) throw new Error('content.pack is incomplete (' + got + ' of ' + list.size + ' bytes)');
    for (const f of list.files) {
      const full = CONTENT + '/' + f.path;
      FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
      FS.writeFile(full, data.subarray(f.offset, f.offset + f.size));
    }
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('kormath-content');
    loadPack().then(function () {
      loadSaves();
      removeRunDependency('kormath-content');
    }, function (err) {
      fail('the game could not load (' + err.message + '). Check the connection and reload the page.');
    });
  });
  Module.onRuntimeInitialized = function () { kb.ready = true; };
  Module.onAbort = function (what) { fail('the game stopped: ' + what); };
  kb.mark('script');
  return kb;
})();
