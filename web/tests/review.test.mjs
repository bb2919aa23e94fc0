// SPDX-License-Identifier: GPL-3.0-or-later
// Games brought to the page, stepped through, reviewed and taken home, in the system's
// chromium as a person does it: text pasted into the PGN box, files opened and dropped,
// controls found by their visible names, and only what the page shows (and what it hands
// over: the clipboard, the downloaded file) is checked.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { Chess } from 'chess.js';

import {
  BUILD_DIR, DESKTOP, KASPAROV_TOPALOV, MINIATURE, MOVES, PHONE, browserSession, button, enterFen, enterMove, listed, loadPgn, logLines, reviewGame, square,
} from './browser.mjs';

// Another PGN reader than the page's own writer, to read what the page exports.
const { parseGames } = createRequire(import.meta.url)('@mliebelt/pgn-parser');

// One browser for the file; a test fails on an error, a failed request or one off the server in its page.
const session = browserSession();
let page;

async function fen() {
  return page.getByLabel('FEN', { exact: true }).inputValue();
}

// The graph's caption names the position under the pointer: moving across the graph from
// its left edge to its right gives every position that has a point.
async function graphPositions() {
  const box = await page.locator('#graph .u-over').boundingBox();
  const names = new Set();
  for (let x = 1; x < box.width; x += 5) {
    await page.mouse.move(box.x + x, box.y + box.height / 2);
    names.add(await page.locator('#graph-caption').textContent());
  }
  return [...names];
}

function summaryCell(side, column) {
  return page.locator(`#summary tr`, { has: page.locator('th', { hasText: side }) })
    .locator('td').nth(['Inaccuracies', 'Mistakes', 'Blunders', 'Avg. loss', 'Accuracy'].indexOf(column));
}

