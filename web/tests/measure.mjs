#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's figures, measured in the system's chromium (after `make web`):
//   node web/tests/measure.mjs [LOADS] [STOPS]
// - opening the page to the engine's "uciok" (its performance mark, from the start of the
//   navigation), over LOADS fresh loads (10);
// - "Stop" to the best move shown, by the page's own clock, over STOPS analyses (20), each
//   stopped after a different time (0.2 s to about 2 s);
// - the size of build/web.
import { readdirSync, statSync } from 'node:fs';
import path from 'node:path';

import { WEB_DIR, openPage, startBrowser, stopAndTime } from './browser.mjs';

const loads = Number(process.argv[2]) || 10;
const stops = Number(process.argv[3]) || 20;

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return `median ${median.toFixed(1)} ms, worst ${sorted[sorted.length - 1].toFixed(1)} ms, best ${sorted[0].toFixed(1)} ms`;
}

function folderBytes(folder) {
  return readdirSync(folder, { withFileTypes: true }).reduce((total, entry) => {
    const file = path.join(folder, entry.name);
    return total + (entry.isDirectory() ? folderBytes(file) : statSync(file).size);
  }, 0);
}

const session = await startBrowser();
try {
  const uciok = [];
  for (let k = 0; k < loads; ++k) {
    const page = await openPage(session);
    uciok.push(await page.evaluate(() => performance.getEntriesByName('orvex-uciok')[0].startTime));
    await page.context().close();
  }
  console.log(`opening the page to uciok, ${loads} loads: ${summary(uciok)}`);

  const page = await openPage(session);
  const stopTimes = [];
  for (let k = 0; k < stops; ++k) {
    await page.getByRole('button', { name: 'Analyse' }).click();
    await page.waitForTimeout(200 + 97 * k);
    const { ms } = await stopAndTime(page);
    stopTimes.push(ms);
    await page.getByText(/^Your move/).waitFor();
  }
  console.log(`Stop to the best move shown, ${stops} analyses: ${summary(stopTimes)}`);
  console.log(`  each: ${stopTimes.map((ms) => ms.toFixed(1)).join(' ')}`);
  if (page.problems.length) console.log(`problems: ${page.problems.join('; ')}`);
  await page.context().close();

  console.log(`size of ${WEB_DIR}: ${folderBytes(WEB_DIR)} bytes`);
} finally {
  await session.close();
}
