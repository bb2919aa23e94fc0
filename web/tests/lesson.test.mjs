// SPDX-License-Identifier: GPL-3.0-or-later
// From a reviewed game to its lesson, in the system's chromium as a person does it: the key
// moments found with Previous and Next mistake, then each mistake set as a puzzle, answered
// on the board (wrongly, then rightly), with Hint, Show solution and Skip.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { BUILD_DIR, MINIATURE, PHONE, browserSession, button, drag, loadPgn, reviewGame } from './browser.mjs';

const session = browserSession();

const fen = (page) => page.getByLabel('FEN', { exact: true }).inputValue();
const verdict = (page) => page.locator('#lesson-verdict');

test('a lesson: a wrong answer, a right one checked by the engine, and the count to its end', async () => {
  const page = await session.open();
  await loadPgn(page, MINIATURE);
  await reviewGame(page);
  await page.getByLabel('Mistakes of').selectOption({ label: 'Black' });
  await button(page, 'Learn from your mistakes').click();
  await page.locator('#lesson-count').filter({ hasText: '1 of 1' }).waitFor();
  assert.match(await page.locator('#lesson-task').textContent(), /Black played 3\.\.\. Nf6 here, a blunder\. Find a better move for Black\./);
  assert.equal(await fen(page), 'r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3');
  // 3...a6 lets the queen mate: wrong, and the position comes back.
  await drag(page, 'a7', 'a6');
  await verdict(page).filter({ hasText: /^a6 is not it: Qxf7# is the answer\. Try again\.$/ }).waitFor();
  await page.waitForFunction(() => document.querySelector('#board g[data-square="a7"]') && !document.querySelector('#board g[data-square="a6"]'));
  // 3...Qe7 defends f7: the engine checks it, and it is as good as the engine's move.
  await drag(page, 'd8', 'e7');
  await verdict(page).filter({ hasText: /^Right: Qe7 is as good as the engine's 3\.\.\. \S+\.$/ }).waitFor();
  // The Why card says what the blunder cost, in words.
  await page.locator('#why-summary').filter({ hasText: /3\.\.\. Nf6 allows mate in 1\./ }).waitFor();
  // The picture of a lesson for the README.
  mkdirSync(BUILD_DIR, { recursive: true });
  await page.screenshot({ path: path.join(BUILD_DIR, 'lesson-desktop.png') });
  assert.equal(await button(page, 'Finish').isVisible(), true);
  await button(page, 'Finish').click();
  await page.getByText('Lesson done: 1 of 1 found, 0 shown, 0 skipped.').waitFor();
  assert.equal(await page.locator('#lesson').isHidden(), true);
});

// A beginners' game of swings: the queen offered with check, not taken, and both sides going
// on as if nothing had happened. At depth 8 all four moves are blunders.
const SWINGS = '1. e4 e5 2. Qh5 Nc6 3. Qxe5+ Be7 4. Nf3 Nf6 *';

test('on a phone: the first mistake after a review, board, verdict and arrows on one screen, Next and Previous mistake, and a lesson with Hint, Show solution and Skip', async () => {
  const page = await session.open({ viewport: PHONE });
  await loadPgn(page, SWINGS);
  await reviewGame(page);
  const judgement = page.locator('#judgement');
  await judgement.filter({ hasText: /^3\. Qxe5\+\?\? is a blunder/ }).waitFor();
  for (const selector of ['#board', '#judgement', '#forward', '#next-mistake']) {
    const box = await page.locator(selector).boundingBox();
    assert.ok(box.y >= 0 && box.y + box.height <= PHONE.height, `${selector}: ${JSON.stringify(box)}`);
  }
  assert.equal(await button(page, 'Previous mistake').isDisabled(), true);
  for (const move of ['3\\.\\.\\. Be7', '4\\. Nf3', '4\\.\\.\\. Nf6']) {
    await button(page, 'Next mistake').click();
    await judgement.filter({ hasText: new RegExp(`^${move}\\?\\? is a blunder`) }).waitFor();
  }
  assert.equal(await button(page, 'Next mistake').isDisabled(), true);
  await button(page, 'Previous mistake').click();
  await judgement.filter({ hasText: /^4\. Nf3\?\?/ }).waitFor();
  // Black's mistakes alone: 3... Be7 before 4. Nf3, and 4... Nf6 after it.
  await page.getByLabel('Mistakes of').selectOption({ label: 'Black' });
  await button(page, 'Previous mistake').click();
  await judgement.filter({ hasText: /^3\.\.\. Be7\?\?/ }).waitFor();
  assert.equal(await button(page, 'Previous mistake').isDisabled(), true);
  await button(page, 'Next mistake').click();
  await judgement.filter({ hasText: /^4\.\.\. Nf6\?\?/ }).waitFor();

  await page.getByLabel('Mistakes of').selectOption({ label: 'Both' });
  await button(page, 'Learn from your mistakes').click();
  const count = page.locator('#lesson-count');
  await count.filter({ hasText: '1 of 4' }).waitFor();
  assert.match(await page.locator('#lesson-task').textContent(), /^White played 3\. Qxe5\+ here, a blunder\./);
  await button(page, 'Hint').click();
  await verdict(page).filter({ hasText: /^Hint: move the white (pawn|knight|bishop|rook|queen|king) on [a-h][1-8]\.$/ }).waitFor();
  mkdirSync(BUILD_DIR, { recursive: true });
  await page.screenshot({ path: path.join(BUILD_DIR, 'lesson-phone.png') });
  const before = await fen(page);
  await button(page, 'Show solution').click();
  await verdict(page).filter({ hasText: /^Better was 3\. \S+/ }).waitFor();
  assert.equal(await fen(page), before, 'the game itself is not changed');
  await button(page, 'Next').click();
  await count.filter({ hasText: '2 of 4' }).waitFor();
  assert.match(await page.locator('#lesson-task').textContent(), /^Black played 3\.\.\. Be7 here, a blunder\./);
  for (let k = 2; k <= 4; ++k) await button(page, 'Skip').click();
  await page.getByText('Lesson done: 0 of 4 found, 1 shown, 3 skipped.').waitFor();
  assert.equal(await page.locator('#lesson').isHidden(), true);
});
