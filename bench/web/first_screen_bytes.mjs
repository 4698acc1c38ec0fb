// What the browser build sends: the wasm's size (goal <= 4 MB, <= 1.5 MB
// gzipped), and per picture set the bytes the page fetched before the game's
// first frame (goal for the phone set: <= 8 MB), with the time of that frame
// after navigation on 127.0.0.1. A report, not a gate.
//   node bench/web/first_screen_bytes.mjs [SITE_DIR]
import { readFileSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch } from '../../tests/web/support/chromium.mjs';
import { startServer, until } from '../../tests/web/support/pages.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.argv[2] || join(root, 'build-web/site'));
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

const wasm = readFileSync(join(site, 'halcyra.wasm'));
console.log(`halcyra.wasm: ${mb(wasm.length)}, gzipped ${mb(gzipSync(wasm, { level: 9 }).length)}   (goal <= 4 MB, <= 1.5 MB gzipped)`);
console.log(`halcyra.js:   ${mb(statSync(join(site, 'halcyra.js')).size)}`);

const sets = [
  ['IPhone (phone)', '480x320'],
  ['IPad (tablet)', '1024x768'],
  ['IPadHD (tablet-hd)', '2048x1536'],
];
const server = await startServer(site);
const browser = await launch();
try {
  for (const [name, size] of sets) {
    const context = await browser.newContext({ viewport: { width: 960, height: 640 } });
    const page = await context.newPage();
    await page.addInitScript((s) => {
      window.halcyraConfig = { size: s };
      window.firstFrame = null;
      window.Module = { halcyra: { onFrame: () => (window.firstFrame = window.firstFrame || performance.now()) } };
    }, size);
    await page.goto(server.url);
    await until(page, () => window.firstFrame !== null, undefined, 60000);
    const seen = await page.evaluate(() => {
      const entries = performance.getEntriesByType('resource').filter((e) => e.responseEnd <= window.firstFrame);
      const navigation = performance.getEntriesByType('navigation')[0];
      const bytes = entries.reduce((sum, e) => sum + e.encodedBodySize, navigation.encodedBodySize);
      return { bytes, files: entries.length + 1, at: window.firstFrame, set: Module.halcyraPictureSet };
    });
    console.log(`${name} at ${size}: ${mb(seen.bytes)} in ${seen.files} files before the first frame, drawn ${(seen.at / 1000).toFixed(2)} s after navigation (set ${seen.set})`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
