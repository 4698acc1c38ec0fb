// The site server: types, no listing, nothing outside the site folder.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from '../../tools/web/serve.mjs';

let scratch, site, server, port;

function get(path, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path, method }, (res) => {
      let body = '';
      res.setEncoding('latin1');
      res.on('data', (chunk) => (body += chunk));
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body }));
    });
    req.on('error', reject);
    req.end();
  });
}

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'halcyra-serve-'));
  site = join(scratch, 'site');
  mkdirSync(join(site, 'icons'), { recursive: true });
  writeFileSync(join(site, 'index.html'), '<!doctype html><title>page</title>');
  writeFileSync(join(site, 'halcyra.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  writeFileSync(join(site, 'manifest.webmanifest'), '{}');
  writeFileSync(join(site, 'halcyra.js'), '//');
  writeFileSync(join(site, 'icons', 'icon-192.png'), 'png');
  writeFileSync(join(scratch, 'secret.txt'), 'outside');
  symlinkSync(join(scratch, 'secret.txt'), join(site, 'link.txt'));
  ({ server, port } = await serve(site, { port: 0 }));
});

after(() => {
  server.close();
  rmSync(scratch, { recursive: true, force: true });
});

test('serves the site with the types the browser needs', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/index.html?v=2', 200, 'text/html; charset=utf-8'],
    ['/halcyra.wasm', 200, 'application/wasm'],
    ['/halcyra.js', 200, 'text/javascript; charset=utf-8'],
    ['/manifest.webmanifest', 200, 'application/manifest+json; charset=utf-8'],
    ['/icons/icon-192.png', 200, 'image/png'],
  ];
  for (const [path, status, type] of cases) {
    const res = await get(path);
    assert.equal(res.status, status, path);
    assert.equal(res.type, type, path);
  }
  assert.equal((await get('/halcyra.wasm', 'HEAD')).body, '');
});

test('lists no folder and reaches nothing outside the site', async () => {
  const refused = [
    '/icons/', // a folder without index.html
    '/icons',
    '/missing.js',
    '/../secret.txt',
    '/%2e%2e/secret.txt',
    '/icons/..%2f..%2fsecret.txt',
    '/link.txt', // a link out of the folder
    '/index.html%00.png',
    '/%E0%A4%A',
  ];
  for (const path of refused) {
    const res = await get(path);
    assert.equal(res.status, 404, path);
    assert.ok(!res.body.includes('outside'), path);
  }
  assert.equal((await get('/', 'POST')).status, 405);
});
