// server.mjs - the static server the browser tests load the page from: serves one folder on
// 127.0.0.1 with the MIME types the page needs (.wasm as application/wasm, so the browser can
// compile it while it streams). A request never leaves the folder: "..", encoded slashes and
// symbolic links pointing outside are refused. It records what it served, so the benchmark
// can weigh what a page load transfers.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

export const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

// The file a URL path names inside root, or null when it would fall outside it (or is malformed).
export function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  // An encoded separator or NUL has no place in a served path.
  if (decoded.includes('\0') || decoded.includes('\\') || /%2f|%5c/i.test(urlPath)) return null;
  const parts = decoded.split('/').filter((p) => p !== '' && p !== '.');
  if (parts.some((p) => p === '..')) return null;
  const file = path.join(root, ...parts);
  const rel = path.relative(root, file);
  if (rel.startsWith('..') || path.isAbsolute(rel)) return null;
  return file;
}

async function realInside(root, file) {
  const [realRoot, realFile] = await Promise.all([fs.promises.realpath(root), fs.promises.realpath(file)]);
  const rel = path.relative(realRoot, realFile);
  return rel === '' || (!rel.startsWith('..') && !path.isAbsolute(rel)) ? realFile : null;
}

export async function startServer(root, { port = 0 } = {}) {
  const served = [];
  const server = http.createServer(async (req, res) => {
    const send = (status, text) => {
      res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(req.method === 'HEAD' ? undefined : text + '\n');
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(405, 'method not allowed');
    const urlPath = (req.url || '/').split('?')[0].split('#')[0];
    let file = resolveInside(root, urlPath);
    if (!file) return send(403, 'forbidden');
    try {
      let stat = await fs.promises.stat(file);
      if (stat.isDirectory()) {
        file = path.join(file, 'index.html');
        stat = await fs.promises.stat(file);
      }
      const real = await realInside(root, file);
      if (!real || !stat.isFile()) return send(403, 'forbidden');
      const type = MIME[path.extname(real).toLowerCase()] || 'application/octet-stream';
      res.writeHead(200, { 'Content-Type': type, 'Content-Length': stat.size, 'Cache-Control': 'no-cache' });
      if (req.method === 'HEAD') return res.end();
      served.push({ path: path.relative(root, real), bytes: stat.size });
      fs.createReadStream(real).on('error', () => res.destroy()).pipe(res);
    } catch {
      send(404, 'not found');
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const { port: bound } = server.address();
  return {
    url: `http://127.0.0.1:${bound}/`,
    served,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
