// Renders the home-screen icons (web/icons/icon-192.png, icon-512.png) from
// the game's own generated pictures: the player's orb, tinted as in play, on a nebula.
//   node tools/web/make-icons.mjs [build/resources/IPadHD]
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from '../../tests/web/support/chromium.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pictures = process.argv[2] || join(root, 'build/resources/IPadHD');
const data = (name) => 'data:image/png;base64,' + readFileSync(join(pictures, name)).toString('base64');

const browser = await launch();
const page = await browser.newPage();
for (const size of [192, 512]) {
  await page.setViewportSize({ width: size, height: size });
  await page.setContent(`<body style="margin:0">
    <div style="position:relative;width:${size}px;height:${size}px;overflow:hidden;
                background:radial-gradient(circle at 50% 45%, #1e3366 0%, #0a1230 55%, #02040c 100%)">
      <img src="${data('nebula2.png')}" style="position:absolute;inset:0;width:100%;height:100%;object-fit:cover;opacity:.55">
      <div style="position:absolute;left:15%;top:15%;width:70%;height:70%;background:#2fc8ff;
                  -webkit-mask:url(${data('orbA.png')}) center/contain no-repeat;filter:drop-shadow(0 0 ${size / 16}px #2fc8ff)"></div>
      <img src="${data('orbCenter.png')}" style="position:absolute;left:34%;top:34%;width:32%;height:32%;
                  filter:drop-shadow(0 0 ${size / 24}px #bff)">
    </div></body>`);
  await page.waitForFunction(() => Array.from(document.images).every((i) => i.complete));
  await page.screenshot({ path: join(root, `web/icons/icon-${size}.png`), clip: { x: 0, y: 0, width: size, height: size } });
}
await browser.close();
