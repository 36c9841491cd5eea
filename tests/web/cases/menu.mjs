// menu.mjs - the page loads on a fresh profile and draws the first menu: the screenshot is not
// blank, and the profile panel's create button is drawn where the game says it is; the page's
// ready promise settles with that first frame.
import assert from 'node:assert/strict';
import { openGame, saveShot } from '../lib/session.mjs';
import { waitReady, waitFor, rect, pixelStats, scene } from '../lib/game.mjs';

export const cases = [
  {
    name: 'the page loads and the menu draws',
    async run(ctx) {
      const s = await openGame(ctx.url);
      try {
        await waitReady(s.page);
        assert.equal(await scene(s.page), 'MainMenu');
        const hidden = await s.page.evaluate(() => {
          const el = document.getElementById('loading');
          return !el || el.hidden || getComputedStyle(el).display === 'none';
        });
        assert.ok(hidden, 'the loading box is still shown after offroad.ready');
        const btn = await rect(s.page, 'Canvas/ProfilePanel/CreateBtn');
        assert.ok(btn && btn.w > 10 && btn.h > 10, `the create button has no box: ${JSON.stringify(btn)}`);
        // The drawing buffer is capped at 2 device pixels a CSS pixel (the phone has 3); the
        // pixel checks below read the screenshot at the device's pixels, so the UI stays sharp.
        const backing = await s.page.evaluate(() => {
          const c = document.getElementById('canvas');
          return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
        });
        ctx.log(`drawing buffer ${backing.w}x${backing.h} for ${backing.cssW}x${backing.cssH} CSS pixels`);
        const ratio = Math.min(2, s.page.viewport().deviceScaleFactor);
        assert.ok(Math.abs(backing.w - backing.cssW * ratio) <= 1 && Math.abs(backing.h - backing.cssH * ratio) <= 1,
          `the drawing buffer ${backing.w}x${backing.h} is not ${ratio} device pixels a CSS pixel`);
        const { png } = await saveShot(s.page, ctx.shots, 'menu');
        const k = s.page.viewport().deviceScaleFactor;
        const box = (r) => ({ x: r.x * k, y: r.y * k, w: r.w * k, h: r.h * k });
        const stats = await pixelStats(s.browser, png, { button: box(btn) });
        ctx.log(`menu: ${stats.width}x${stats.height}, whole std ${stats.whole.std.toFixed(1)}, ` +
          `${stats.whole.colours} colours; button std ${stats.button.std.toFixed(1)}`);
        assert.ok(stats.whole.std > 8 && stats.whole.colours > 32, 'the screenshot is blank');
        // A button is its fill and its label: several colours, not the flat panel behind it.
        assert.ok(stats.button.colours >= 6 && stats.button.std > 4, 'nothing is drawn where the create button is');
        assert.deepEqual(s.page.log.filter((l) => l.startsWith('pageerror')), []);
      } finally {
        await s.close();
      }
    },
  },
  {
    // The page's open is timed by this promise: it must not wait for a frame the player gains
    // nothing from, nor make the WebGL context while the files download. The hook is watched from before the page's script, as the promise may
    // settle before a test's first look.
    name: 'offroad.ready comes with the first frame presented, before the game draws another',
    async run(ctx) {
      const watch = () => {
        let hook;
        Object.defineProperty(window, 'offroad', {
          configurable: true,
          get: () => hook,
          set: (v) => {
            hook = v;
            v.ready.then(() => {
              const at = (n) => performance.getEntriesByName(`offroad:${n}`)[0]?.startTime ?? null;
              const data = performance.getEntriesByType('resource').find((e) => /offroad\.data$/.test(e.name));
              window.readyWatch = {
                frame: v.frame(), firstFrame: at('first-frame'), ready: at('ready'), scene: v.scene(),
                context: at('context'), runtime: at('runtime'), dataArrived: data ? data.responseEnd : null,
              };
            }, () => {});
          },
        });
      };
      const s = await openGame(ctx.url, { initScript: watch });
      try {
        await waitReady(s.page);
        const w = await waitFor(s.page, 'the watch on offroad.ready', () => window.readyWatch, null, 10000);
        ctx.log(`ready at frame ${w.frame}: first frame drawn ${w.firstFrame?.toFixed(0)} ms, ready ${w.ready?.toFixed(0)} ms`);
        assert.equal(w.scene, 'MainMenu');
        assert.equal(w.frame, 1, 'offroad.ready came after the game drew more than its first frame');
        assert.ok(w.firstFrame !== null && w.ready !== null && w.firstFrame <= w.ready,
          `the marks are out of order: ${JSON.stringify(w)}`);
        // The WebGL context holds the page's thread for a while: made before the files are in,
        // it holds them up too.
        assert.ok(w.context !== null && w.dataArrived !== null && w.context >= w.dataArrived && w.context <= w.runtime,
          `the WebGL context was not made between the files' arrival and the game's start: ${JSON.stringify(w)}`);
      } finally {
        await s.close();
      }
    },
  },
];
