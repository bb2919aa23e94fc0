// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a real browser (the system's chromium), used as a person uses it: squares
// clicked or dragged, boxes and buttons found by their visible names, and only what the page
// shows is checked. Any console error fails the test that caused it.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { Chess } from 'chess.js';

import {
  BUILD_DIR, DESKTOP, PHONE, browserSession, changedWorkers, drag, engineId, engineName, enterFen, enterMove, figure, logLines, square, stopAndTime,
} from './browser.mjs';

// The engine answers "go movetime 100" within the 100 ms; this allows for the way there and
// back (the input channel, the worker's message, the page's own work) on a loaded machine.
const MOVETIME_MS = 100;
const REPLY_MARGIN_MS = 400;

// One browser for the file; a test fails on an error, a failed request or one off the server in its page.
const session = browserSession();
let page;

// The moves of the game so far, read from the PGN box.
async function movesPlayed() {
  const chess = new Chess();
  chess.loadPgn(await page.getByLabel('PGN', { exact: true }).inputValue());
  return chess.history();
}

// How long the engine took over each of its moves: from the status saying it thinks to the
// status giving the turn back, by the page's clock.
async function replyTimes() {
  const history = await page.evaluate(() => window.statusHistory);
  const times = [];
  let thinking = null;
  for (const { text, at } of history) {
    if (text.endsWith('is thinking…')) thinking ??= at;
    else if (text.startsWith('Your move') && thinking !== null) {
      times.push(at - thinking);
      thinking = null;
    }
  }
  return times;
}

// Plays a move through the Move box and waits for the engine's reply.
async function playAndWait(text) {
  const count = (await movesPlayed()).length + 2;
  await enterMove(page, text);
  await page.waitForFunction((count) => {
    const moves = document.getElementById('pgn').value.replace(/\[[^\]]*\]/g, '').match(/[A-Za-z][^\s.]*/g) || [];
    return moves.length >= count && document.getElementById('status').textContent.startsWith('Your move');
  }, count);
}

test('the page loads without an error and names the engine by the name and version it greets with', async () => {
  page = await session.open();
  assert.match(engineName(), /^Orvex \d+\.\d+\.\d+$/);
  assert.equal(await page.locator('#engine-name').textContent(), engineName());
  await page.getByText('Your move (White).').waitFor();
  assert.equal(await page.locator('.pieces-layer .piece').count(), 32);
  const name = engineId();
  const lines = await logLines(page);
  // The engine greets as it starts, before or after the page's "uci" has reached the log.
  const greeting = lines.findIndex((line) => /^Orvex \S+ by /.test(line));
  assert.ok(greeting >= 0 && greeting < lines.indexOf(`id name ${name}`), lines.join('\n'));
  assert.deepEqual(lines.filter((_, k) => k !== greeting).slice(0, 2), ['> uci', `id name ${name}`]);
  assert.ok(lines.includes('uciok'), lines.join('\n'));
});

test('a short game as Black: the board turns, and every reply is legal and in time', async () => {
  page = await session.open();
  await page.getByLabel('Play as').selectOption('Black');
  await page.getByLabel('Time per move').selectOption({ label: '0.1 s' });
  await page.getByRole('button', { name: 'New game' }).click();

  // Black's side at the bottom: a8 below a1, h8 left of a8.
  const a1 = await square(page, 'a1').boundingBox();
  const a8 = await square(page, 'a8').boundingBox();
  const h8 = await square(page, 'h8').boundingBox();
  assert.ok(a8.y > a1.y && h8.x < a8.x, 'the board shows Black at the bottom');

  await page.getByText('Your move (Black).').waitFor();
  assert.equal((await movesPlayed()).length, 1);

  // Our moves by two clicks, by SAN and by coordinates in the Move box; each must be answered.
  const ours = [
    async () => {
      const chess = new Chess();
      chess.loadPgn(await page.getByLabel('PGN', { exact: true }).inputValue());
      const reply = chess.moves({ verbose: true }).find((move) => move.from === 'g8');
      await square(page, reply.from).click();
      await square(page, reply.to).click();
    },
    async () => {
      const chess = new Chess();
      chess.loadPgn(await page.getByLabel('PGN', { exact: true }).inputValue());
      const san = chess.moves().find((move) => /^[a-h][3-6]$/.test(move));
      await enterMove(page, san);
    },
    async () => {
      const chess = new Chess();
      chess.loadPgn(await page.getByLabel('PGN', { exact: true }).inputValue());
      const move = chess.moves({ verbose: true }).find((candidate) => !candidate.captured && candidate.piece !== 'k');
      await enterMove(page, move.lan);
    },
  ];
  for (const [k, play] of ours.entries()) {
    await play();
    await page.waitForFunction((count) => {
      const moves = document.getElementById('pgn').value.replace(/\[[^\]]*\]/g, '').match(/[A-Za-z][^\s.]*/g) || [];
      return moves.length >= count && document.getElementById('status').textContent.startsWith('Your move');
    }, 2 * k + 3);
    assert.equal((await movesPlayed()).length, 2 * k + 3);  // read back through chess.js: all legal
  }
  const times = await replyTimes();
  assert.equal(times.length, 4);
  for (const ms of times) assert.ok(ms < MOVETIME_MS + REPLY_MARGIN_MS, `a reply took ${ms.toFixed(0)} ms: ${times}`);
  assert.equal((await logLines(page)).filter((line) => line === '> go movetime 100').length, 4);
});

