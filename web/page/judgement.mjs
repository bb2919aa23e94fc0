// SPDX-License-Identifier: GPL-3.0-or-later
// How a reviewed game's moves are judged. A position's result is the engine's score for the
// side to move (centipawns, or a mate in moves, as it writes them) with its best line, or the
// rules' verdict on a position with no legal move. Each move is judged by how much it lowered
// the mover's winning chance, the logistic the free chess sites use:
//   Win% = 50 + 50 * (2 / (1 + exp(-0.00368208 * cp)) - 1), a mate at 0 or 100,
// a drop of 10 points an inaccuracy (?!, $6), 20 a mistake (?, $2), 30 a blunder (??, $4).
// The engine's own first choice is never marked, nor a book move (openings.mjs). The average centipawn loss counts scores
// clamped to ±1000 (a mate at the clamp). A move's accuracy, 0 to 100, falls with its drop:
//   accuracy = 103.1668 * exp(-0.04354 * drop) - 3.1669, clamped to 0..100,
// the curve the free sites use; a side's accuracy is the mean over its judged moves.
//
// A second look before a mark: a move whose scores lower the mover's Win% by SECOND_LOOK.from
// points or more has both its positions searched again SECOND_LOOK.deeper plies deeper
// (review.mjs), and that deeper pair alone judges it: its drop, its mark, the better move.
// Which moves get it depends only on the first scores, so the marks stay a function of the
// game and the depth. Close drops are where depth misleads most: a sacrifice whose point lies
// past the horizon, a refutation just beyond it, a mate that does not carry on.
import { sanLine } from './game.mjs';

const CLAMP = 1000;
const MARKS = [
  { least: 30, sign: '??', nag: 4, name: 'blunder' },
  { least: 20, sign: '?', nag: 2, name: 'mistake' },
  { least: 10, sign: '?!', nag: 6, name: 'inaccuracy' },
];
export const MARK_NAMES = MARKS.map((mark) => mark.name).reverse();
// `nodes`: the most work a deeper search may take (review.mjs); past it, the deepest iteration
// within it serves. A few wild positions take a hundred times the usual at two plies more.
export const SECOND_LOOK = { from: 10, deeper: 2, nodes: 16000000 };

// The score from White's side: {cp} or {mate: moves, winner: 'w' | 'b'} (moves 0: mated on
// the board). `turn` is the side to move in the position.
export function whiteView(result, turn) {
  const score = result.score;
  if ('mate' in score) {
    const moverWins = score.mate > 0;
    const winner = moverWins === (turn === 'w') ? 'w' : 'b';
    return { mate: Math.abs(score.mate), winner };
  }
  return { cp: turn === 'w' ? score.cp : -score.cp };
}

export function winPercent(white) {
  if ('mate' in white) return white.winner === 'w' ? 100 : 0;
  return 50 + 50 * (2 / (1 + Math.exp(-0.00368208 * white.cp)) - 1);
}

// A move's accuracy from its drop of the mover's Win% (a gain counts as no drop).
export function moveAccuracy(drop) {
  const accuracy = 103.1668 * Math.exp(-0.04354 * Math.max(0, drop)) - 3.1669;
  return Math.max(0, Math.min(100, accuracy));
}

function clampedCp(white) {
  if ('mate' in white) return white.winner === 'w' ? CLAMP : -CLAMP;
  return Math.max(-CLAMP, Math.min(CLAMP, white.cp));
}

// The PGN's %eval: pawns from White's side ("0.17", "-1.20"), a mate in moves ("#3", "#-3";
// "#0" and "#-0" once the side to move is mated).
export function evalText(white) {
  if ('mate' in white) return `#${white.winner === 'w' ? '' : '-'}${white.mate}`;
  return (white.cp / 100).toFixed(2);
}

// As the page shows it: "+0.17", "-1.20", "0.00", "#3", "#-3"; a mate on the board as the result.
export function scoreText(white) {
  if ('mate' in white) {
    if (white.mate === 0) return white.winner === 'w' ? '1-0' : '0-1';
    return evalText(white);
  }
  if (white.cp === 0) return '0.00';
  return (white.cp > 0 ? '+' : '') + evalText(white);
}

// The mover's drop of Win% from the result before a move to the result after it.
function drop(mover, resultBefore, resultAfter) {
  const sign = mover === 'w' ? 1 : -1;
  return sign * (winPercent(whiteView(resultBefore, mover)) - winPercent(whiteView(resultAfter, mover === 'w' ? 'b' : 'w')));
}

