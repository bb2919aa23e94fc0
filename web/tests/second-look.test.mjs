// SPDX-License-Identifier: GPL-3.0-or-later
// The second look before a mark, in Node: which moves get one, which positions the review
// searches again for it, and how the deeper pair judges a move in place of the first.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Game } from '../page/game.mjs';
import { SECOND_LOOK, judge, secondLookTodo, whiteView } from '../page/judgement.mjs';

const DEPTH = 10;
const DEEPER = DEPTH + SECOND_LOOK.deeper;

// A result as review.mjs keeps it: the score for the side to move and its line.
function result(score, pv, depth = DEPTH) {
  return { depth, score, pv, reached: depth };
}

test('a scored pair is judged by its second look only where the first scores ask for one', () => {
  // White plays 1. e4. [what the row shows, the results before and after it (the side to move's
  // scores) as {first, second}, the mark, whether the second look judged it].
  const cases = [
    ['a mate carried on from one position to the next needs no second look',
      { first: result({ mate: 2 }, ['d2d4']) }, { first: result({ mate: -1 }, ['g8f6']) }, '', false],
    ['a mate lost by the first scores, confirmed deeper: the blunder stands',
      { first: result({ mate: 3 }, ['d2d4']), second: result({ mate: 3 }, ['d2d4'], DEEPER) },
      { first: result({ cp: -50 }, ['g8f6']), second: result({ cp: 400 }, ['g8f6'], DEEPER) }, '??', true],
    ['a sacrifice the first scores took for a blunder, resolved deeper: no mark',
      { first: result({ cp: 50 }, ['d2d4']), second: result({ cp: 120 }, ['d2d4'], DEEPER) },
      { first: result({ cp: 300 }, ['g8f6']), second: result({ cp: -110 }, ['g8f6'], DEEPER) }, '', true],
    ['an inaccuracy by the first scores whose refutation lies deeper: a blunder',
      { first: result({ cp: 0 }, ['d2d4']), second: result({ cp: 0 }, ['d2d4'], DEEPER) },
      { first: result({ cp: 150 }, ['g8f6']), second: result({ cp: 400 }, ['g8f6'], DEEPER) }, '??', true],
    ['the deeper first choice is the move played: never marked',
      { first: result({ cp: 0 }, ['d2d4']), second: result({ cp: 0 }, ['e2e4'], DEEPER) },
      { first: result({ cp: 400 }, ['g8f6']), second: result({ cp: 400 }, ['g8f6'], DEEPER) }, '', true],
    ['the first search\'s own choice gets no second look, and no mark',
      { first: result({ cp: 0 }, ['e2e4']), second: result({ cp: 0 }, ['d2d4'], DEEPER) },
      { first: result({ cp: 400 }, ['g8f6']), second: result({ cp: 400 }, ['g8f6'], DEEPER) }, '', false],
    ['a small first drop is judged by the first pair, whatever deeper results say',
      { first: result({ cp: 0 }, ['d2d4']), second: result({ cp: 0 }, ['d2d4'], DEEPER) },
      { first: result({ cp: 20 }, ['g8f6']), second: result({ cp: 600 }, ['g8f6'], DEEPER) }, '', false],
    ['a second look at one position only leaves the first pair to judge',
      { first: result({ cp: 0 }, ['d2d4']), second: result({ cp: 0 }, ['d2d4'], DEEPER) },
      { first: result({ cp: 400 }, ['g8f6']) }, '??', false],
    ['a second look of another depth is not read',
      { first: result({ cp: 0 }, ['d2d4']), second: result({ cp: 0 }, ['d2d4'], DEEPER + 2) },
      { first: result({ cp: 400 }, ['g8f6']), second: result({ cp: 0 }, ['g8f6'], DEEPER + 2) }, '??', false],
  ];
  const game = new Game();
  game.play('e4');
  for (const [name, before, after, mark, second] of cases) {
    const kept = new Map([[game.start, before], [game.mainline[0], after]].map(([node, r]) => [node, { ...r.first, second: r.second }]));
    const [entry] = judge(game.start, game.mainline, (node) => kept.get(node)).moves;
    assert.equal(entry.mark?.sign ?? '', mark, name);
    assert.equal(entry.secondLook, second, name);
    // The score shown after the move stays the first search's, as the graph shows it.
    assert.deepEqual(entry.white, whiteView(after.first, 'b'), name);
    if (mark) assert.equal(entry.better.uci, (second ? before.second : before.first).pv[0], name);
  }
});

test('the review searches again the positions around the moves that want a second look, once', () => {
  const game = new Game();
  for (const san of ['e4', 'e5', 'Qh5', 'Nc6', 'Bc4', 'Nf6', 'Qxf7#']) game.play(san);
  // First scores for the side to move: the first five moves lose little or nothing, 3... Nf6
  // much (positions 5 and 6), and 4. Qxf7# ends on a mate the rules decide (position 7).
  const scores = [{ cp: 20 }, { cp: -30 }, { cp: 40 }, { cp: -60 }, { cp: 30 }, { cp: -40 }, { mate: 1 }];
  const nodes = [game.start, ...game.mainline];
  const line = nodes.map((node, ply) => ({
    fen: node.fen,
    move: nodes[ply + 1]?.move.lan,
    result: ply < 7 ? result(scores[ply], ['a2a3']) : { rules: 'checkmate', score: { mate: 0 }, pv: [] },
  }));
  assert.deepEqual(secondLookTodo(line, DEPTH), [5, 6]);
  // A position with its second look is not searched again; one with a look of another depth is.
  line[5].result = { ...line[5].result, second: result({ cp: -35 }, ['d7d6'], DEEPER) };
  line[6].result = { ...line[6].result, second: result({ mate: 1 }, ['h5f7'], DEEPER + 1) };
  assert.deepEqual(secondLookTodo(line, DEPTH), [6]);
  // Nothing wants a look in a line whose scores hold, nor where the move played was the first
  // search's own choice.
  assert.deepEqual(secondLookTodo(line.slice(0, 5), DEPTH), []);
  line[5].result = { ...line[5].result, pv: ['g8f6'] };
  assert.deepEqual(secondLookTodo(line, DEPTH), []);
});
