// session.mjs - one browser on one profile, with the page of the game open in it, for a test.
// Closing it removes the profile unless the test keeps it (to open it again after a reload).
import fs from 'node:fs';
import path from 'node:path';
import { launch, phonePage, freshProfile } from './browser.mjs';

export async function openGame(baseUrl, { profile = null, query = '', initScript = null } = {}) {
  const owned = profile === null;
  const dir = profile ?? freshProfile();
  const browser = await launch(dir);
  const page = await phonePage(browser);
  if (initScript) await page.evaluateOnNewDocument(initScript);
  const url = `${baseUrl}index.html${query}`;
  const started = Date.now();
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 60000 });
  return {
    browser,
    page,
    profile: dir,
    url,
    started,
    async close({ keepProfile = false } = {}) {
      await browser.close().catch(() => {});
      if (owned && !keepProfile) fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

export async function saveShot(page, dir, name) {
  fs.mkdirSync(dir, { recursive: true });
  const file = path.join(dir, `${name}.png`);
  const png = await page.screenshot({ type: 'png' });
  fs.writeFileSync(file, png);
  return { png, file };
}
