// SPDX-License-Identifier: GPL-3.0-or-later
// The Why panel in the system's chromium: the breakdown of the evaluation of the analysed
// position and of the end of the engine's line, and in a reviewed game of the ends of the
// better line and of the line after a blunder, every figure held to the engine's own
// breakdown of the same position, computed here under Node by the same module.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, test } from 'node:test';
import { Chess } from 'chess.js';

import {
  BUILD_DIR, MINIATURE, MOVES, WEB_DIR, browserSession, button, enterFen, figure, loadPgn, reviewGame,
} from './browser.mjs';

const { Explainer } = await import(pathToFileURL(path.join(WEB_DIR, 'orvex-explain.mjs')));

// A middle game with something in every group (docs/evaluation.md works it through).
const EXAMPLE = '3q1rk1/1p2bppp/1pn5/3P2N1/2B5/8/4QPPP/5K1R w - - 0 1';

// One browser for the file; a test fails on an error, a failed request or one off the server in its page.
const session = browserSession();
let page;

// The engine's breakdown of a position, computed here under Node.
const explainer = new Explainer();
after(() => explainer.close());

function whyCard() {
  return page.getByRole('region', { name: 'Why' });
}

// The panel as shown, once its columns have the titles `titles`, with all its terms: each
// row's name with the values written in it.
async function readPanel(titles) {
  const table = whyCard().getByRole('table');
  await page.waitForFunction((titles) => JSON.stringify([...document.querySelectorAll('#why-table thead th')]
    .slice(1).map((cell) => cell.firstChild.textContent)) === JSON.stringify(titles), titles);
  const more = whyCard().getByRole('button', { name: /^Show all \d+ terms$/ });
  if (await more.isVisible()) {
    await more.click();
    await whyCard().getByRole('button', { name: 'Show the 8 largest' }).waitFor();
  }
  return table.evaluate((element) => ({
    titles: [...element.tHead.rows[0].cells].slice(1).map((cell) => cell.firstChild.textContent),
    rows: [...element.querySelectorAll('tbody tr, tfoot tr')].map((row) => [row.cells[0].textContent, ...[...row.cells].slice(1).map((cell) => cell.textContent)]),
  }));
}

// The engine's names of its terms, as a player says them.
const PLAIN = { placement: 'squares', reach: 'activity', 'king pressure': 'attack on the king', 'trapped rook': 'rook shut in', 'free files': 'open files' };

// What the panel must show for the engine's breakdown of a position: each part as White's
// share less Black's in pawns, the material, and the static score as the total.
async function expected(fen) {
  const breakdown = await explainer.explain(fen);
  const pawns = (value) => (Math.abs(value) < 0.005 ? '0.00' : `${value > 0 ? '+' : '-'}${Math.abs(value).toFixed(2)}`);
  const terms = new Map(breakdown.terms.map((term) => [
    `${term.group[0].toUpperCase()}${term.group.slice(1)}: ${PLAIN[term.part] ?? term.part}`,
    pawns((term.white - term.black) / (breakdown.unitsPerCentipawn * 100)),
  ]));
  terms.set('Material', pawns((breakdown.material.white - breakdown.material.black) / 100));
  terms.set('Total (the position as it stands)', pawns(breakdown.staticScore / 100));
  return { terms, total: pawns(breakdown.staticScore / 100) };
}

// Every row of column `k` holds the engine's figure, the total is the static score, and a
// term left out of the table is even in this column.
function agree(panel, k, want, label) {
  for (const row of panel.rows) {
    if (row[k + 1] === '–') continue;
    assert.equal(row[k + 1], want.terms.get(row[0]), `${label}: ${row[0]}`);
  }
  assert.equal(panel.rows.at(-1)[0], 'Total (the position as it stands)');
  assert.equal(panel.rows.at(-1)[k + 1], want.total, `${label}: the total`);
  const listed = new Set(panel.rows.map((row) => row[0]));
  for (const [name, value] of want.terms) if (!listed.has(name)) assert.equal(value, '0.00', `${label}: ${name} left out`);
}