test('a reviewed miniature: the blunder is marked with its better move, every position is on the graph, the summary agrees, and a reload keeps it all', async () => {
  page = await session.open();
  await loadPgn(page, MINIATURE);
  await page.getByText('White to move.').waitFor();
  assert.deepEqual((await listed(page)).map((name) => name.split(' ')[1]), MOVES);
  await reviewGame(page);

  const names = await listed(page);
  assert.ok(names.includes('3... Nf6??'), names.join(' '));
  await button(page, '3... Nf6??').click();
  const judgement = await page.locator('#judgement').textContent();
  assert.match(judgement, /^3\.\.\. Nf6\?\? is a blunder: Black's winning chance fell by \d+ points\. Better was 3\.\.\. (\S+): 3\.\.\. \1 /);
  const better = /Better was 3\.\.\. (\S+):/.exec(judgement)[1];
  const beforeBlunder = new Chess();
  for (const san of MOVES.slice(0, 5)) beforeBlunder.move(san);
  const betterMove = beforeBlunder.move(better);
  assert.notEqual(better, 'Nf6');
  // The better move as an arrow on the board; the bar gives White the mate in one.
  const arrow = page.locator('.arrow-success');
  await arrow.waitFor({ state: 'attached' });
  assert.equal(await arrow.count(), 1);
  assert.equal(await arrow.getAttribute('data-arrow'), betterMove.from + betterMove.to);
  await page.locator('#eval-bar[aria-label="Evaluation #1"]').waitFor();

  // A point for each of the 8 positions (the start and after each of the 7 moves).
  const positions = await graphPositions();
  assert.equal(positions.length, 8, positions.join('\n'));
  assert.ok(positions.includes('3... Nf6??: #1'), positions.join('\n'));
  assert.ok(positions.includes('4. Qxf7#: 1-0'), positions.join('\n'));

  // The summary counts what the list marks, side by side.
  for (const side of ['White', 'Black']) {
    const moves = names.filter((name) => (side === 'Black') === name.includes('...'));
    const count = (test) => moves.filter(test).length;
    assert.equal(await summaryCell(side, 'Blunders').textContent(), String(count((n) => n.endsWith('??'))));
    assert.equal(await summaryCell(side, 'Mistakes').textContent(), String(count((n) => n.endsWith('?') && !n.endsWith('??'))));
    assert.equal(await summaryCell(side, 'Inaccuracies').textContent(), String(count((n) => n.endsWith('?!'))));
    assert.match(await summaryCell(side, 'Avg. loss').textContent(), /^\d+$/);
    assert.match(await summaryCell(side, 'Accuracy').textContent(), /^\d{1,3}\.\d$/);
  }
  assert.ok(Number(await summaryCell('Black', 'Avg. loss').textContent()) > Number(await summaryCell('White', 'Avg. loss').textContent()));
  assert.ok(Number(await summaryCell('Black', 'Accuracy').textContent()) < Number(await summaryCell('White', 'Accuracy').textContent()));

  // The game, the position shown and the review survive a reload, with no engine searching.
  const shown = await fen();
  await page.reload();
  await page.getByText('White to move.').waitFor();
  assert.equal(await fen(), shown);
  assert.deepEqual(await listed(page), names);
  assert.equal(await summaryCell('Black', 'Blunders').textContent(), '1');
  assert.equal((await logLines(page)).filter((line) => line.startsWith('[')).length, 0);
});

test('the exported game carries an evaluation on every move, the NAGs and the better line, and loads back to the same moves', async () => {
  page = await session.open();
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await loadPgn(page, MINIATURE);
  await reviewGame(page);

  const [download] = await Promise.all([page.waitForEvent('download'), button(page, 'Download').click()]);
  assert.equal(download.suggestedFilename(), 'Anna_Boris.pgn');
  const exported = readFileSync(await download.path(), 'utf8');
  await button(page, 'Copy').click();
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), exported);

  // Read by chess.js: the same moves, and every one with its evaluation in its comment.
  const chess = new Chess();
  chess.loadPgn(exported);
  assert.deepEqual(chess.history(), MOVES);
  assert.equal(chess.getHeaders().White, 'Anna');
  // Each side's accuracy, as the summary shows it.
  for (const side of ['White', 'Black']) {
    assert.equal(chess.getHeaders()[`${side}Accuracy`], await summaryCell(side, 'Accuracy').textContent());
  }
  const comments = chess.getComments();
  assert.equal(comments.length, MOVES.length);
  for (const { comment } of comments) assert.match(comment.trim(), /^\[%eval (-?\d+\.\d\d|#-?\d+)\]$/);
  assert.equal(comments.at(-1).comment.trim(), '[%eval #0]');
  // Read by another reader: the blunder's $4 and the better line after it.
  const [read] = parseGames(exported);
  assert.deepEqual(read.moves.map((move) => move.notation.notation), MOVES);
  const blunder = read.moves[5];
  assert.deepEqual(blunder.nag, ['$4']);
  assert.equal(blunder.variations.length, 1);
  assert.ok(read.moves.every((move) => move.commentDiag?.eval !== undefined));

  // Loaded back into the page: the same main line, the better line folded as the engine's.
  await loadPgn(page, exported);
  await page.getByText('White to move.').waitFor();
  const sideLine = blunder.variations[0].map((move) => move.notation.notation);
  const names = async () => (await listed(page)).map((name) => name.split(' ')[1].replace(/[?!]+$/, ''));
  assert.deepEqual(await names(), MOVES);
  await page.getByText('Engine line', { exact: true }).click();
  await page.waitForFunction((count) => document.querySelectorAll('#move-list button').length > count, MOVES.length);
  assert.deepEqual(await names(), [...MOVES.slice(0, 6), ...sideLine, MOVES[6]]);
});

test('Load: a file of several games offers a choice, a set-up position loads from it, a malformed PGN is located and changes nothing', async () => {
  page = await session.open();
  const games = `[Event "One"]\n[White "Anna"]\n[Black "Boris"]\n[Result "1-0"]\n[Date "2024.03.01"]\n\n` +
    `1. e4 {A comment} e5 (1... c5 2. Nf3) 2. Qh5 $2 Nc6 3. Bc4 Nf6?? 4. Qxf7# 1-0\n\n` +
    `[Event "Two"]\n[White "Clara"]\n[Black "Dan"]\n[Result "0-1"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n`;
  await page.getByLabel('Open file').setInputFiles({ name: 'two.pgn', mimeType: 'application/x-chess-pgn', buffer: Buffer.from(games) });
  await page.getByText('This text holds 2 games. Choose one:').waitFor();
  await button(page, '2. Clara – Dan, 0-1').click();
  await page.getByText('White to move.').waitFor();
  assert.deepEqual(await listed(page), ['1. f3', '1... e5', '2. g4', '2... Qh4#']);
  await button(page, '1. Anna – Boris, 1-0, 2024.03.01').waitFor({ state: 'hidden' });

  // Dropped onto the board: a game from a set-up position, shown at its start; castling rights
  // its header gives without king or rook at home are dropped, and the page says so.
  const start = '4k3/8/4K3/8/8/8/8/R7 w - - 0 1';
  const header = '4k3/8/4K3/8/8/8/8/R7 w Qk - 0 1';
  const dropped = `[Event "Rook mate"]\n[SetUp "1"]\n[FEN "${header}"]\n\n1. Ra8# 1-0\n`;
  const transfer = await page.evaluateHandle((text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], 'mate.pgn', { type: 'application/x-chess-pgn' }));
    return data;
  }, dropped);
  await page.dispatchEvent('#board', 'drop', { dataTransfer: transfer });
  await page.waitForFunction((start) => document.getElementById('fen').value === start, start);
  assert.deepEqual(await listed(page), ['1. Ra8#']);
  // The load box has closed: the note is under the board.
  assert.equal(await page.locator('#notice').textContent(),
    "The game's FEN header: Castling Q, k dropped: the white king is not on e1; no black rook on h8.");
  await page.keyboard.press('End');
  await page.getByText('Checkmate: White wins.').waitFor();

  // A move the parser cannot read: where, and nothing changes.
  const shown = await fen();
  for (const [text, message] of [
    ['1. e4 e5 2. Nf9 Nc6', 'The PGN could not be read at move 2: “Nf9” (line 1, column 13). Nothing was loaded.'],
  ]) {
    await loadPgn(page, text);
    await page.getByText(message, { exact: true }).waitFor();
    assert.equal(await fen(), shown);
    assert.deepEqual(await listed(page), ['1. Ra8#']);
  }
  // One that is not legal: the game up to it, and the move named.
  await loadPgn(page, '[Event "x"]\n\n1. e4 e5 2. Nf3 Nc6 3. Ke3 Nf6');
  await page.getByText('Loaded up to move 3: 3. Ke3 is not legal here.', { exact: true }).waitFor();
  assert.deepEqual(await listed(page), ['1. e4', '1... e5', '2. Nf3', '2... Nc6']);
});