test('Stop makes the engine play its move at once', async () => {
  page = await session.open();
  await page.getByLabel('Time per move').selectOption({ label: '10 s' });
  await enterMove(page, 'd4');
  await page.waitForFunction(() => Number(document.getElementById('depth').textContent.split('/')[0]) >= 6);
  const { ms } = await stopAndTime(page);
  assert.ok(ms < 200, `Stop took ${ms.toFixed(1)} ms`);
  await page.getByText('Your move (White).').waitFor();
  assert.equal((await movesPlayed()).length, 2);
});

test('a mate on the board ends the game; Take back restores the position before it', async () => {
  page = await session.open();
  const before = '6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1';
  await enterFen(page, before);
  await page.getByText('Your move (White).').waitFor();
  await drag(page, 'a1', 'a8');
  await page.getByText('Checkmate: White wins.').waitFor();
  assert.equal(await page.locator('.marker-check').count(), 1);
  assert.equal(await page.locator('.marker-last-move').count(), 2);
  assert.match(await page.getByLabel('PGN', { exact: true }).inputValue(), /1\. Ra8# 1-0/);
  // Nothing moves on a finished game.
  await enterMove(page, 'Kf1');
  await page.getByText('The game is over.').waitFor();

  await page.getByRole('button', { name: 'Take back' }).click();
  await page.getByText('Your move (White).').waitFor();
  assert.equal(await page.getByLabel('FEN', { exact: true }).inputValue(), before);
  await page.locator('.pieces-layer g[data-square="a1"] use.piece[href="#wr"]').waitFor();
  await page.locator('.pieces-layer g[data-square="a8"]').waitFor({ state: 'detached' });
  await page.locator('.marker-check').waitFor({ state: 'detached' });
});

test('a pawn that reaches the last rank asks for its piece', async () => {
  page = await session.open();
  await enterFen(page, '8/4P1k1/8/8/8/8/8/4K3 w - - 0 1');
  await square(page, 'e7').click();
  await square(page, 'e8').click();
  await page.getByRole('button', { name: 'Knight' }).click();
  await page.waitForFunction(() => document.getElementById('pgn').value.includes('e8=N'));
  await page.locator('.pieces-layer g[data-square="e8"] use.piece[href="#wn"]').waitFor();
  await page.locator('.pieces-layer use.piece[href="#wp"]').waitFor({ state: 'detached' });
});

test('Analyse shows the depth and the line; Stop brings the best move within 200 ms', async () => {
  page = await session.open();
  await page.getByLabel('Time per move').selectOption({ label: '0.1 s' });
  await playAndWait('e4');
  await playAndWait('Nf3');
  const position = await page.getByLabel('FEN', { exact: true }).inputValue();
  await page.getByRole('button', { name: 'Analyse' }).click();
  await page.waitForFunction(() => /^(\d+)/.test(document.getElementById('depth').textContent)
    && Number(document.getElementById('depth').textContent.split('/')[0]) >= 8);
  assert.match(await figure(page, 'Score').textContent(), /^([+-]\d+\.\d\d|0\.00|#-?\d+)$/);
  assert.match(await figure(page, 'Line').textContent(), /^3\. \S+ \S+ 4\. /);
  assert.match(await figure(page, 'Nodes').textContent(), /^\d{1,3}(,\d{3})*$/);
  assert.match(await figure(page, 'Speed').textContent(), /^(\d+ N|\d+ kN|\d+\.\d\d MN)\/s$/);
  // No position of the game has stood twice: Analyse gives the engine the position alone (play
  // gave it the whole game).
  const sent = (await logLines(page)).filter((line) => line.startsWith('> position'));
  assert.equal(sent.at(-1), `> position fen ${position}`);
  assert.ok(sent.includes('> position startpos moves e2e4'), sent.join('\n'));
  const { ms, best } = await stopAndTime(page);
  assert.ok(ms < 200, `Stop took ${ms.toFixed(1)} ms`);
  assert.ok(new Chess(position).moves().includes(best), `best move ${best}`);
  await page.getByText('Your move (White).').waitFor();

  // The picture for the README: the analysis at a desktop's width and at a phone's.
  mkdirSync(BUILD_DIR, { recursive: true });
  await page.screenshot({ path: path.join(BUILD_DIR, 'page-desktop.png') });
  await page.setViewportSize(PHONE);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.screenshot({ path: path.join(BUILD_DIR, 'page-phone.png'), fullPage: true });
  await page.setViewportSize(DESKTOP);
});

test("scores and lines are shown from White's side, mates in moves", async () => {
  page = await session.open();
  for (const [fen, score, line] of [
    // The engine, searching for Black, reports about -11 pawns, "mate -1", "mate -2" and
    // "mate 2" here: mates in moves, from the side to move.
    ['4k3/8/8/8/8/8/3Q4/4K3 b - - 0 1', /^\+1\d\.\d\d$/, /^1\.\.\. K\S+ 2\. /],
    ['k7/8/1K6/8/8/8/8/7R b - - 0 1', /^#1$/, /^1\.\.\. Kb8 2\. Rh8#$/],
    ['k7/8/1K6/8/8/8/8/2R5 b - - 0 1', /^#2$/, /^1\.\.\. Kb8 2\. \S+ K\S+ 3\. \S+#$/],
    ['K7/8/1k6/8/8/8/8/1r6 b - - 0 1', /^#-2$/, /^1\.\.\. \S+ 2\. \S+ \S+#$/],
  ]) {
    await enterFen(page, fen);
    await page.getByRole('button', { name: 'Analyse' }).click();
    // A search that has found the mate ends by itself, even an infinite one.
    await page.waitForFunction(() => document.getElementById('best').textContent !== '–'
      || Number(document.getElementById('depth').textContent.split('/')[0]) >= 6);
    assert.match(await figure(page, 'Score').textContent(), score);
    assert.match(await figure(page, 'Line').textContent(), line);
    const stop = page.getByRole('button', { name: 'Stop' });
    if (await stop.isEnabled()) await stop.click();
    await page.getByText('Your move (Black).').waitFor();
  }
});

test('a malformed FEN gets its message and is not sent; the engine still answers', async () => {
  page = await session.open();
  await page.getByLabel('Time per move').selectOption({ label: '0.1 s' });
  for (const [fen, message] of [
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1', /Not a position: .*piece/i],
    ['8/8/8/8/8/8/8/8 w - - 0 1', /Not a position: .*king/i],
    ['4k3/8/8/8/8/8/8/R3K3 b - - 0 1 extra', /Not a position: a FEN has six fields/],
    ['4k3/8/8/8/8/8/8/4R1K1 w - - 0 1', /Not a position: Black's king is in check, but it is White's turn/],
  ]) {
    await enterFen(page, fen);
    await page.getByText(message).waitFor();
  }
  assert.deepEqual((await logLines(page)).filter((line) => line.startsWith('> position fen')), []);

  await playAndWait('e4');
});

test('an engine that ends is noticed, and a fresh one takes over', async () => {
  // The first engine is started with an argument it refuses: it writes its usage line and
  // ends with status 2, as a native engine would.
  const workers = changedWorkers([`const start = self.onmessage;
    self.onmessage = (event) => start({ data: { ...event.data, args: ['bench', 'nonsense'] } });`]);
  page = await session.open(workers);
  await page.getByText(/^The engine ended \(exit status 2: usage: orvex .*\)\. A fresh one was started\.$/).waitFor();
  assert.equal(workers.started(), 2);
  await page.getByLabel('Time per move').selectOption({ label: '0.1 s' });
  await playAndWait('d4');
});
