// storage.mjs - the player's storage going wrong: a browser that refuses IndexedDB, and a copy
// of the store in IndexedDB that no longer reads as one. Either way the page opens, a note says
// what became of the progress, and the game plays on (a new profile can be made and saved).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { openGame, saveShot } from '../lib/session.mjs';
import { freshProfile } from '../lib/browser.mjs';
import { waitReady, tapTarget, waitFor } from '../lib/game.mjs';

// Run before the page's scripts: IndexedDB is there but answers nothing, or is not offered.
function idbThrows() {
  Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('storage refused', 'SecurityError'); } });
}
function idbOpenFails() {
  IDBFactory.prototype.open = function () {
    const request = { error: new DOMException('storage refused', 'InvalidStateError') };
    setTimeout(() => { if (request.onerror) request.onerror.call(request, { target: request, preventDefault() {} }); }, 0);
    return request;
  };
}

const noteText = (page) => waitFor(page, 'the storage note', () => {
  const n = document.getElementById('note');
  return n && !n.hidden ? n.textContent : null;
}, null, 20000);

// A new profile can be made and its writes settle, whatever the storage did.
async function playsOn(page) {
  await tapTarget(page, 'Canvas/ProfilePanel/CreateBtn');
  await waitFor(page, 'the profile to be stored', () => window.offroad.rect('Canvas/PrivacyPanel/AcceptBtn'), null, 20000);
  await page.evaluate(() => window.offroad.saved());
  assert.deepEqual(page.log.filter((l) => l.startsWith('pageerror')), []);
}

// Overwrites every IndexedDB copy of the store's files with bytes that are no database.
async function damageStore(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl/offroad');
    open.onerror = () => reject(new Error(`cannot open the store's IndexedDB: ${open.error}`));
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      const damaged = [];
      files.openCursor().onsuccess = (e) => {
        const cursor = e.target.result;
        if (!cursor) return;
        if (/\/prefs\.db/.test(String(cursor.key)) && cursor.value.contents) {
          const junk = new Uint8Array(Math.max(4096, cursor.value.contents.length));
          for (let i = 0; i < junk.length; ++i) junk[i] = (i * 131 + 7) & 0xff;
          cursor.update({ ...cursor.value, contents: junk });
          damaged.push(String(cursor.key));
        }
        cursor.continue();
      };
      tx.oncomplete = () => { db.close(); resolve(damaged); };
      tx.onerror = () => reject(new Error(`cannot damage the store: ${tx.error}`));
    };
  }));
}

export const cases = [
  {
    name: 'a browser that refuses storage still opens the game, with a note',
    async run(ctx) {
      for (const [how, initScript] of [['indexedDB throws', idbThrows], ['its open fails', idbOpenFails]]) {
        const s = await openGame(ctx.url, { initScript });
        try {
          await waitReady(s.page);
          const note = await noteText(s.page);
          ctx.log(`${how}: ${JSON.stringify(note)}`);
          assert.match(note, /refused storage|kept only until the page closes/i, how);
          await playsOn(s.page);
        } finally {
          await s.close();
        }
      }
    },
  },
  {
    name: 'a damaged store in IndexedDB gives a note and a fresh start',
    async run(ctx) {
      const profile = freshProfile();
      try {
        let s = await openGame(ctx.url, { profile });
        try {
          await waitReady(s.page);
          await playsOn(s.page);
          // A page of the same origin without the game, so nothing reads the store meanwhile.
          await s.page.goto(`${ctx.url}manifest.webmanifest`);
          const damaged = await damageStore(s.page);
          ctx.log(`damaged: ${damaged.join(', ')}`);
          assert.ok(damaged.length > 0, 'no copy of the store was found in IndexedDB');
        } finally {
          await s.close();
        }
        s = await openGame(ctx.url, { profile });
        try {
          await waitReady(s.page);
          const note = await noteText(s.page);
          ctx.log(`note: ${JSON.stringify(note)}`);
          assert.match(note, /could not be read/i);
          await saveShot(s.page, ctx.shots, 'damaged-store');
          // The damaged copy held the profile; the fresh store asks for one again.
          await playsOn(s.page);
        } finally {
          await s.close();
        }
      } finally {
        fs.rmSync(profile, { recursive: true, force: true });
      }
    },
  },
];