test('the arrow keys, Home and End, a click on the graph and Flip move the shown position and the board', async () => {
  page = await session.open();
  await loadPgn(page, MINIATURE);
  await page.getByText('White to move.').waitFor();
  const chess = new Chess();
  const fens = [chess.fen(), ...MOVES.map((san) => (chess.move(san), chess.fen()))];
  const current = () => page.locator('#move-list [aria-current]').getAttribute('aria-label');

  await page.locator('body').click({ position: { x: 5, y: 5 } });
  await page.keyboard.press('End');
  assert.equal(await fen(), fens[7]);
  assert.equal(await current(), '4. Qxf7#');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await fen(), fens[5]);
  assert.equal(await current(), '3. Bc4');
  await page.keyboard.press('ArrowRight');
  assert.equal(await current(), '3... Nf6');
  await page.keyboard.press('Home');
  assert.equal(await fen(), fens[0]);
  // In a text box the keys are the box's own.
  await page.getByLabel('FEN', { exact: true }).press('End');
  assert.equal(await fen(), fens[0]);

  // A click on the graph at the fourth position of eight (scrolled to, as a person would).
  await page.locator('#graph').scrollIntoViewIfNeeded();
  const box = await page.locator('#graph .u-over').boundingBox();
  await page.mouse.click(box.x + (box.width * 3) / 7, box.y + box.height / 2);
  await page.waitForFunction((fen) => document.getElementById('fen').value === fen, fens[3]);
  assert.equal(await current(), '2. Qh5');

  const a1 = await square(page, 'a1').boundingBox();
  await button(page, 'Flip').click();
  await page.waitForFunction((y) => document.querySelector('rect.square[data-square="a1"]').getBoundingClientRect().y < y, a1.y);
  await button(page, 'Flip').click();
  await page.waitForFunction((y) => document.querySelector('rect.square[data-square="a1"]').getBoundingClientRect().y >= y - 1, a1.y);
});

