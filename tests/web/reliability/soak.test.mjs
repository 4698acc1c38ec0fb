// A slice of the browser soak (tools/web/soak.mjs): a shipped level played
// in a loop in one page; memory flat after the warm-up, frames steady, every
// pass finished. HALCYRA_WEB_SOAK_MINUTES sets the slice's length.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { siteDir } from '../support/game.mjs';
import { runSoak } from '../../../tools/web/soak.mjs';

const MINUTES = Number(process.env.HALCYRA_WEB_SOAK_MINUTES || 1);

test(`${MINUTES} minutes of 2.1 in a loop: flat memory, steady frames`, { timeout: (MINUTES + 2) * 60000 }, async () => {
  const { ok, failures, figures } = await runSoak({ minutes: MINUTES, level: '2.1', site: siteDir });
  console.log('soak:', JSON.stringify(figures));
  assert.deepEqual(failures, []);
  assert.ok(ok);
  assert.ok(figures.passes >= 2, 'at least two passes, so that one is compared with another');
});
