// server.test.mjs - the test server keeps to its folder and labels what it serves.
// Run: node --test tests/web/lib/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import http from 'node:http';
import { startServer, resolveInside } from './server.mjs';

// A served folder with a page, a wasm file and a symbolic link to a secret outside it.
function fixture() {
  const base = fs.mkdtempSync(path.join(os.tmpdir(), 'offroad-serve-'));
  const root = path.join(base, 'site');
  fs.mkdirSync(path.join(root, 'icons'), { recursive: true });
  fs.writeFileSync(path.join(root, 'index.html'), '<p>page</p>');
  fs.writeFileSync(path.join(root, 'game.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  fs.writeFileSync(path.join(root, 'icons', 'a b.png'), 'png');
  fs.writeFileSync(path.join(base, 'secret.txt'), 'secret');
  fs.symlinkSync(path.join(base, 'secret.txt'), path.join(root, 'link.txt'));
  return { base, root };
}

// A raw request, so paths reach the server exactly as written (no client normalisation).
function get(url, rawPath, method = 'GET') {
  const { port } = new URL(url);
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: rawPath, method }, (res) => {
      let body = '';
      res.on('data', (c) => (body += c));
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('serves files with their MIME types and a folder by its index', async () => {
  const { base, root } = fixture();
  const server = await startServer(root);
  try {
    const cases = [
      ['/', 200, 'text/html; charset=utf-8', '<p>page</p>'],
      ['/index.html?v=2', 200, 'text/html; charset=utf-8', '<p>page</p>'],
      ['/game.wasm', 200, 'application/wasm', null],
      ['/icons/a%20b.png', 200, 'image/png', 'png'],
      ['/missing.js', 404, null, null],
    ];
    for (const [p, status, type, body] of cases) {
      const r = await get(server.url, p);
      assert.equal(r.status, status, p);
      if (type) assert.equal(r.type, type, p);
      if (body !== null) assert.equal(r.body, body, p);
    }
    const head = await get(server.url, '/game.wasm', 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(head.body, '');
    assert.equal((await get(server.url, '/', 'POST')).status, 405);
    assert.deepEqual(server.served.map((s) => s.path).sort(), ['game.wasm', 'icons/a b.png', 'index.html', 'index.html']);
  } finally {
    await server.close();
    fs.rmSync(base, { recursive: true, force: true });
  }
});

test('never serves anything outside its folder', async () => {
  const { base, root } = fixture();
  const server = await startServer(root);
  try {
    const escapes = [
      '/../secret.txt',
      '/icons/../../secret.txt',
      '/%2e%2e/secret.txt',
      '/%2E%2E%2Fsecret.txt',
      '/icons%2f..%2f..%2fsecret.txt',
      '/..%5csecret.txt',
      '/link.txt',
      '/index.html%00.png',
      '/%E0%A4%A',
    ];
    for (const p of escapes) {
      const r = await get(server.url, p);
      assert.ok(r.status === 403 || r.status === 404, `${p} answered ${r.status}`);
      assert.ok(!r.body.includes('secret'), `${p} leaked the file`);
    }
  } finally {
    await server.close();
    fs.rmSync(base, { recursive: true, force: true });
  }
});

test('resolveInside keeps every path under the root', () => {
  const root = '/srv/site';
  assert.equal(resolveInside(root, '/a/b.js'), '/srv/site/a/b.js');
  assert.equal(resolveInside(root, '/./a//b.js'), '/srv/site/a/b.js');
  assert.equal(resolveInside(root, '/'), '/srv/site');
  for (const bad of ['/../x', '/a/../../x', '/%2e%2e/x', '/a%2Fb', '/a\\..\\x', '/%zz']) {
    assert.equal(resolveInside(root, bad), null, bad);
  }
});
