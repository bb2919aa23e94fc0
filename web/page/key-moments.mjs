// SPDX-License-Identifier: GPL-3.0-or-later
// The moments of a reviewed game a player should look at again: the moves marked as mistakes
// (?) and blunders (??), and the missed wins, where the mover could force mate and played a
// move after which it can no longer. Inaccuracies are left to the move list: a lesson of every
// small slip would bury the few moves that decided the game.
import { sanLine } from './game.mjs';

const KEY_MARKS = new Set(['mistake', 'blunder']);

// judged: judge()'s result for the main line; side: 'w', 'b' or 'both'; resultOf(node): the
// result of the position after `node`. Returns [{entry, kind, better: {uci, san, line, pv}}]
// in the game's order; `kind` is 'mistake', 'blunder' or 'missed win'.
export function keyMoments(judged, side, resultOf) {
  const moments = [];
  judged?.moves.forEach((entry, k) => {
    const node = entry.node;
    const mover = node.move.color;
    if (side !== 'both' && mover !== side) return;
    if (entry.mark && KEY_MARKS.has(entry.mark.name)) {
      moments.push({ entry, kind: entry.mark.name, better: entry.better });
      return;
    }
    const before = k > 0 ? judged.moves[k - 1].white : null;
    const after = entry.white;
    if (entry.book || !before || !after || !forcesMate(before, mover) || forcesMate(after, mover)) return;
    const pv = resultOf(node.parent)?.pv ?? [];
    if (!pv.length || pv[0] === node.move.lan) return;
    const fen = node.parent.fen;
    moments.push({ entry, kind: 'missed win', better: { uci: pv[0], san: sanLine(fen, [pv[0]]), line: sanLine(fen, pv), pv } });
  });
  return moments;
}

function forcesMate(white, side) {
  return 'mate' in white && white.winner === side;
}

// The moment after (direction 1) or before (-1) the main line's move `ply` (0: the start),
// or null.
export function nextMoment(moments, ply, direction) {
  if (direction > 0) return moments.find((moment) => moment.entry.node.ply > ply) ?? null;
  return moments.findLast((moment) => moment.entry.node.ply < ply) ?? null;
}
