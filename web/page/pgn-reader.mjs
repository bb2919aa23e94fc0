// SPDX-License-Identifier: GPL-3.0-or-later
// Games read from PGN text: a file of one game or many, with headers, comments, NAGs and side
// lines, a game from a set-up position ([SetUp "1"] [FEN "..."]). @mliebelt/pgn-parser reads
// the text (and says where it could not); chess.js plays each move, so a move that is not
// legal is found too. Every error says where: the move number and the text.
import '../lib/pgn-parser/pgn-parser.js';  // a UMD bundle: it sets globalThis.PgnParser
import { Chess, DEFAULT_POSITION } from 'chess.js';
import { Game, MoveNode, checkFen } from './game.mjs';

const { parseGames } = globalThis.PgnParser;

// The evaluations this page writes into comments; read back, they would be written twice.
const EVAL_COMMAND = /\s*\[%eval [^\]]*\]\s*/g;

// {games: [{headers, moves}]} or {error}.
export function readPgn(text) {
  if (text.trim() === '') return { error: 'The PGN box is empty: paste a game, or open a .pgn file.' };
  let parsed;
  try {
    parsed = parseGames(text);
  } catch (error) {
    return { error: syntaxError(text, error) };
  }
  const games = parsed
    .filter((game) => game.moves.length > 0 || Object.keys(game.tags ?? {}).length > 1)
    .map((game) => ({ headers: headersOf(game.tags), moves: game.moves }));
  if (games.length === 0) return { error: 'No game was found in the PGN.' };
  return { games };
}

// "Magnus Carlsen – Hikaru Nakamura, 1-0, 2024.01.20": how a list of games names one.
export function describe({ headers }, index) {
  const players = `${headers.White || '?'} – ${headers.Black || '?'}`;
  const extras = [headers.Result, headers.Date && !headers.Date.startsWith('?') ? headers.Date : ''];
  return `${index + 1}. ${[players, ...extras.filter(Boolean)].join(', ')}`;
}

// A read game as a Game on the page: {game, notes} or {error}. The notes say what of the FEN
// header was dropped (castling rights or an en-passant square the position cannot have).
export function buildGame({ headers, moves }) {
  let fen = DEFAULT_POSITION;
  let notes = [];
  if (headers.FEN) {
    const verdict = checkFen(headers.FEN);
    if (verdict.error) return { error: `The game's FEN header is not a position: ${verdict.error}.` };
    fen = verdict.fen;
    notes = verdict.notes.map((note) => `The game's FEN header: ${note}`);
  }
  const kept = { ...headers };
  delete kept.SetUp;
  delete kept.FEN;
  const game = new Game(fen);
  game.reset(fen, kept);
  try {
    addLine(game.start, moves, false);
  } catch (error) {
    return { error: error.message };
  }
  return { game, notes };
}

// Plays a line of read moves from `node` into the tree; throws with where it went wrong.
function addLine(from, moves, sideLine) {
  let node = from;
  for (const read of moves) {
    const san = read.notation.notation;
    const chessMove = playFrom(node, san);
    const before = node;
    if (!chessMove) {
      const number = `${before.fen.split(' ')[5]}${before.fen.split(' ')[1] === 'w' ? '.' : '...'}`;
      const where = sideLine ? ' (in a side line)' : '';
      throw new Error(`The PGN has a move that is not legal: ${number} ${san}${where}. Nothing was loaded.`);
    }
    const child = new MoveNode(node, chessMove);
    node.children.push(child);
    child.comment = [read.commentMove, read.commentAfter]
      .filter(Boolean).map((text) => text.replace(EVAL_COMMAND, ' ').trim()).filter(Boolean).join(' ');
    child.nags = (read.nag ?? []).map((nag) => Number(String(nag).replace('$', ''))).filter(Number.isInteger);
    for (const variation of read.variations ?? []) addLine(before, variation, true);
    node = child;
  }
}

// chess.js's move for `san` after `node`, or null when it is not legal there.
function playFrom(node, san) {
  const chess = new Chess(node.fen);
  try {
    return chess.move(san);
  } catch {
    return null;
  }
}

function headersOf(tags = {}) {
  const headers = {};
  for (const [key, value] of Object.entries(tags)) {
    if (key === 'messages') continue;
    const text = typeof value === 'object' && value !== null ? value.value : value;
    if (text !== undefined && text !== null) headers[key] = String(text);
  }
  return headers;
}

// Where the parser stopped: the word it could not read, its line and column, and the last
// move number before it.
function syntaxError(text, error) {
  const offset = error.location?.start?.offset;
  if (offset === undefined) return `The PGN could not be read: ${error.message}`;
  const start = text.slice(0, offset).search(/\S*$/);
  const word = text.slice(start).split(/\s/)[0] || text.slice(start, start + 12);
  const shown = word.length > 20 ? word.slice(0, 20) + '…' : word;
  const line = text.slice(0, start).split('\n').length;
  const column = start - text.lastIndexOf('\n', start - 1);
  const numbers = [...text.slice(0, start).replace(/\{[^}]*\}/g, '').matchAll(/(\d+)\s*\.(\s*\.\.)?/g)];
  const last = numbers.at(-1);
  const move = last ? ` at move ${last[1]}${last[2] ? '...' : ''}` : '';
  return `The PGN could not be read${move}: “${shown}” (line ${line}, column ${column}). Nothing was loaded.`;
}
