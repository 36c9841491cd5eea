// first_run.mjs - what a new player's first taps go through, shared by the cases that need the
// main menu: the profile panel, the privacy notice, the intro (skipped) to the menu panel.
import { tapTarget, waitFor } from '../lib/game.mjs';

export async function throughFirstRun(page) {
  await tapTarget(page, 'Canvas/ProfilePanel/CreateBtn');
  await tapTarget(page, 'Canvas/PrivacyPanel/AcceptBtn');
  // An advert break comes before the intro; the intro's skip button shortens it.
  await tapTarget(page, 'Canvas/SkipBtn', 20000).catch(() => {});
  await waitFor(page, 'the menu panel', () => window.offroad.rect('Canvas/MenuPanel/PlayBtn'), null, 40000);
}
