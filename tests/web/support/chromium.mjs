// Starting Debian's chromium (or the one HALCYRA_CHROMIUM names) through
// playwright-core. Nothing is ever downloaded: the browser must be on PATH.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

export function findChromium() {
  const named = process.env.HALCYRA_CHROMIUM;
  const candidates = named ? [named] : [];
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) candidates.push(join(dir, name));
  }
  for (const file of candidates) {
    try {
      accessSync(file, constants.X_OK);
      return file;
    } catch {
      // next
    }
  }
  throw new Error('chromium was not found on PATH (scripts/setup installs Debian\'s; HALCYRA_CHROMIUM names another)');
}

// The machine's network is closed: chromium's own background connections are
// switched off. WebGL runs on the software rasterizer.
export const chromiumArgs = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-quic',
  '--no-first-run',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--autoplay-policy=document-user-activation-required',
];

export function launchOptions(extra = {}) {
  return { executablePath: findChromium(), headless: true, ...extra, args: [...chromiumArgs, ...(extra.args || [])] };
}

export async function launch(extra = {}) {
  return chromium.launch(launchOptions(extra));
}

// A browser with its own profile folder, for restarts on the same storage.
export async function launchPersistent(userDataDir, extra = {}) {
  return chromium.launchPersistentContext(userDataDir, launchOptions(extra));
}
