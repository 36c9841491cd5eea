// fault.mjs - the game stopping on a fault after it started: the page says so in words. A C++
// exception nothing catches reaches the page as a bare number (its object's address); here the
// store's copy hook, which the game calls from inside a frame, throws one.
import assert from 'node:assert/strict';
import { openGame, saveShot } from '../lib/session.mjs';
import { waitReady, tapTarget, waitFor } from '../lib/game.mjs';

export const cases = [
  {
    name: 'a fault after the start is explained, not shown as a number',
    async run(ctx) {
      const s = await openGame(ctx.url);
      try {
        await waitReady(s.page);
        await s.page.evaluate(() => { window.Module.offroadKeepFiles = () => { throw 5244880; }; });
        // Creating the profile writes the store, whose copy is asked for after the frame.
        await tapTarget(s.page, 'Canvas/ProfilePanel/CreateBtn');
        const text = await waitFor(s.page, 'the message box', () => {
          const el = document.getElementById('message');
          return el && !el.hidden ? el.innerText.trim() : null;
        }, null, 20000);
        ctx.log(`message: ${JSON.stringify(text)}`);
        assert.match(text, /stopped on a fault/i);
        assert.doesNotMatch(text, /5244880/, 'the message shows the bare number');
        assert.match(text, /reload/i);
        await saveShot(s.page, ctx.shots, 'fault');
      } finally {
        await s.close();
      }
    },
  },
];
