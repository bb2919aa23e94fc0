// SPDX-License-Identifier: GPL-3.0-or-later
// The lower levels' variety: which moves count as nearly equal to the engine's choice, and the
// draw among them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';

import { nearlyEqual, scoreValue, variedMove } from '../page/variety.mjs';

test('a score as one number: mates beyond every evaluation, a nearer mate larger', () => {
  const ordered = [{ mate: -1 }, { mate: -5 }, { cp: -900 }, { cp: 0 }, { cp: 900 }, { mate: 5 }, { mate: 1 }];
  const values = ordered.map(scoreValue);
  assert.deepEqual(values, [...values].sort((a, b) => a - b));
  assert.equal(new Set(values).size, values.length);
});

test('nearly equal: within the margin on either side of the chosen move, the margin itself included', () => {
  const values = new Map([['e2e4', 30], ['d2d4', 60], ['g1f3', 0], ['b1c3', -10], ['a2a3', -200], ['d1h5', 400]]);
  for (const [chosen, margin, want] of [
    ['e2e4', 30, ['e2e4', 'd2d4', 'g1f3']],
    ['e2e4', 40, ['e2e4', 'd2d4', 'g1f3', 'b1c3']],
    ['a2a3', 60, ['a2a3']],           // nothing near a poor choice, and nothing better drawn
    ['h2h4', 60, ['h2h4']],           // a chosen move with no value is played as it is
  ]) {
    assert.deepEqual(nearlyEqual(values, chosen, margin).sort(), want.sort(), `${chosen} ±${margin}`);
  }
});

test('the draw: each nearly equal move can come, only those, and a page that moved on keeps the engine\'s choice', async () => {
  const moves = new Chess().moves({ verbose: true });
  // Every move scores 0 but two: e2e4 +20 for the mover (-20 for the side then to move) and a2a3 -300.
  const search = async (fen) => {
    const mover = moves.find((move) => move.after === fen).lan;
    return { cp: mover === 'e2e4' ? -20 : mover === 'a2a3' ? 300 : 0 };
  };
  const drawn = new Set();
  for (let k = 0; k < moves.length; ++k) {
    drawn.add(await variedMove({ chosen: 'e2e4', moves, depth: 1, search, wanted: () => true, random: () => k / moves.length }));
  }
  assert.ok(drawn.has('e2e4') && drawn.has('d2d4') && drawn.size > 2);
  assert.ok(!drawn.has('a2a3'));
  assert.equal(await variedMove({ chosen: 'e2e4', moves, depth: 1, search, wanted: () => false, random: () => 0.5 }), 'e2e4');
  assert.equal(await variedMove({ chosen: 'e2e4', moves, depth: 8, search, wanted: () => true, random: () => 0.5 }), 'e2e4', 'Level 5 is not varied');
});
