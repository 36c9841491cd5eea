// no_webgl.mjs - a browser without WebGL 2 gets a clear message, not a blank page.
import assert from 'node:assert/strict';
import { openGame, saveShot } from '../lib/session.mjs';
import { waitFor } from '../lib/game.mjs';

// Runs before any of the page's scripts: every canvas answers null for webgl2.
function withoutWebgl2() {
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    if (String(kind).toLowerCase() === 'webgl2') return null;
    return get.call(this, kind, ...rest);
  };
}

export const cases = [
  {
    name: 'without WebGL 2 the page says so',
    async run(ctx) {
      const s = await openGame(ctx.url, { initScript: withoutWebgl2 });
      try {
        const text = await waitFor(s.page, 'the message box', () => {
          const el = document.getElementById('message');
          if (!el || el.hidden || getComputedStyle(el).display === 'none') return null;
          const r = el.getBoundingClientRect();
          return r.width > 0 && r.height > 0 ? el.innerText.trim() : null;
        }, null, 30000);
        ctx.log(`message: ${JSON.stringify(text)}`);
        assert.match(text, /WebGL ?2/i);
        const loading = await s.page.evaluate(() => {
          const el = document.getElementById('loading');
          return !!el && !el.hidden && getComputedStyle(el).display !== 'none';
        });
        assert.equal(loading, false, 'the loading box is still shown beside the message');
        const ready = await s.page.evaluate(() =>
          window.offroad ? window.offroad.ready.then(() => 'resolved', () => 'rejected') : 'no hook');
        assert.equal(ready, 'rejected', 'offroad.ready must reject when the game cannot start');
        await saveShot(s.page, ctx.shots, 'no-webgl2');
        // The rejected ready promise may surface as an uncaught rejection carrying the message;
        // any other page error is a fault.
        const errors = s.page.log.filter((l) => l.startsWith('pageerror') && !l.includes(text));
        assert.deepEqual(errors, []);
      } finally {
        await s.close();
      }
    },
  },
];
