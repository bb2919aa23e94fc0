// SPDX-License-Identifier: GPL-3.0-or-later
// Levels 1 to 3 vary their play: after the engine has chosen at the level's depth, every legal
// move is looked at from the position after it, one ply shallower, and the move played is drawn
// at random among those whose score lies within the level's margin of the engine's own choice,
// on either side. A clearly worse move is never drawn, nor a clearly better one, so that the
// level keeps its strength (Level 1 still misses what it missed) while the same moves no longer
// bring the same game. The higher levels play the engine's choice as it is.

// The margin in centipawns by the Level list's depth; a depth not here is not varied.
export const MARGINS = { 1: 60, 2: 40, 4: 25 };
const MATE = 100000;

// A score for the side to move ({cp} or {mate}) as one number, mates beyond every evaluation
// (a nearer mate larger).
export function scoreValue(score) {
  if ('mate' in score) return score.mate > 0 ? MATE - score.mate : -MATE - score.mate;
  return score.cp;
}

// The moves nearly equal to the engine's choice: `values` maps each move (its coordinates text)
// to its value for the mover; `chosen` is the engine's move. The chosen move is always among
// them; a move without a value never is.
export function nearlyEqual(values, chosen, margin) {
  const anchor = values.get(chosen);
  if (anchor === undefined) return [chosen];
  return [...values].filter(([, value]) => Math.abs(value - anchor) <= margin).map(([move]) => move);
}

// The move to play: `chosen` (the engine's), or one nearly equal to it. `moves`: the legal
// moves with their `lan` and `after` (chess.js's verbose moves); `search(fen, depth)`: the
// engine's score for the side to move there, or null (then `chosen` is played); `wanted()`:
// false once the page has moved on (nothing more is searched).
export async function variedMove({ chosen, moves, depth, search, wanted, random = Math.random }) {
  const margin = MARGINS[depth];
  if (margin === undefined || moves.length < 2) return chosen;
  const values = new Map();
  for (const move of moves) {
    const score = await search(move.after, Math.max(1, depth - 1));
    if (!wanted()) return chosen;
    if (score === null) return chosen;
    values.set(move.lan, -scoreValue(score));
  }
  const choices = nearlyEqual(values, chosen, margin);
  return choices[Math.floor(random() * choices.length)] ?? chosen;
}
