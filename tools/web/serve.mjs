// A static server for the built site (build-web/site).
//   node tools/web/serve.mjs SITE_DIR [--port N] [--host ADDR]
// Loopback (127.0.0.1) unless --host names another address, e.g. 0.0.0.0 to
// let a phone on the same network play. Only GET and HEAD; only files inside
// the site folder (no listing of folders, no path leaving the folder, also not
// through a link); types the browser needs (application/wasm for streaming
// compilation, the manifest's own type).
import { createReadStream, realpathSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

export const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.bin': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.mp3': 'audio/mpeg',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
};

// The file a request path names inside root, or null. root is a real path.
export function resolveInside(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (path.includes('\0') || !path.startsWith('/')) return null;
  if (path.endsWith('/')) path += 'index.html';
  const candidate = resolve(root, '.' + path);
  if (candidate !== root && !candidate.startsWith(root + sep)) return null;
  let real;
  try {
    real = realpathSync(candidate);
  } catch {
    return null;
  }
  if (!real.startsWith(root + sep)) return null;
  const stat = statSync(real, { throwIfNoEntry: false });
  if (!stat || !stat.isFile()) return null;
  return { file: real, size: stat.size, mtime: stat.mtime };
}

export function createSiteServer(siteDir, { log = () => {} } = {}) {
  const root = realpathSync(siteDir);
  return createServer((request, response) => {
    const send = (status, text, headers = {}) => {
      response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'X-Content-Type-Options': 'nosniff', ...headers });
      response.end(request.method === 'HEAD' ? undefined : text + '\n');
      log(`${status} ${request.method} ${request.url}`);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return send(405, 'Method not allowed', { Allow: 'GET, HEAD' });
    const found = resolveInside(root, request.url || '/');
    if (!found) return send(404, 'Not found');
    response.writeHead(200, {
      'Content-Type': MIME_TYPES[extname(found.file).toLowerCase()] || 'application/octet-stream',
      'Content-Length': found.size,
      'Last-Modified': found.mtime.toUTCString(),
      // Always asked again: the service worker keeps the files for offline play.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    log(`200 ${request.method} ${request.url}`);
    if (request.method === 'HEAD') return response.end();
    const stream = createReadStream(found.file);
    stream.on('error', () => response.destroy());
    stream.pipe(response);
  });
}

// Starts serving; resolves the server and its address ("http://host:port/").
export function serve(siteDir, { port = 8080, host = '127.0.0.1', log } = {}) {
  const server = createSiteServer(siteDir, { log });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
      resolvePromise({ server, url: `http://${shown}:${address.port}/`, port: address.port });
    });
  });
}

function lanAddresses() {
  const found = [];
  for (const list of Object.values(networkInterfaces())) {
    for (const a of list || []) if (!a.internal && a.family === 'IPv4') found.push(a.address);
  }
  return found;
}

function usage(message) {
  if (message) console.error('serve: ' + message);
  console.error('usage: serve.mjs SITE_DIR [--port N] [--host ADDR] [--quiet]');
  process.exit(2);
}

async function main(argv) {
  let site = null;
  let port = 8080;
  let host = '127.0.0.1';
  let quiet = false;
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const [name, inline] = arg.startsWith('--') && arg.includes('=') ? arg.split(/=(.*)/s, 2) : [arg, undefined];
    const value = () => (inline !== undefined ? inline : argv[++i]);
    if (name === '--port') {
      const text = value();
      if (!/^\d{1,5}$/.test(text || '') || Number(text) > 65535) usage(`--port needs a number from 0 to 65535, not "${text}"`);
      port = Number(text);
    } else if (name === '--host') {
      host = value();
      if (!host) usage('--host needs an address');
    } else if (name === '--quiet') {
      quiet = true;
    } else if (name.startsWith('--')) {
      usage(`unknown flag ${name}`);
    } else if (site === null) {
      site = name;
    } else {
      usage('one site folder only');
    }
  }
  if (!site) usage('no site folder given');
  if (!statSync(site, { throwIfNoEntry: false })?.isDirectory()) usage(`${site} is not a folder (build it with scripts/build-web)`);
  let started;
  try {
    started = await serve(site, { port, host, log: quiet ? undefined : (line) => console.log(line) });
  } catch (e) {
    console.error(`serve: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  }
  if (host === '0.0.0.0' || host === '::') {
    console.log(`Halcyra: serving ${site} on every address, port ${started.port}:`);
    console.log(`  http://127.0.0.1:${started.port}/`);
    for (const a of lanAddresses()) console.log(`  http://${a}:${started.port}/`);
  } else {
    console.log(`Halcyra: serving ${site} at ${started.url}`);
  }
  if (host !== '127.0.0.1' && host !== 'localhost' && host !== '::1') {
    console.log('  (a phone reaching it by address plays and saves, but offline play and the home-screen install need https or localhost)');
  }
  console.log('  Ctrl-C stops it.');
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) main(process.argv.slice(2));