// The position at the end of a line in SAN ("3... g6 4. Qf3 Nf6") from `fen`.
function endOf(fen, line) {
  const chess = new Chess(fen);
  for (const word of line.split(' ')) if (!/^\d+\.(\.\.)?$/.test(word)) chess.move(word.replace(/[?!]+$/, ''));
  return chess.fen();
}

const size = (text) => Math.abs(Number(text));

test('the Why panel breaks down the analysed position and the end of the engine\'s line, and its totals are the static scores', async () => {
  page = await session.open();
  await enterFen(page, EXAMPLE);
  await button(page, 'Analyse').click();
  await page.waitForFunction(() => Number(document.getElementById('depth').textContent.split('/')[0]) >= 8);
  await button(page, 'Stop').click();
  await page.waitForFunction(() => document.getElementById('best').textContent !== '–');

  const line = await figure(page, 'Line').textContent();
  await whyCard().getByText(`Line's end: after ${line}.`).waitFor();
  const panel = await readPanel(['Board', "Line's end"]);
  agree(panel, 0, await expected(EXAMPLE), 'the board');
  agree(panel, 1, await expected(endOf(EXAMPLE, line)), "the line's end");
  assert.equal(panel.rows.find((row) => row[0] === 'Total (the position as it stands)')[1], '-1.09');  // docs/evaluation.md's table
  // The largest difference between the sides first, in either column.
  const terms = panel.rows.slice(0, -2).map((row) => Math.max(size(row[1]), size(row[2])));
  assert.deepEqual(terms, [...terms].sort((a, b) => b - a));

  // The eight largest until the person asks for all: the picture for the docs shows them.
  await whyCard().getByRole('button', { name: 'Show the 8 largest' }).click();
  assert.equal(await whyCard().locator('tbody tr').count(), 8);
  mkdirSync(BUILD_DIR, { recursive: true });
  await whyCard().screenshot({ path: path.join(BUILD_DIR, 'why-panel.png') });
});

test('in a reviewed game the Why panel shows what a blunder changed, and follows the move shown', async () => {
  page = await session.open();
  await loadPgn(page, MINIATURE);
  await reviewGame(page);

  await button(page, '3... Nf6??').click();
  const judgement = await page.locator('#judgement').textContent();
  const [, better, betterLine] = /Better was (\S+ \S+): (.*)$/.exec(judgement);
  const panel = await readPanel([`Better ${better}`, 'Played 3... Nf6??']);
  const note = await page.locator('#why-note').textContent();
  const playedLine = /Played 3\.\.\. Nf6\?\?: after (.*?)\.(?: Even|$)/.exec(note)[1];
  assert.ok(note.startsWith(`Better ${better}: after ${betterLine}.`), note);
  const beforeMove = new Chess();
  for (const san of MOVES.slice(0, 5)) beforeMove.move(san);
  agree(panel, 0, await expected(endOf(beforeMove.fen(), betterLine)), 'the better line');
  agree(panel, 1, await expected(endOf(beforeMove.fen(), playedLine)), 'the played line');
  // The material leads when the two lines end with other material; then what the move changed most.
  const material = panel.rows.findIndex((row) => row[0] === 'Material');
  const materialChanged = Math.abs(Number(panel.rows[material][2]) - Number(panel.rows[material][1])) >= 0.5;
  assert.equal(material, materialChanged ? 0 : panel.rows.length - 2);
  const changes = panel.rows.slice(0, -1).filter((row) => row[0] !== 'Material').map((row) => Math.abs(Number(row[2]) - Number(row[1])));
  for (let k = 1; k < changes.length; ++k) assert.ok(changes[k] <= changes[k - 1] + 0.011, `${changes}`);

  // Another position shown (the first): the board and the end of the review's line there.
  await page.keyboard.press('Home');
  await page.getByText('White to move.').waitFor();
  const shown = await readPanel(['Board', "Line's end"]);
  agree(shown, 0, await expected(new Chess().fen()), 'the first position');
  const line = /Line's end: after (.*?)\.(?: Even|$)/.exec(await page.locator('#why-note').textContent())[1];
  agree(shown, 1, await expected(endOf(new Chess().fen(), line)), "the review's line from the first position");
});