// Whether `move` (UCI) of `mover` between these two first results wants a second look: its
// drop reaches SECOND_LOOK.from, and it is not the first search's own choice (which is never
// marked: a deeper look could only take a mark away from it, never confirm one).
export function wantsSecondLook(mover, move, resultBefore, resultAfter) {
  return resultBefore.pv?.[0] !== move && drop(mover, resultBefore, resultAfter) >= SECOND_LOOK.from;
}

// A result's second look, if it has one at the depth its first search asks for; a position
// with no legal move is its own (the rules need no deeper look).
export function secondLookOf(result) {
  if (result.rules) return result;
  const second = result.second;
  return second && second.depth === result.depth + SECOND_LOOK.deeper ? second : null;
}

// The positions of a line (each {fen, result, move}, in order, every one with its first result
// at `depth`, `move` the UCI move played from it) that the second look must search: the
// indexes of both positions of every move that wants one, but for those with that look
// already and those the rules decided.
export function secondLookTodo(line, depth) {
  const wanted = new Set();
  for (let k = 0; k + 1 < line.length; k++) {
    if (wantsSecondLook(line[k].fen.split(' ')[1], line[k].move, line[k].result, line[k + 1].result)) wanted.add(k).add(k + 1);
  }
  return [...wanted].sort((a, b) => a - b)
    .filter((k) => !line[k].result.rules && line[k].result.second?.depth !== depth + SECOND_LOOK.deeper);
}

// The pair of results that judges a move: the second look's when the move wants one and both
// positions have it, else the first.
function judgingPair(mover, move, resultBefore, resultAfter) {
  if (!wantsSecondLook(mover, move, resultBefore, resultAfter)) return [resultBefore, resultAfter, false];
  const before = secondLookOf(resultBefore);
  const after = secondLookOf(resultAfter);
  return before && after ? [before, after, true] : [resultBefore, resultAfter, false];
}

// Judges the moves `nodes` (a line of the game, from its first move). resultOf(node) is the
// result of the position after `node` (the game's start node: its first position), or null.
// Returns {moves: [{node, white, loss, cpLoss, accuracy, mark, better, book, secondLook}],
// summary: {w, b}}; a move is judged only when both its positions have results, by the second
// look where it has one (secondLook true; `white` stays the first score, as the graph shows
// it). `book`: the book moves of `nodes`.
export function judge(start, nodes, resultOf, book = new Set()) {
  const summary = {};
  for (const side of ['w', 'b']) {
    summary[side] = { inaccuracy: 0, mistake: 0, blunder: 0, moves: 0, cpLoss: 0, acpl: null, accuracySum: 0, accuracy: null };
  }
  const moves = [];
  let before = start;
  for (const node of nodes) {
    const mover = node.move.color;
    const firstBefore = resultOf(before);
    const firstAfter = resultOf(node);
    const entry = { node, white: null, loss: null, cpLoss: null, accuracy: null, mark: null, better: null, book: book.has(node), secondLook: false };
    if (firstAfter) entry.white = whiteView(firstAfter, mover === 'w' ? 'b' : 'w');
    if (firstBefore && firstAfter) {
      const [resultBefore, resultAfter, second] = judgingPair(mover, node.move.lan, firstBefore, firstAfter);
      entry.secondLook = second;
      const white = whiteView(resultAfter, mover === 'w' ? 'b' : 'w');
      const whiteBefore = whiteView(resultBefore, mover);
      const sign = mover === 'w' ? 1 : -1;
      entry.loss = sign * (winPercent(whiteBefore) - winPercent(white));
      entry.cpLoss = Math.max(0, sign * (clampedCp(whiteBefore) - clampedCp(white)));
      entry.accuracy = moveAccuracy(entry.loss);
      const best = resultBefore.pv?.[0];
      if (best && best !== node.move.lan && !entry.book) {
        entry.mark = MARKS.find((mark) => entry.loss >= mark.least) ?? null;
        if (entry.mark) {
          entry.better = { uci: best, san: sanLine(before.fen, [best]), line: sanLine(before.fen, resultBefore.pv), pv: resultBefore.pv };
          ++summary[mover][entry.mark.name];
        }
      }
      summary[mover].moves += 1;
      summary[mover].cpLoss += entry.cpLoss;
      summary[mover].accuracySum += entry.accuracy;
    }
    moves.push(entry);
    before = node;
  }
  for (const side of ['w', 'b']) {
    const s = summary[side];
    if (s.moves) {
      s.acpl = Math.round(s.cpLoss / s.moves);
      s.accuracy = s.accuracySum / s.moves;
    }
  }
  return { moves, summary };
}
