// SPDX-License-Identifier: GPL-3.0-or-later
// What a move cost, in the words a player uses: the material first, when the engine's line
// after the move played ends with other material than its better line (a tactical blunder is
// about the piece it loses, not about the evaluation's terms); then the mate it allowed or
// missed, else the winning chance it gave away.
import { Chess } from 'chess.js';
import { lineEnd } from './game.mjs';
import { winPercent } from './judgement.mjs';

const COLOUR_NAME = { w: 'White', b: 'Black' };
const VALUE = { p: 1, n: 3, b: 3, r: 5, q: 9 };
const NAMES = { p: ['a pawn', 'pawns'], n: ['a knight', 'knights'], b: ['a bishop', 'bishops'], r: ['a rook', 'rooks'], q: ['a queen', 'queens'] };
const NUMBERS = ['', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight'];

// Each side's pieces by kind, in the position `fen`.
function pieces(fen) {
  const count = { w: { p: 0, n: 0, b: 0, r: 0, q: 0 }, b: { p: 0, n: 0, b: 0, r: 0, q: 0 } };
  for (const row of new Chess(fen).board()) {
    for (const piece of row) if (piece && piece.type !== 'k') ++count[piece.color][piece.type];
  }
  return count;
}

function several(kind, n) {
  return n === 1 ? NAMES[kind][0] : `${NUMBERS[n] ?? n} ${NAMES[kind][1]}`;
}

// The difference of material between two positions, seen by `side`: what it has less and
// more of (its own pieces less the other side's) at `worse` than at `better`, and the sum in
// pawns.
export function materialChange(better, worse, side) {
  const other = side === 'w' ? 'b' : 'w';
  const [a, b] = [pieces(better), pieces(worse)];
  const less = [];
  const more = [];
  let pawns = 0;
  for (const kind of ['q', 'r', 'b', 'n', 'p']) {
    const change = (b[side][kind] - b[other][kind]) - (a[side][kind] - a[other][kind]);
    pawns += change * VALUE[kind];
    if (change < 0) less.push(several(kind, -change));
    if (change > 0) more.push(several(kind, change));
  }
  return { less, more, pawns };
}

function chance(white, side) {
  const percent = winPercent(white);
  return Math.round(side === 'w' ? percent : 100 - percent);
}

function list(words) {
  return words.length > 1 ? `${words.slice(0, -1).join(', ')} and ${words.at(-1)}` : words[0];
}

// entry: a judged move (judge()); before: White's view of the position before it; played: the
// engine's line after the move; better: {san, pv} the move it preferred and its line.
// Returns the sentences, material first.
export function costText(entry, before, played, better = entry.better) {
  const node = entry.node;
  const side = node.move.color;
  const mover = COLOUR_NAME[side];
  const name = `${node.number} ${node.move.san}`;
  const sentences = [];
  if (better) {
    const change = materialChange(lineEnd(node.parent.fen, better.pv).fen, lineEnd(node.fen, played).fen, side);
    if (change.pawns < 0) {
      const parts = [`${list(change.less)} less`];
      if (change.more.length) parts.push(`${list(change.more)} more`);
      sentences.push(`Material: after ${name} and the engine's line, ${mover} ends up with ${parts.join(' and ')} ` +
        `than after ${better.san} (${-change.pawns} pawn${change.pawns === -1 ? '' : 's'} in all).`);
    }
  }
  const after = entry.white;
  if (after && 'mate' in after && after.winner !== side && after.mate > 0) {
    sentences.push(`${name} allows mate in ${after.mate}.`);
  } else if (before && 'mate' in before && before.winner === side && before.mate > 0 && !(after && 'mate' in after && after.winner === side)) {
    sentences.push(`${mover} could mate in ${before.mate}; after ${name} no mate is left.`);
  } else if (before && after) {
    const [from, to] = [chance(before, side), chance(after, side)];
    if (to < from) sentences.push(`${mover}'s winning chance fell from ${from}% to ${to}%.`);
  }
  return sentences.join(' ');
}
