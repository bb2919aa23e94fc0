// SPDX-License-Identifier: GPL-3.0-or-later
// Set up a position by hand, as a person does: pieces dragged on the editor's board, placed
// from the palette and taken off with clicks, the side to move and castling chosen, and the
// position checked before it takes the page's board.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserSession, button, drag, square } from './browser.mjs';

const session = browserSession();

const EDITOR = '#editor-board';

async function clickSquare(page, name) {
  await square(page, name, EDITOR).click();
}

test('a position set up by hand: dragged, placed and removed pieces, the side to move and castling; a position without a king is refused', async () => {
  const page = await session.open();
  await page.getByText('Your move (White).').waitFor();
  await button(page, 'Set up a position').click();
  // From the position on the board: a pawn dragged, and Black to move.
  await drag(page, 'e2', 'e4', EDITOR);
  await page.getByLabel('Side to move').selectOption({ label: 'Black' });
  await button(page, 'Use this position').click();
  const fen = page.getByLabel('FEN', { exact: true });
  await page.waitForFunction(() => document.getElementById('fen').value === 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1');
  assert.equal(await page.locator('#editor').isHidden(), true);

  // An empty board with two kings and a rook placed by clicks; a slip taken off again.
  await button(page, 'Set up a position').click();
  await button(page, 'Empty board').click();
  await button(page, 'White king').click();
  await clickSquare(page, 'e1');
  await button(page, 'Black king').click();
  await clickSquare(page, 'e8');
  await button(page, 'White rook').click();
  await clickSquare(page, 'a1');
  await clickSquare(page, 'h1');
  await clickSquare(page, 'h1');  // the same piece again takes it off
  await page.getByLabel('White O-O-O', { exact: true }).check();
  await page.getByLabel('Black O-O', { exact: true }).check();  // no black rook on h8: dropped, and said
  await page.getByLabel('Side to move').selectOption({ label: 'White' });
  await button(page, 'Use this position').click();
  await page.waitForFunction(() => document.getElementById('fen').value === '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1');
  assert.match(await page.locator('#fen-message').textContent(), /k/);

  // Without the black king the position is refused and the board keeps its game.
  await button(page, 'Set up a position').click();
  await button(page, 'Remove').click();
  await clickSquare(page, 'e8');
  await button(page, 'Use this position').click();
  await page.locator('#editor-message').filter({ hasText: /^Not a position to play: / }).waitFor();
  assert.equal(await fen.inputValue(), '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1');
  await button(page, 'Close').click();
  assert.equal(await page.locator('#editor').isHidden(), true);
});
