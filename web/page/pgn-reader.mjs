// SPDX-License-Identifier: GPL-3.0-or-later
// Games read from PGN text: a file of one game or many, with headers, comments, NAGs and side
// lines, a game from a set-up position ([SetUp "1"] [FEN "..."]). @mliebelt/pgn-parser reads
// the text (and says where it could not); chess.js plays each move, so a move that is not
// legal is found too. Every error says where: the move number and the text.
// The reader is lenient where the intent is plain: castling with zeros, moves in any letter
// case, figurines, and a game with a move that is not legal is loaded up to that move. The
// players' clocks ([%clk]) are kept on the moves, and the engine's lines of an export come
// back as the engine's.
import '../lib/pgn-parser/pgn-parser.js';  // a UMD bundle: it sets globalThis.PgnParser
import { Chess, DEFAULT_POSITION } from 'chess.js';
import { ENGINE_LINE, Game, MoveNode, checkFen } from './game.mjs';
import { readMove } from './move-text.mjs';
import { parseClock } from './clocks.mjs';

const { parseGames } = globalThis.PgnParser;

// The evaluations this page writes into comments; read back, they would be written twice.
const EVAL_COMMAND = /\s*\[%(eval|clk) [^\]]*\]\s*/g;
const ENGINE_MARK = new RegExp(`^\\s*${ENGINE_LINE}\\b\\s*`, 'i');

// {games: [{headers, moves}]} or {error}.
export function readPgn(text) {
  if (text.trim() === '') return { error: 'The PGN box is empty: paste a game, or open a .pgn file.' };
  let parsed;
  const lenient = normaliseMoves(text);
  try {
    parsed = parseGames(lenient);
  } catch (error) {
    return { error: syntaxError(lenient, error) };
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

// Whether a read game's players, event, site, round or date hold every word of `query`, in
// any case and with or without accents; a date matches with dots, dashes or slashes.
export function matches({ headers }, query) {
  const fold = (text) => text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase().replace(/[-/]/g, '.');
  const text = fold(['White', 'Black', 'Event', 'Site', 'Round', 'Date'].map((name) => headers[name] ?? '').join(' '));
  return fold(query).split(/\s+/).filter(Boolean).every((word) => text.includes(word));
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
  addLine(game.start, moves, false, notes);
  return { game, notes };
}

// Plays a line of read moves from `node` into the tree. A move that is not legal ends its
// line there, and `notes` says which: the moves before it are kept.
function addLine(from, moves, sideLine, notes, engine = false) {
  let node = from;
  for (const [index, read] of moves.entries()) {
    const san = read.notation.notation;
    const chessMove = playFrom(node, san);
    const before = node;
    if (!chessMove) {
      const [, turn, , , , number] = before.fen.split(' ');
      const named = `${number}${turn === 'w' ? '.' : '...'} ${san}`;
      notes.push(sideLine
        ? `A side line stops before ${named}: it is not legal there.`
        : `Loaded up to move ${number}: ${named} is not legal here.`);
      return;
    }
    const child = new MoveNode(node, chessMove);
    node.children.push(child);
    let opening = read.commentMove ?? '';
    // The mark opens the line: every move of it is the engine's.
    if (index === 0 && sideLine && ENGINE_MARK.test(opening)) {
      engine = true;
      opening = opening.replace(ENGINE_MARK, '');
    }
    child.engine = engine;
    child.comment = [opening, read.commentAfter]
      .filter(Boolean).map((text) => text.replace(EVAL_COMMAND, ' ').trim()).filter(Boolean).join(' ');
    child.nags = (read.nag ?? []).map((nag) => Number(String(nag).replace('$', ''))).filter(Number.isInteger);
    child.clock = parseClock(read.commentDiag?.clk);
    for (const variation of read.variations ?? []) addLine(before, variation, true, notes, engine);
    node = child;
  }
}

// chess.js's move for `san` after `node`, or null when it is not legal there. A move chess.js
// does not take as written is read as a person types it (move-text.mjs): "bxc3" is the pawn's
// capture when that is legal, the bishop's otherwise.
function playFrom(node, san) {
  const chess = new Chess(node.fen);
  try {
    return chess.move(san);
  } catch {
    const read = readMove(san, chess.moves({ verbose: true }));
    return read.move ? chess.move(read.move) : null;
  }
}

const FIGURINES = { '♔': 'K', '♕': 'Q', '♖': 'R', '♗': 'B', '♘': 'N', '♙': '', '♚': 'K', '♛': 'Q', '♜': 'R', '♝': 'B', '♞': 'N', '♟': '' };

// The text with its moves in the form the parser reads: castling with letters, piece letters
// in capitals and squares in small letters, figurines as letters, a promotion with "=". Tags,
// comments and anything that is not a move are left as they are. "B" and "b" stay as written:
// the move's legality decides which is meant (playFrom).
export function normaliseMoves(text) {
  return text.replace(/(\[[^\]"]*(?:"(?:\\.|[^"\\])*"[^\]"]*)*\]|\{[^}]*\}|;[^\n]*)|[^\s(){}[\];]+/g, (word, kept) => {
    if (kept) return kept;
    const [, number, core, suffix] = /^(\d+\.+)?(.*?)([+#]*[!?]*)$/.exec(word);
    return `${number ?? ''}${canonicalMove(core)}${suffix}`;
  });
}

function canonicalMove(core) {
  const word = core.replace(/[♔-♟]/g, (figurine) => FIGURINES[figurine]).replace(/[:×]/g, 'x');
  const castling = /^([0oO])-\1(-\1)?$/.exec(word);
  if (castling) return castling[2] ? 'O-O-O' : 'O-O';
  const piece = /^([KQRBN])([a-h]?[1-8]?x?[a-h][1-8])$/i.exec(word);
  const pawn = /^(?:([a-h])x?)?[a-h][1-8](?:=?([QRBN]))?$/i.exec(word);
  const asPiece = () => piece[1].toUpperCase() + piece[2].toLowerCase();
  const asPawn = () => word.toLowerCase().replace(/=?([qrbn])$/, (_, letter) => `=${letter.toUpperCase()}`);
  if (piece && (word[0] === 'B' || !/b/i.test(word[0]))) return asPiece();
  if (pawn) return asPawn();
  if (piece) return asPiece();
  return word;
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
