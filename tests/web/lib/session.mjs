// session.mjs - one browser on one profile, with the page of the game open in it, for a test.
// A profile made here is removed on close; one the test passes in (to reload on it) is the test's.
import fs from 'node:fs';
import path from 'node:path';
import { launch, phonePage, freshProfile } from './browser.mjs';

// Every session still open, so the runner can close what a failed or timed-out case left.
const live = new Set();
// The pages opened so far, whose console a failed case's report shows.
export const opened = [];

export async function closeAll({ except = null } = {}) {
  for (const s of [...live]) if (s !== except) await s.close();
}

export async function openGame(baseUrl, { profile = null, query = '', initScript = null, viewport = null } = {}) {
  const owned = profile === null;
  const dir = profile ?? freshProfile();
  const browser = await launch(dir);
  const url = `${baseUrl}index.html${query}`;
  const session = {
    browser,
    page: null,
    profile: dir,
    url,
    async close() {
      live.delete(session);
      await browser.close().catch(() => {});
      if (owned) fs.rmSync(dir, { recursive: true, force: true });
    },
  };
  live.add(session);
  try {
    session.page = await phonePage(browser);
    opened.push(session.page);
    if (viewport) await session.page.setViewport(viewport);
    if (initScript) await session.page.evaluateOnNewDocument(initScript);
    await session.page.goto(url, { waitUntil: 'domcontentloaded', timeout: 60000 });
  } catch (e) {
    await session.close();
    throw e;
  }
  return session;
}

export async function saveShot(page, dir, name) {
  fs.mkdirSync(dir, { recursive: true });
  const file = path.join(dir, `${name}.png`);
  const png = await page.screenshot({ type: 'png' });
  fs.writeFileSync(file, png);
  return { png, file };
}