test('two engines share the positions of a review, results kept by an older page are not read, and a second review finds them all known', async (t) => {
  // Results of the miniature's positions as a page that searched by time kept them (by
  // position alone); read as the review's, they would leave nothing to search.
  const old = MOVES.map((_, ply) => [`rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1|${['e2e4', 'e7e5', 'd1h5', 'b8c6', 'f1c4', 'g8f6', 'h5f7'].slice(0, ply).join(' ')}`,
    { movetime: 5000, score: { cp: 0 }, pv: ['a2a3'], depth: 30 }]);
  page = await session.open({
    prepare: (page) => page.addInitScript((kept) => localStorage.setItem('orvex-review-results-2', kept), JSON.stringify(old)),
  });
  assert.equal(await page.evaluate(() => localStorage.getItem('orvex-review-results-2')), null);
  const cores = await page.evaluate(() => navigator.hardwareConcurrency);
  if (cores < 2) {
    t.skip(`the browser reports ${cores} core`);
    return;
  }
  await loadPgn(page, MINIATURE);
  await reviewGame(page);
  const status = await page.locator('#review-status').textContent();
  assert.match(status, new RegExp(`^Reviewed 8 positions with ${Math.min(cores, 8)} engines in `));
  const lines = await logLines(page);
  const searched = new Map();  // engine number -> the positions it was given, each with its go
  const sent = new Map();  // engine number -> its last position sent
  for (const line of lines) {
    const command = /^\[(\d)\] > (position .*|go depth \d+)$/.exec(line);
    if (!command) continue;
    const [, engine, text] = command;
    if (text.startsWith('position')) sent.set(engine, text);
    else searched.set(engine, [...(searched.get(engine) ?? []), { position: sent.get(engine), go: text }]);
  }
  assert.ok(searched.size >= 2, `engines that searched: ${[...searched.keys()]}`);
  for (const positions of searched.values()) assert.ok(positions.length >= 2, positions.map((p) => p.position).join('\n'));
  // Each of the 7 positions with a move to search went to one engine once at the depth chosen
  // (the 8th is mate); the second look searched 3... Nf6?? again two plies deeper, from both
  // its positions, each once.
  const all = [...searched.values()].flat();
  const first = all.filter((p) => p.go === 'go depth 8').map((p) => p.position);
  assert.equal(first.length, 7);
  assert.equal(new Set(first).size, 7);
  const second = all.filter((p) => p.go !== 'go depth 8');
  assert.ok(second.every((p) => p.go === 'go depth 10'), second.map((p) => p.go).join(', '));
  assert.equal(new Set(second.map((p) => p.position)).size, second.length);
  // No position of the game stands twice, so each is given alone, by its FEN.
  const nf6 = ['e2e4', 'e7e5', 'd1h5', 'b8c6', 'f1c4'];
  for (const moves of [nf6, [...nf6, 'g8f6']]) {
    const chess = new Chess();
    for (const move of moves) chess.move(move);
    assert.ok(second.some((p) => p.position === `position fen ${chess.fen()}`), moves.join(' '));
  }
  // Every search from an empty table.
  assert.equal(lines.filter((line) => /^\[\d\] > ucinewgame$/.test(line)).length, all.length);
  // Of their reports the log shows each iteration's line, not the lines after each root move.
  const reports = lines.filter((line) => /^\[\d\] info/.test(line));
  assert.ok(reports.length >= all.length && reports.every((line) => /^\[\d\] info  nps \d+ depth \d+ /.test(line)), reports.join('\n'));

  await reviewGame(page);
  assert.match(await page.locator('#review-status').textContent(), /^Reviewed 8 positions in \d+\.\d s \(0 searched now, 8 already known/);
  assert.equal((await logLines(page)).filter((line) => /^\[\d\] > go/.test(line)).length, all.length);
});

test('two reviews of the same game, in fresh browsers with two engines and with one, give the same marks and scores', async () => {
  const reviews = [];
  for (const engines of [2, 1]) {
    page = await session.open();
    await page.goto(`${session.url}?engines=${engines}`);
    await page.getByText(/^Your move/).waitFor();
    await loadPgn(page, KASPAROV_TOPALOV);
    await reviewGame(page);
    assert.match(await page.locator('#review-status').textContent(), new RegExp(`^Reviewed 81 positions with ${engines} engines? `));
    // The marks in the list; the exported text holds every score, NAG, better line and accuracy.
    reviews.push({ marks: (await listed(page)).filter((name) => /[?!]$/.test(name)), pgn: await page.getByLabel('PGN', { exact: true }).inputValue() });
  }
  assert.ok(reviews[0].marks.length >= 2, reviews[0].marks.join(' '));
  assert.deepEqual(reviews[1].marks, reviews[0].marks);
  assert.equal(reviews[1].pgn, reviews[0].pgn);
});

test('the opening each position reaches is named, and a book move is never marked, however much it loses', async () => {
  page = await session.open();
  await loadPgn(page, '[White "Clara"]\n[Black "Dan"]\n[Result "0-1"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n');
  await reviewGame(page);
  // 2. g4 lets Black mate at once, and the table names that line.
  assert.deepEqual(await listed(page), ['1. f3', '1... e5', '2. g4', '2... Qh4#']);
  for (const [move, opening, judgement] of [
    ['1. f3', 'A00 Barnes Opening (book move)', '1. f3 is a book move.'],
    ['1... e5', 'A00 Barnes Opening (book move)', '1... e5 is a book move.'],
    ['2. g4', 'A00 Barnes Opening (book move)', '2. g4 is a book move.'],
    ['2... Qh4#', "A00 Barnes Opening: Fool's Mate (book move)", '2... Qh4# is a book move.'],
  ]) {
    await button(page, move).click();
    await page.locator('#opening', { hasText: opening }).waitFor();
    assert.equal(await page.locator('#opening').textContent(), opening);
    assert.equal(await page.locator('#judgement').textContent(), judgement);
  }
  const exported = await page.getByLabel('PGN', { exact: true }).inputValue();
  assert.match(exported, /^\[ECO "A00"\]$/m);
  assert.match(exported, /^\[Opening "Barnes Opening: Fool's Mate"\]$/m);
  assert.match(exported, /2\. g4 \{ \[%eval #-1\] \}\s+2\.\.\. Qh4#/);

  // Out of the table: the scholar's mate is named as far as the table goes, and its blunder marked.
  await loadPgn(page, MINIATURE);
  await reviewGame(page);
  await button(page, '3... Nf6??').click();
  await page.locator('#opening', { hasText: "C20 King's Pawn Game: Wayward Queen Attack" }).waitFor();
  assert.equal(await page.locator('#opening').textContent(), "C20 King's Pawn Game: Wayward Queen Attack");
  await button(page, '2. Qh5').click();
  assert.equal(await page.locator('#judgement').textContent(), '2. Qh5 is a book move.');
});

test('Level 1 misses a mate in two that Level 2 finds', async () => {
  page = await session.open();
  await page.getByLabel('Time per move').selectOption({ label: '1 s' });
  // After 1. a3 Black mates by 1... Qg1+ 2. Rxg1 Nf2#.
  await enterFen(page, '6k1/5ppp/8/2q5/8/7n/P5PP/5R1K w - - 0 1');
  for (const [level, go, mates] of [['1', 'go depth 1 movetime 1000', false], ['2', 'go depth 2 movetime 1000', true]]) {
    await page.getByLabel('Level').selectOption({ label: level });
    await enterMove(page, 'a3');
    await page.getByText('Your move (White).').waitFor();
    const reply = (await listed(page)).at(-1);
    assert.equal(reply === '1... Qg1+', mates, `Level ${level} played ${reply}`);
    assert.equal((await logLines(page)).filter((line) => line === `> ${go}`).length, 1);
    await button(page, 'Take back').click();
  }
});

test('at a phone\'s width the board, the moves and the graph are all within reach', async () => {
  page = await session.open({ viewport: PHONE });
  await loadPgn(page, MINIATURE);
  await reviewGame(page);
  await button(page, '3... Nf6??').click();
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(width <= PHONE.width, `the page is ${width} px wide`);
  for (const selector of ['#board', '#move-list', '#graph']) {
    const element = page.locator(selector);
    await element.scrollIntoViewIfNeeded();
    const box = await element.boundingBox();
    assert.ok(box.width > 200 && box.x >= 0 && box.x + box.width <= PHONE.width, `${selector}: ${JSON.stringify(box)}`);
  }
  // The pictures for the docs: a reviewed game at a phone's width and at a desktop's.
  mkdirSync(BUILD_DIR, { recursive: true });
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: path.join(BUILD_DIR, 'review-phone.png'), fullPage: true });
  await page.setViewportSize(DESKTOP);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.screenshot({ path: path.join(BUILD_DIR, 'review-desktop.png') });
});
