// SPDX-License-Identifier: GPL-3.0-or-later
// The line that sets the engine's board for the review's verdict on a position: the position
// alone until one has stood twice, then the moves from that second time, so a position met once
// before is no draw for the engine, and a third time still is.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Game } from '../page/game.mjs';

test('the review gives the engine the game\'s moves only from the first position that stood twice', () => {
  const game = new Game();
  const after = [];
  for (const san of ['Nf3', 'Nf6', 'Ng1', 'Ng8', 'Nc3', 'Nc6']) {
    game.play(san);
    after.push(game.current);
  }
  const cases = [
    // [the position after the move, the command]
    ['1. Nf3: nothing stood twice', after[0], `position fen ${after[0].fen}`],
    ['2. Ng1: its position stood once, after nothing', after[2], `position fen ${after[2].fen}`],
    ['2... Ng8: the start again, from where the line begins',
      after[3], 'position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4 3'],
    ['3. Nc3 Nc6: the moves since', after[5],
      'position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4 3 moves b1c3 b8c6'],
  ];
  for (const [name, node, command] of cases) assert.equal(game.verdictCommandFor(node), command, name);
  // Play still gives the whole game.
  assert.equal(game.commandFor(after[5]), 'position startpos moves g1f3 g8f6 f3g1 f6g8 b1c3 b8c6');
});

test('a game from a set-up position starts the line at that position once it stands twice', () => {
  const start = '4k3/8/8/8/8/8/8/4K2R w K - 0 1';
  const game = new Game(start);
  for (const san of ['Ke2', 'Ke7', 'Ke1', 'Ke8', 'Rh2']) game.play(san);
  // The king's walk lost the castling right, so the position after 2... Ke8 is new, not the start.
  assert.equal(game.verdictCommandFor(game.current), `position fen ${game.current.fen}`);
});
