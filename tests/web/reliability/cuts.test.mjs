// The page's life cycle cut short while the game saves: a slice of the cuts
// (tests/web/reliability/cuts.mjs runs any number; HALCYRA_WEB_CUTS sets the
// slice's, HALCYRA_WEB_CUTS_SEED its seed).
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { siteDir } from '../support/game.mjs';
import { CUT_KINDS, runCuts } from './cuts.mjs';

const CUTS = Number(process.env.HALCYRA_WEB_CUTS || 10);
const SEED = Number(process.env.HALCYRA_WEB_CUTS_SEED || 2027);

test(`${CUTS} cuts of the page during and after saves keep every committed result (seed ${SEED})`, { timeout: CUTS * 60000 }, async () => {
  assert.ok(existsSync(join(siteDir, 'halcyra.wasm')), `the browser build is missing: ${siteDir} (scripts/build-web)`);
  const { summary, rounds } = await runCuts({ cuts: CUTS, seed: SEED });
  const failed = rounds.filter((r) => !r.ok);
  assert.deepEqual(failed, [], 'rounds that lost a committed result or left a damaged file');
  assert.equal(summary.committedAndLost, 0);
  for (const kind of CUT_KINDS) assert.ok(summary.byKind[kind] > 0 || CUTS < CUT_KINDS.length, `no ${kind} cut`);
  // The slice must reach the saves themselves, not only the time between.
  assert.ok(summary.byPhase['during its flush'] > 0, 'no cut fell inside a flush: ' + JSON.stringify(summary.byPhase));
  assert.ok(summary.completionsKept > 0);
  console.log('cuts:', JSON.stringify(summary));
});
