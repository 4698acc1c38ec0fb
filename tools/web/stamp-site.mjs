// Finishes a built site folder for the service worker:
//  - the build id (a hash of every served file) goes into sw.js, so a new
//    build is a new worker with a new cache;
//  - precache.json lists the files the worker keeps when it installs: all but
//    the picture-set packs, of which the page keeps only the one it loaded.
//   node tools/web/stamp-site.mjs SITE_DIR
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';

const site = process.argv[2];
if (!site || !statSync(site, { throwIfNoEntry: false })?.isDirectory()) {
  console.error('usage: stamp-site.mjs SITE_DIR');
  process.exit(2);
}
const workerFile = join(site, 'sw.js');
const own = new Set(['sw.js', 'precache.json']);
// The packs of one picture set: the page loads only the set its screen needs.
const pictureSet = /(^|[/._-])(IPhone|IPad|IPadHD)([/._-]|$)/;

function walk(dir) {
  const files = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) files.push(...walk(path));
    else if (entry.isFile()) files.push(relative(site, path).split(sep).join('/'));
  }
  return files;
}

const files = walk(site).filter((file) => !own.has(file)).sort();
const hash = createHash('sha256');
for (const file of files) {
  hash.update(file + '\0');
  hash.update(readFileSync(join(site, file)));
}
const build = hash.digest('hex').slice(0, 16);

const worker = readFileSync(workerFile, 'utf8');
const stamped = worker.replace(/const BUILD = '[^']*';/, `const BUILD = '${build}';`);
if (stamped === worker && !worker.includes(`const BUILD = '${build}';`)) {
  console.error(`stamp-site: ${workerFile} has no "const BUILD = '...';" line`);
  process.exit(1);
}
writeFileSync(workerFile, stamped);
const precache = files.filter((file) => !pictureSet.test(file) && !file.endsWith('.map'));
writeFileSync(join(site, 'precache.json'), JSON.stringify(precache, null, 1) + '\n');
console.log(`stamp-site: build ${build}, ${precache.length} of ${files.length} files precached`);
