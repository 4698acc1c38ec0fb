// The page fixture's site: the page modules of web/ around a small emscripten
// program that stands in for the game (tests/web/fixture), built with emcc
// into a scratch folder.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');

// web/index.html with the fixture's boot in place of the game's: the same
// page, the same modules in the same order.
function fixturePage() {
  let page = readFileSync(join(repoRoot, 'web/index.html'), 'utf8');
  const boot = readFileSync(join(repoRoot, 'tests/web/fixture/boot.html'), 'utf8');
  for (const [mark, by] of [
    ['<script src="boot.js"></script>', ''],
    ['<script>HalcyraBoot.start();</script>', boot],
  ]) {
    if (!page.includes(mark)) throw new Error(`web/index.html no longer holds ${mark}: the page fixture needs it`);
    page = page.replace(mark, by);
  }
  return page;
}

export function buildFixtureSite() {
  const site = mkdtempSync(join(tmpdir(), 'halcyra-page-fixture-'));
  for (const name of readdirSync(join(repoRoot, 'web'))) cpSync(join(repoRoot, 'web', name), join(site, name), { recursive: true });
  writeFileSync(join(site, 'index.html'), fixturePage());
  const exported = ['_main', '_halcyra_back', '_halcyra_set_background', '_halcyra_dialog_answer', '_fixture_count', '_fixture_commit', '_fixture_commit_announced_first'];
  execFileSync(
    process.env.EMCC || 'emcc',
    [
      join(repoRoot, 'tests/web/fixture/page_fixture.c'),
      '-O1',
      '-o', join(site, 'page_fixture.js'),
      '-lidbfs.js',
      '-sEXPORTED_RUNTIME_METHODS=FS,ccall,addRunDependency,removeRunDependency',
      `-sEXPORTED_FUNCTIONS=${exported.join(',')}`,
    ],
    { stdio: ['ignore', 'inherit', 'inherit'], env: { NODE_PATH: '/usr/share/nodejs', ...process.env } },
  );
  execFileSync(process.execPath, [join(repoRoot, 'tools/web/stamp-site.mjs'), site], { stdio: 'ignore' });
  return site;
}
