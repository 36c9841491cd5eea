// journey.mjs - a fresh player taps from the profile through the garage and the mode to a
// level, then drives it with two fingers at once: gas and a steering button held together.
import assert from 'node:assert/strict';
import { openGame, saveShot } from '../lib/session.mjs';
import { touch, sleep } from '../lib/browser.mjs';
import { waitReady, tapTarget, centreOf, waitFor, scene } from '../lib/game.mjs';
import { throughFirstRun } from './first_run.mjs';

async function toLevel(ctx) {
  const s = await openGame(ctx.url);
  try {
    await walkToLevel(ctx, s.page);
  } catch (e) {
    await s.close();
    throw e;
  }
  return s;
}

async function walkToLevel(ctx, page) {
  await waitReady(page);
  await throughFirstRun(page);
  await tapTarget(page, 'Canvas/MenuPanel/PlayBtn');
  await tapTarget(page, 'Canvas/VehicleSelectionPanel/SelectBtn', 20000);
  await tapTarget(page, 'Canvas/ModePanel/OffRoadBtn', 20000);
  await waitFor(page, 'the overview', () => window.offroad.scene() === 'OverView', null, 20000);
  // The overview's intro is skipped through a rewarded video; without one (offline) it plays
  // out, and the weather comes after it either way.
  await tapTarget(page, 'Canvas/SkipBtn', 15000).catch(() => {});
  await tapTarget(page, 'Canvas/WeatherPanel/DayBtn', 150000);
  await tapTarget(page, 'Canvas/LevelSelectionPanel/Level0', 15000);
  await waitFor(page, 'the level', () => window.offroad.scene() === 'GamePlay', null, 40000);
  await saveShot(page, ctx.shots, 'level-loaded');
}

export const cases = [
  {
    name: 'taps go from the profile through garage and mode to a level',
    async run(ctx) {
      const s = await toLevel(ctx);
      assert.equal(await scene(s.page), 'GamePlay');
      assert.equal(await s.page.evaluate(() => window.offroad.pref('SelectedLevel')), '0');
      ctx.state.level = s;
    },
  },
  {
    name: 'the vehicle drives under a two-finger touch',
    async run(ctx) {
      const s = ctx.state.level ?? (await toLevel(ctx));
      ctx.state.level = null;
      const { page } = s;
      try {
        await tapTarget(page, 'Canvas/SkipBtn', 20000).catch(() => {});
        // Without a rewarded video to skip it, the level's intro plays out first.
        await tapTarget(page, 'Canvas/EngineStartBtn', 90000);
        const gas = await centreOf(page, 'Canvas/Controls/GasAndBrake/GasBtn', 20000);
        const right = await centreOf(page, 'Canvas/Controls/Steering/RightBtn', 5000);
        const before = await page.evaluate(() => window.offroad.vehicle());
        assert.ok(before, 'offroad.vehicle() gives nothing in the level');
        // Both fingers go down in one event and stay down: gas and steering at once.
        await touch(page, 'touchStart', [{ x: gas.x, y: gas.y, id: 1 }, { x: right.x, y: right.y, id: 2 }]);
        const path = [before];
        for (let i = 0; i < 8; ++i) {
          await sleep(500);
          await touch(page, 'touchMove', [{ x: gas.x, y: gas.y + 1, id: 1 }, { x: right.x, y: right.y + 1, id: 2 }]);
          path.push(await page.evaluate(() => window.offroad.vehicle()));
        }
        await saveShot(page, ctx.shots, 'driving');
        await touch(page, 'touchEnd', []);
        const after = path[path.length - 1];
        const moved = Math.hypot(after.x - before.x, after.z - before.z);
        ctx.log(`drive: moved ${moved.toFixed(2)} m, top speed ${Math.max(...path.map((p) => p.speed)).toFixed(2)} m/s`);
        assert.ok(moved > 1, `the vehicle moved only ${moved.toFixed(2)} m under gas`);
        // Steering while driving bends the path: the heading changes between the halves.
        const mid = path[4];
        const h1 = Math.atan2(mid.x - before.x, mid.z - before.z);
        const h2 = Math.atan2(after.x - mid.x, after.z - mid.z);
        const turn = Math.abs(Math.atan2(Math.sin(h2 - h1), Math.cos(h2 - h1)));
        ctx.log(`drive: heading turned ${(turn * 180 / Math.PI).toFixed(1)} degrees`);
        assert.ok(turn > 0.05, 'the path does not bend: the second finger did not steer');
        // The 3D view is drawn at most at the page's own (CSS) pixels, the UI over the whole
        // buffer; the canvas itself has no depth buffer (the view has its own).
        const drawn = await page.evaluate(() => {
          const c = document.getElementById('canvas');
          return { figures: window.offroad.figures(), ratio: c.width / c.clientWidth,
                   depth: c.getContext('webgl2').getContextAttributes().depth };
        });
        ctx.log(`drawn: 3D scale ${drawn.figures && drawn.figures.sceneScale.toFixed(2)} of a buffer at ` +
          `${drawn.ratio.toFixed(2)} pixels a CSS pixel, ${drawn.figures && drawn.figures.drawCalls} draw calls`);
        assert.ok(drawn.figures && drawn.figures.drawCalls > 0, `offroad.figures() gives ${JSON.stringify(drawn.figures)}`);
        assert.ok(drawn.figures.sceneScale >= 0.25 - 1e-3 && drawn.figures.sceneScale <= 1 / drawn.ratio + 1e-3,
          `the 3D view's scale ${drawn.figures.sceneScale} is outside 0.25..${(1 / drawn.ratio).toFixed(2)}`);
        assert.equal(drawn.depth, false, 'the canvas was made with a depth buffer');
      } finally {
        await s.close();
      }
    },
  },
];
