// run.mjs - the browser tests: serves the web build (default build-web/) on 127.0.0.1 and runs
// each case in Debian's chromium as a phone. Screenshots go to <build>/test-shots/.
//
//   node tests/web/run.mjs [--build DIR] [--shots DIR] [--only REGEX] [--timeout S]
//                                                         the tests; ends "N passed, N failed"
//   node tests/web/run.mjs --bench [--build DIR]          the page's figures (bench.mjs)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './lib/server.mjs';
import { closeAll, opened } from './lib/session.mjs';
import { failures } from './lib/game.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

function parseArgs(argv) {
  const opts = { build: path.join(root, 'build-web'), shots: null, only: null, bench: false, timeout: 300 };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--build') opts.build = path.resolve(value());
    else if (a === '--only') {
      try {
        opts.only = new RegExp(value(), 'i');
      } catch (e) {
        throw new Error(`--only: ${e.message}`);
      }
    }
    else if (a === '--shots') opts.shots = path.resolve(value());
    else if (a === '--bench') opts.bench = true;
    else if (a === '--timeout') opts.timeout = Number(value());
    else throw new Error(`unknown option '${a}' (known: --build DIR, --shots DIR, --only REGEX, --bench, --timeout S)`);
  }
  if (!Number.isFinite(opts.timeout) || opts.timeout <= 0) throw new Error('--timeout needs a number of seconds');
  return opts;
}

async function loadCases() {
  const files = ['menu.mjs', 'journey.mjs', 'coins.mjs', 'no_webgl.mjs', 'storage.mjs', 'fault.mjs'];
  const all = [];
  for (const f of files) all.push(...(await import(`./cases/${f}`)).cases);
  return all;
}

function withTimeout(promise, seconds, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what} took over ${seconds} s`)), seconds * 1000);
    }),
  ]).finally(() => clearTimeout(timer));
}

async function main() {
  let opts;
  try {
    opts = parseArgs(process.argv.slice(2));
  } catch (e) {
    console.error(`run.mjs: ${e.message}`);
    return 2;
  }
  if (!fs.existsSync(path.join(opts.build, 'index.html'))) {
    console.error(`run.mjs: ${opts.build} has no index.html: build the page first (make web)`);
    return 2;
  }
  const server = await startServer(opts.build);
  try {
    if (opts.bench) {
      const { bench } = await import('./bench.mjs');
      await bench({ url: server.url, build: opts.build, served: server.served });
      return 0;
    }
    const shots = opts.shots ?? path.join(opts.build, 'test-shots');
    const cases = (await loadCases()).filter((c) => !opts.only || opts.only.test(c.name));
    failures.shots = shots;
    const state = {};
    let passed = 0;
    let failed = 0;
    for (const c of cases) {
      const t0 = Date.now();
      const firstPage = opened.length;
      const lines = [];
      const ctx = { url: server.url, shots, state, log: (m) => lines.push(m) };
      try {
        await withTimeout(c.run(ctx), opts.timeout, c.name);
        ++passed;
        console.log(`ok - ${c.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        console.log(`FAILED - ${c.name} (${((Date.now() - t0) / 1000).toFixed(1)} s): ${e.message}`);
        // What the case's pages said last, for whoever reads the failure.
        for (const page of opened.slice(firstPage)) {
          for (const l of page.log.slice(-12)) lines.push(`page: ${l.slice(0, 300)}`);
        }
      }
      for (const l of lines) console.log(`    ${l}`);
      // A failed or timed-out case may leave its browser open; only the level passed on stays.
      await closeAll({ except: state.level ?? null });
    }
    await closeAll();
    console.log(`screenshots: ${shots}`);
    console.log(`${passed} passed, ${failed} failed`);
    return failed === 0 && passed > 0 ? 0 : 1;
  } finally {
    await server.close();
  }
}

process.exitCode = await main();
// A browser that will not close must not hold the run open once the result is printed.
setTimeout(() => process.exit(process.exitCode), 5000).unref();
