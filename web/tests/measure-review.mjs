#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The review's figures, measured in the system's chromium (after `make web`):
//   node web/tests/measure-review.mjs [DEPTH] [PAIRS] [LOADS]
// - the review of three games (198 positions) at DEPTH (the page's default) with one engine
//   and with two (the page's ?engines=N), in PAIRS pairs (2) run alternately, each game in a
//   fresh browser profile (nothing known beforehand), by the time the page itself reports,
//   in seconds a position;
// - opening the page to the first move possible ("Your move"), over LOADS fresh loads (0),
//   from the start of the navigation, by the page's clock.
import { Chess } from 'chess.js';

import { KASPAROV_TOPALOV, openPage, startBrowser } from './browser.mjs';

let depth = Number(process.argv[2]) || null;  // else the page's own default
const pairs = Number(process.argv[3]) || 2;
const loads = Number(process.argv[4]) || 0;

const GAMES = [
  KASPAROV_TOPALOV,
  // D. Byrne – Fischer, New York 1956.
  `1. Nf3 Nf6 2. c4 g6 3. Nc3 Bg7 4. d4 O-O 5. Bf4 d5 6. Qb3 dxc4 7. Qxc4 c6 8. e4 Nbd7
9. Rd1 Nb6 10. Qc5 Bg4 11. Bg5 Na4 12. Qa3 Nxc3 13. bxc3 Nxe4 14. Bxe7 Qb6 15. Bc4 Nxc3
16. Bc5 Rfe8+ 17. Kf1 Be6 18. Bxb6 Bxc4+ 19. Kg1 Ne2+ 20. Kf1 Nxd4+ 21. Kg1 Ne2+ 22. Kf1 Nc3+
23. Kg1 axb6 24. Qb4 Ra4 25. Qxb6 Nxd1 26. h3 Rxa2 27. Kh2 Nxf2 28. Re1 Rxe1 29. Qd8+ Bf8
30. Nxe1 Bd5 31. Nf3 Ne4 32. Qb8 b5 33. h4 h5 34. Ne5 Kg7 35. Kg1 Bc5+ 36. Kf1 Ng3+ 37. Ke1 Bb4+
38. Kd1 Bb3+ 39. Kc1 Ne2+ 40. Kb1 Nc3+ 41. Kc1 Rc2# 0-1`,
  // Morphy – the Duke of Brunswick and Count Isouard, Paris 1858.
  `1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 8. Nc3 c6
9. Bg5 b5 10. Nxb5 cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 14. Rd1 Qe6 15. Bxd7+ Nxd7
16. Qb8+ Nxb8 17. Rd8# 1-0`,
];
const POSITIONS = GAMES.map((pgn) => {
  const chess = new Chess();
  chess.loadPgn(pgn);
  return chess.history().length + 1;
});
if (POSITIONS.join() !== '81,83,34') throw new Error(`the games have ${POSITIONS} positions`);
const TOTAL = POSITIONS.reduce((a, b) => a + b);

function summary(values, unit, digits = 1) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return `median ${median.toFixed(digits)} ${unit}, best ${sorted[0].toFixed(digits)}, worst ${sorted.at(-1).toFixed(digits)}`;
}

// Seconds a position for the three games' reviews with `engines` engines.
async function reviewSeconds(session, engines) {
  let seconds = 0;
  for (const [k, pgn] of GAMES.entries()) {
    const page = await openPage(session);
    await page.goto(`${session.url}?engines=${engines}`);
    await page.getByText(/^Your move/).waitFor();
    await page.getByRole('button', { name: 'Load a game', exact: true }).click();
    await page.getByLabel('PGN', { exact: true }).fill(pgn);
    await page.getByRole('button', { name: 'Load', exact: true }).click();
    if (depth) await page.getByLabel('Search depth').selectOption(String(depth));
    else depth = Number(await page.getByLabel('Search depth').inputValue());
    await page.getByRole('button', { name: 'Review game' }).click();
    const status = page.getByText(/^Reviewed \d+ positions/);
    await status.waitFor({ timeout: 600000 });
    const text = await status.textContent();
    await page.context().close();
    const match = new RegExp(`^Reviewed ${POSITIONS[k]} positions with ${engines} engines? in (\\d+\\.\\d) s`).exec(text);
    if (!match) throw new Error(`unexpected: ${text}`);
    seconds += Number(match[1]);
  }
  return seconds / TOTAL;
}

const session = await startBrowser();
try {
  const times = { 1: [], 2: [] };
  for (let k = 0; k < pairs; ++k) {
    for (const engines of k % 2 ? [2, 1] : [1, 2]) times[engines].push(await reviewSeconds(session, engines));
  }
  const ratios = times[2].map((two, k) => two / times[1][k]);
  const list = (values) => values.map((v) => v.toFixed(3)).join(' ');
  console.log(`review of three games (${TOTAL} positions) at depth ${depth}, ${pairs} alternating pairs, seconds a position:`);
  console.log(`  one engine:  ${summary(times[1], 's', 3)} (${list(times[1])})`);
  console.log(`  two engines: ${summary(times[2], 's', 3)} (${list(times[2])})`);
  console.log(`  two / one, pair by pair: ${list(ratios)}`);

  const firstMove = [];
  for (let k = 0; k < loads; ++k) {
    const page = await openPage(session);
    firstMove.push(await page.evaluate(() => window.statusHistory.find(({ text }) => text.startsWith('Your move')).at));
    await page.context().close();
  }
  if (loads) console.log(`opening the page to the first move possible, ${loads} loads: ${summary(firstMove, 'ms')}`);
} finally {
  await session.close();
}
