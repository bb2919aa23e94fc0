// SPDX-License-Identifier: GPL-3.0-or-later
// Games pasted as people find them, in the system's chromium as a person loads them: moves
// written loosely, a move that is not legal, the players' clocks in the list and the graph,
// the review's engine lines brought back folded, and a file of many games searched.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserSession, button, listed, loadPgn, reviewGame } from './browser.mjs';

const session = browserSession();

// Written loosely (zeros, small letters, a figurine), with the clocks of a 3+2 game, a side
// line of the person's own and, at move 6, a move that is not legal.
const LOOSE = `[Event "Blitz"]
[White "Anna"]
[Black "Boris"]
[TimeControl "180+2"]

1. e4 {[%clk 0:03:00]} e5 {[%clk 0:03:00]} 2. nf3 {[%clk 0:02:57]} ♞c6 {[%clk 0:02:55]}
3. Bc4 {[%clk 0:02:50]} (3. Bb5 a6) 3... NF6 {[%clk 0:02:48.5]} 4. 0-0 {[%clk 0:02:12]}
bxc4 {[%clk 0:02:40]} 5. d3 {[%clk 0:02:00]} *`;

const moveTimes = (page) => page.locator('#move-list .move-time').allTextContents();
// The moves of the list without the review's marks, which come and go with its results.
const unmarked = async (page) => (await listed(page)).map((name) => name.replace(/[?!]+$/, ''));
// A fold opens or closes after the click: the list once it has `count` moves.
async function listedOnce(page, count) {
  await page.waitForFunction((count) => document.querySelectorAll('#move-list button').length === count, count);
  return unmarked(page);
}

test('a game written loosely loads up to its move that is not legal, with the time each move took', async () => {
  const page = await session.open();
  await loadPgn(page, LOOSE);
  await page.getByText('Loaded up to move 4: 4... bxc4 is not legal here.', { exact: true }).waitFor();
  assert.deepEqual(await listed(page), ['1. e4', '1... e5', '2. Nf3', '2... Nc6', '3. Bc4', '3. Bb5', '3... a6', '3... Nf6', '4. O-O']);
  // From the clock before and after each move, plus the 2 s increment; the first from 3:00.
  assert.deepEqual(await moveTimes(page), ['0s', '0s', '5s', '7s', '9s', '8.5s', '40s']);
  await page.getByRole('img', { name: /^Evaluation graph: .*; the time of 7 moves$/ }).waitFor();
  // The bars leave the graph's caption and clicks to the positions: its right edge is the last.
  await page.locator('#graph').scrollIntoViewIfNeeded();
  const box = await page.locator('#graph .u-over').boundingBox();
  await page.mouse.click(box.x + box.width - 2, box.y + box.height - 3);
  assert.equal(await page.locator('#graph-caption').textContent(), '4. O-O: not reviewed');
  assert.equal(await page.locator('#move-list [aria-current]').getAttribute('aria-label'), '4. O-O');
  // The export keeps the clocks as they were written.
  const exported = await page.getByLabel('PGN', { exact: true }).inputValue();
  assert.ok(exported.replace(/\s+/g, ' ').includes('3... Nf6 { [%clk 0:02:48.5] } 4. O-O { [%clk 0:02:12] } *'), exported);
});

test('the review\'s better lines come back from the export folded as the engine\'s, apart from the person\'s side lines', async () => {
  const page = await session.open();
  await loadPgn(page, '[Event "Club game"]\n\n1. e4 e5 2. Qh5 Nc6 (2... Nf6 3. Qxe5+) 3. Bc4 Nf6 4. Qxf7# 1-0');
  await page.getByText('White to move.').waitFor();
  const game = await unmarked(page);
  await reviewGame(page);
  const exported = await page.getByLabel('PGN', { exact: true }).inputValue();
  assert.match(exported, /\(\{ Engine line \} 3\.\.\. /);

  await loadPgn(page, exported);
  await page.getByText('White to move.').waitFor();
  assert.deepEqual(await unmarked(page), game);
  const fold = page.getByText('Engine line', { exact: true });
  await fold.click();
  await page.waitForFunction((count) => document.querySelectorAll('#move-list button').length > count, game.length);
  const opened = await unmarked(page);
  const first = opened.find((name) => !game.includes(name));
  assert.match(first, /^3\.\.\. /);
  await page.getByRole('button', { name: first, exact: true }).click();
  assert.equal(await page.locator('#move-list [aria-current]').getAttribute('aria-label'), first);
  // Folded again: the list is the game's own moves.
  await page.keyboard.press('Home');
  await fold.click();
  assert.deepEqual(await listedOnce(page, game.length), game);
});

test('a file of many games is chosen from a list that the search filters as one types', async () => {
  const page = await session.open();
  const games = [
    ['Spring Open', 'Anna Müller', 'Boris', '2024.03.01'],
    ['Spring Open', 'Clara', 'Dan', '2024.03.02'],
    ['Club night', 'Boris', 'Clara', '2023.11.20'],
  ].map(([event, white, black, date]) => `[Event "${event}"]\n[White "${white}"]\n[Black "${black}"]\n[Date "${date}"]\n[Result "*"]\n\n1. e4 e5 *\n`);
  await loadPgn(page, games.join('\n'));
  await page.getByText('This text holds 3 games. Choose one:').waitFor();
  const search = page.getByLabel('Search games');
  const shown = () => page.locator('#game-list button:visible').allTextContents();
  for (const [query, names] of [
    ['boris', ['1. Anna Müller – Boris, *, 2024.03.01', '3. Boris – Clara, *, 2023.11.20']],
    ['spring clara', ['2. Clara – Dan, *, 2024.03.02']],
    ['muller 2024-03', ['1. Anna Müller – Boris, *, 2024.03.01']],
    ['club', ['3. Boris – Clara, *, 2023.11.20']],
  ]) {
    await search.pressSequentially(query);
    assert.deepEqual(await shown(), names, query);
    await search.fill('');
  }
  await search.fill('nobody');
  await page.getByText('No game matches the search.').waitFor();
  await search.fill('dan');
  await button(page, '2. Clara – Dan, *, 2024.03.02').click();
  await page.getByText('White to move.').waitFor();
  assert.deepEqual(await listed(page), ['1. e4', '1... e5']);
});
