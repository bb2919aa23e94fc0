#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The review's figures, measured in the system's chromium (after `make web`):
//   node web/tests/measure-review.mjs [PAIRS] [LOADS]
// - the review of an 80-ply game at 0.2 s a position with one engine and with two (the
//   page's ?engines=N), in PAIRS pairs (3) run alternately, each in a fresh browser profile
//   (nothing known beforehand), by the time the page itself reports;
// - opening the page to the first move possible ("Your move"), over LOADS fresh loads (10),
//   from the start of the navigation, by the page's clock.
import { Chess } from 'chess.js';

import { openPage, startBrowser } from './browser.mjs';

const pairs = Number(process.argv[2]) || 3;
const loads = Number(process.argv[3]) || 10;

// The first 40 moves of Kasparov – Topalov, Wijk aan Zee 1999.
const MOVES = `1. e4 d6 2. d4 Nf6 3. Nc3 g6 4. Be3 Bg7 5. Qd2 c6 6. f3 b5 7. Nge2 Nbd7 8. Bh6 Bxh6
9. Qxh6 Bb7 10. a3 e5 11. O-O-O Qe7 12. Kb1 a6 13. Nc1 O-O-O 14. Nb3 exd4 15. Rxd4 c5
16. Rd1 Nb6 17. g3 Kb8 18. Na5 Ba8 19. Bh3 d5 20. Qf4+ Ka7 21. Rhe1 d4 22. Nd5 Nbxd5
23. exd5 Qd6 24. Rxd4 cxd4 25. Re7+ Kb6 26. Qxd4+ Kxa5 27. b4+ Ka4 28. Qc3 Qxd5 29. Ra7 Bb7
30. Rxb7 Qc4 31. Qxf6 Kxa3 32. Qxa6+ Kxb4 33. c3+ Kxc3 34. Qa1+ Kd2 35. Qb2+ Kd1 36. Bf1 Rd2
37. Rd7 Rxd7 38. Bxc4 bxc4 39. Qxh8 Rd3 40. Qa8 c3 *`;
const check = new Chess();
check.loadPgn(MOVES);
if (check.history().length !== 80) throw new Error(`the game has ${check.history().length} plies`);

function summary(values, unit, digits = 1) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return `median ${median.toFixed(digits)} ${unit}, best ${sorted[0].toFixed(digits)}, worst ${sorted.at(-1).toFixed(digits)}`;
}

async function reviewSeconds(session, engines) {
  const page = await openPage(session);
  await page.goto(`${session.url}?engines=${engines}`);
  await page.getByText(/^Your move/).waitFor();
  await page.getByLabel('PGN', { exact: true }).fill(MOVES);
  await page.getByRole('button', { name: 'Load', exact: true }).click();
  await page.getByLabel('Time per position').selectOption({ label: '0.2 s' });
  await page.getByRole('button', { name: 'Review game' }).click();
  const status = page.getByText(/^Reviewed 81 positions/);
  await status.waitFor({ timeout: 120000 });
  const text = await status.textContent();
  await page.context().close();
  const match = new RegExp(`with ${engines} engines? in (\\d+\\.\\d) s \\(81 searched`).exec(text);
  if (!match) throw new Error(`unexpected: ${text}`);
  return Number(match[1]);
}

const session = await startBrowser();
try {
  const times = { 1: [], 2: [] };
  for (let k = 0; k < pairs; ++k) {
    for (const engines of k % 2 ? [2, 1] : [1, 2]) times[engines].push(await reviewSeconds(session, engines));
  }
  const ratios = times[2].map((two, k) => two / times[1][k]);
  console.log(`review of 80 plies (81 positions) at 0.2 s, ${pairs} alternating pairs:`);
  console.log(`  one engine:  ${summary(times[1], 's')} (${times[1].join(' ')})`);
  console.log(`  two engines: ${summary(times[2], 's')} (${times[2].join(' ')})`);
  console.log(`  two / one, pair by pair: ${ratios.map((r) => r.toFixed(3)).join(' ')}`);

  const firstMove = [];
  for (let k = 0; k < loads; ++k) {
    const page = await openPage(session);
    firstMove.push(await page.evaluate(() => window.statusHistory.find(({ text }) => text.startsWith('Your move')).at));
    await page.context().close();
  }
  console.log(`opening the page to the first move possible, ${loads} loads: ${summary(firstMove, 'ms')}`);
} finally {
  await session.close();
}
