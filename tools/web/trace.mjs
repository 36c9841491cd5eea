// trace.mjs - where the page's time goes: opens the web build in the tests' phone browser with
// Chrome's tracing on and prints, per thread of the page's renderer and the GPU process, the
// slices that took longest, for the start-up (to the ready mark) or for a stretch of driving.
//
//   node tools/web/trace.mjs [--build DIR] [--drive SECONDS] [--scale N] [--out trace.json]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../tests/web/lib/server.mjs';
import { openGame } from '../../tests/web/lib/session.mjs';
import { waitReady, waitFor } from '../../tests/web/lib/game.mjs';
import { sleep, PHONE } from '../../tests/web/lib/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const opts = { build: path.resolve(here, '../../build-web'), drive: 0, scale: 3, out: null, top: 25, timeline: 0 };
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  const v = () => process.argv[++i];
  if (a === '--build') opts.build = path.resolve(v());
  else if (a === '--drive') opts.drive = Number(v());
  else if (a === '--scale') opts.scale = Number(v());
  else if (a === '--out') opts.out = path.resolve(v());
  else if (a === '--top') opts.top = Number(v());
  else if (a === '--timeline') opts.timeline = Number(v());
  else throw new Error(`unknown option ${a}`);
}

const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'blink', 'gpu', 'toplevel',
  'disabled-by-default-gpu.service', 'disabled-by-default-gpu.device', 'viz', 'cc', 'loading', 'navigation', 'blink.user_timing'];

// Slices of complete ('X') and begin/end events, per thread, with their depth on that thread.
function slices(events) {
  const names = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
  const out = [];
  const open = new Map();
  for (const e of events) {
    const key = `${e.pid}:${e.tid}`;
    if (e.ph === 'X') out.push({ key, name: e.name, ts: e.ts, dur: e.dur || 0, args: e.args });
    else if (e.ph === 'B') (open.get(key) || open.set(key, []).get(key)).push(e);
    else if (e.ph === 'E') {
      const b = (open.get(key) || []).pop();
      if (b) out.push({ key, name: b.name, ts: b.ts, dur: e.ts - b.ts, args: b.args });
    }
  }
  return { names, out };
}

function report(events, from, to, label) {
  const { names, out } = slices(events);
  const within = out.filter((s) => s.ts >= from && s.ts + s.dur <= to + 1);
  const byThread = new Map();
  for (const s of within) {
    const t = names.get(s.key) || s.key;
    if (!/CrRendererMain|CrGpuMain|VizCompositor|Compositor|DedicatedWorker|ThreadPool/.test(t)) continue;
    (byThread.get(t) || byThread.set(t, []).get(t)).push(s);
  }
  console.log(`== ${label}: ${((to - from) / 1000).toFixed(0)} ms`);
  if (opts.timeline) {
    for (const s of within.filter((x) => x.dur >= opts.timeline * 1000 && /CrRendererMain|CrGpuMain/.test(names.get(x.key) || '')).sort((a, b) => a.ts - b.ts)) {
      const detail = s.args && s.args.data ? JSON.stringify(s.args.data).slice(0, 80) : '';
      console.log(`   ${((s.ts - from) / 1000).toFixed(0).padStart(6)} +${(s.dur / 1000).toFixed(1).padStart(6)} ${(names.get(s.key) || '').padEnd(15)} ${s.name} ${detail}`);
    }
  }
  for (const [t, list] of byThread) {
    // Totals by name (a name nested in itself counts once: its outermost slices).
    const totals = new Map();
    for (const s of list) {
      const r = totals.get(s.name) || { n: 0, ms: 0, max: 0 };
      r.n += 1; r.ms += s.dur / 1000; r.max = Math.max(r.max, s.dur / 1000);
      totals.set(s.name, r);
    }
    const rows = [...totals].sort((a, b) => b[1].ms - a[1].ms).slice(0, opts.top);
    if (!rows.length || rows[0][1].ms < 1) continue;
    console.log(`-- ${t}`);
    for (const [n, r] of rows) console.log(`   ${r.ms.toFixed(1).padStart(8)} ms  ${String(r.n).padStart(5)}x  max ${r.max.toFixed(1).padStart(6)}  ${n}`);
  }
}

const server = await startServer(opts.build);
const viewport = { ...PHONE, deviceScaleFactor: opts.scale };
const query = opts.drive > 0 ? '?autopilot=1&level=1' : '';
// Tracing starts before the navigation: a blank page first, then the game's.
const s = await openGame(server.url.replace(/\/$/, '/') + 'manifest.webmanifest#', { viewport });
try {
  const page = s.page;
  if (opts.drive > 0) {
    await page.goto(`${server.url}index.html${query}`);
    await waitReady(page, 90000);
    await waitFor(page, 'level 1', () => window.offroad.scene() === 'GamePlay', null, 90000);
    await waitFor(page, 'the autopilot to drive', () => { const v = window.offroad.vehicle(); return v && v.speed > 0.5; }, null, 150000);
    await sleep(1000);
  }
  await page.tracing.start({ categories: CATEGORIES });
  if (opts.drive > 0) await sleep(opts.drive * 1000);
  else {
    await page.goto(`${server.url}index.html`);
    await waitReady(page, 90000);
    await sleep(1500);
  }
  const buf = await page.tracing.stop();
  const trace = JSON.parse(Buffer.from(buf).toString('utf8'));
  const events = trace.traceEvents || trace;
  if (opts.out) fs.writeFileSync(opts.out, JSON.stringify(trace));
  const marks = events.filter((e) => e.cat && e.cat.includes('blink.user_timing') && String(e.name).startsWith('offroad:'));
  const navStart = events.find((e) => e.name === 'navigationStart' || e.name === 'NavigationTiming');
  // A long trace has more events than a call takes arguments.
  let first = Infinity;
  let to = 0;
  for (const e of events) {
    if (!(e.ts > 0)) continue;
    first = Math.min(first, e.ts);
    to = Math.max(to, e.ts + (e.dur || 0));
  }
  const from = opts.drive > 0 || !navStart ? first : navStart.ts;
  for (const m of marks) console.log(`mark ${m.name} at ${((m.ts - from) / 1000).toFixed(0)} ms`);
  const ready = marks.find((m) => m.name === 'offroad:ready');
  report(events, from, ready && opts.drive <= 0 ? ready.ts : to, opts.drive > 0 ? `driving ${opts.drive} s` : 'open to ready');
} finally {
  await s.close();
  await server.close();
}
setTimeout(() => process.exit(0), 3000).unref();
