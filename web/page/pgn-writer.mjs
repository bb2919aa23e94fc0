// SPDX-License-Identifier: GPL-3.0-or-later
// The game as PGN text, with its side lines and, once reviewed, what the review found: each
// main-line move's evaluation in its comment ({ [%eval 0.17] }, White's side, pawns; mates as
// #N in moves), the NAG of a judged move ($6, $2, $4), the engine's better line as a side
// line after it, opened by the comment { Engine line } so that a reader (this page's too) can
// tell it from the players' side lines, and headers of its own (each side's accuracy, the
// opening). The players' clocks are written back as they were read ([%clk 0:02:59]).
// chess.js writes no side lines or NAGs, so the text is laid out here, as the
// PGN standard lays it: a number before each White move and before a Black move that follows
// a comment or a side line, lines of at most 79 characters.
import { DEFAULT_POSITION } from 'chess.js';
import { ENGINE_LINE, sanMoves } from './game.mjs';
import { evalText } from './judgement.mjs';
import { clockText } from './clocks.mjs';

const ROSTER = ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'Result'];
const WIDTH = 79;

// `judged`: Map from main-line node to its judgement entry (judgement.mjs), or null;
// `extra`: headers added to the game's own (replacing those of the same name).
export function writePgn(game, judged = null, extra = {}) {
  const headers = { Event: '?', Site: '?', Date: '????.??.??', Round: '?', White: '?', Black: '?', ...game.headers, ...extra };
  headers.Result = game.result;
  delete headers.SetUp;
  delete headers.FEN;
  if (game.startFen !== DEFAULT_POSITION) Object.assign(headers, { SetUp: '1', FEN: game.startFen });
  const names = [...ROSTER, ...Object.keys(headers).filter((name) => !ROSTER.includes(name))];
  const tags = names.map((name) => `[${name} "${String(headers[name]).replace(/[\\"]/g, '\\$&')}"]`);
  const first = game.start.children[0];
  const atoms = first ? line(first, judged) : [];
  atoms.push(headers.Result);
  return `${tags.join('\n')}\n\n${wrap(atoms)}\n`;
}

// The atoms of the line that begins with `node`, its side lines included: a move with its
// number, a NAG, a comment, a bracket; a line of text breaks only between atoms.
function line(node, judged) {
  const atoms = [];
  let numbered = true;  // the next Black move needs its number
  for (; node; node = node.children[0]) {
    const entry = judged?.get(node);
    const number = node.move.color === 'w' || numbered ? `${node.number} ` : '';
    atoms.push(number + node.move.san);
    const nags = entry?.mark ? [entry.mark.nag] : node.nags;
    for (const nag of nags) atoms.push(`$${nag}`);
    const comment = [
      entry?.white ? `[%eval ${evalText(entry.white)}]` : '',
      node.clock != null ? `[%clk ${clockText(node.clock)}]` : '',
      node.comment,
    ].filter(Boolean).join(' ');
    if (comment) atoms.push(`{ ${comment.replace(/}/g, ')')} }`);
    numbered = comment !== '';
    const parent = node.parent;
    if (parent.children[0] !== node) continue;
    const variations = parent.children.slice(1).map((child) => [...(child.engine ? [`{ ${ENGINE_LINE} }`] : []), ...line(child, null)]);
    const better = entry?.better?.pv;
    if (better && !parent.children.some((child) => child.move.lan === better[0])) {
      variations.unshift([`{ ${ENGINE_LINE} }`, ...sanMoves(parent.fen, better).map(({ number, white, san }, k) =>
        (white ? `${number}. ${san}` : k === 0 ? `${number}... ${san}` : san))]);
    }
    for (const variation of variations) {
      variation[0] = `(${variation[0]}`;
      variation[variation.length - 1] += ')';
      atoms.push(...variation);
      numbered = true;
    }
  }
  return atoms;
}

// Atoms joined by blanks in lines of at most WIDTH characters (a longer atom stands alone).
function wrap(atoms) {
  const lines = [];
  let current = '';
  for (const atom of atoms) {
    if (current && current.length + 1 + atom.length > WIDTH) {
      lines.push(current);
      current = atom;
    } else {
      current = current ? `${current} ${atom}` : atom;
    }
  }
  if (current) lines.push(current);
  return lines.join('\n');
}
