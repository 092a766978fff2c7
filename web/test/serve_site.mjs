// A static file server for the built page on a loopback port, and the chromium found on PATH:
// what the browser test and the browser benchmark both need.
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFileSync, existsSync, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.css': 'text/css' };

// Serves the folder's files on 127.0.0.1; resolves to the server and the page's address.
export async function serveSite(folder) {
  const site = resolve(folder);
  const server = createServer((req, res) => {
    const wanted = new URL(req.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
    const path = join(site, decodeURIComponent(wanted));
    if (!path.startsWith(site + sep) || !existsSync(path) || !statSync(path).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
    res.end(readFileSync(path));
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// The chromium on PATH (users' browsers may stand elsewhere than Debian's).
export function findChromium() {
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
    .toString().trim();
}
