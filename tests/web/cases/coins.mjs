// coins.mjs - a coin payout survives a reload: free coins from the rewarded video are stored,
// the page is opened again on the same browser profile (same IndexedDB) and they are there.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { openGame, saveShot } from '../lib/session.mjs';
import { freshProfile } from '../lib/browser.mjs';
import { waitReady, tapTarget, waitFor, pref } from '../lib/game.mjs';
import { throughFirstRun } from './first_run.mjs';

export const cases = [
  {
    name: 'a coin payout is still there after a reload',
    async run(ctx) {
      const profile = freshProfile();
      try {
        let s = await openGame(ctx.url, { profile });
        let coins;
        try {
          await waitReady(s.page);
          await throughFirstRun(s.page);
          const start = Number((await pref(s.page, 'Coins')) ?? 0);
          await tapTarget(s.page, 'Canvas/MenuPanel/FreeCoinsBtn');
          coins = await waitFor(s.page, 'the payout',
            (min) => { const v = Number(window.offroad.pref('Coins') ?? 0); return v > min ? String(v) : null; },
            start, 30000);
          ctx.log(`coins: ${start} -> ${coins}`);
          await s.page.evaluate(() => window.offroad.saved());
        } finally {
          await s.close();
        }
        // The same profile, a new browser: only IndexedDB can carry the coins over.
        s = await openGame(ctx.url, { profile });
        try {
          await waitReady(s.page);
          assert.equal(await pref(s.page, 'Coins'), coins, 'the coins were lost on reload');
          await waitFor(s.page, 'the menu after reload', () => window.offroad.rect('Canvas/MenuPanel/PlayBtn'), null, 30000);
          assert.equal(await s.page.evaluate(() => window.offroad.rect('Canvas/ProfilePanel/CreateBtn')), null,
            'the profile panel came back: the profile was not kept');
          await saveShot(s.page, ctx.shots, 'coins-after-reload');
        } finally {
          await s.close();
        }
      } finally {
        fs.rmSync(profile, { recursive: true, force: true });
      }
    },
  },
];
