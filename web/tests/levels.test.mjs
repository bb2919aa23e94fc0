// SPDX-License-Identifier: GPL-3.0-or-later
// Levels 1 to 3 vary their play among nearly equal moves: the same first move no longer brings
// the same game, and no clearly worse move comes.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserSession, button, enterMove } from './browser.mjs';

const session = browserSession();

// Black's replies to 1. e4 that Level 1 scores within its 60 centipawns of its own choice
// (the knights' moves, -30 to -74 for Black at depth 1; 1... e5 is -91, the rest lower).
const NEAR = new Set(['Nc6', 'Nf6', 'Na6', 'Nh6']);

test('Level 1 answers the same first move in more than one way, always with a nearly equal move', async () => {
  const page = await session.open();
  await page.getByText('Your move (White).').waitFor();
  await page.getByLabel('Level').selectOption({ label: '1' });
  const replies = [];
  for (let game = 0; game < 8; ++game) {
    if (game > 0) await button(page, 'New game').click();
    await page.getByText('Your move (White).').waitFor();
    await enterMove(page, 'e4');
    await page.waitForFunction(() => / w \S+ \S+ \d+ 2$/.test(document.getElementById('fen').value));
    replies.push(await page.locator('#move-list button').nth(1).getAttribute('aria-label'));
  }
  const moves = replies.map((name) => name.split(' ')[1]);
  assert.ok(moves.every((move) => NEAR.has(move)), moves.join(' '));
  assert.ok(new Set(moves).size >= 2, moves.join(' '));
});
