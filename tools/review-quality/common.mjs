// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the review-quality tool: the game set, its positions, the judge's cache.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Chess } from '../../web/node_modules/chess.js/dist/esm/chess.js';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const DEPTH = 18;

// The game sets, by name: `masters`, famous games between strong players (few mistakes), and
// `online`, games between club and beginner players online (many), the page's usual visitors.
// `--set NAME` picks one (masters by default); each keeps its own judge's cache.
const SETS = {
  masters: 'review-games',
  online: 'review-games-online',
};
const argv = process.argv.slice(2);
export const SET = argv.includes('--set') ? argv[argv.indexOf('--set') + 1] : 'masters';
if (!SETS[SET]) throw new Error(`no game set ${SET}: ${Object.keys(SETS).join(', ')}`);
export const GAMES_FILE = path.join(ROOT, 'tools/data', `${SETS[SET]}.pgn`);
export const CACHE_FILE = path.join(ROOT, 'tools/data', `${SETS[SET]}-stockfish-d${DEPTH}.json`);

// The games as {headers, pgn, sans}: the file is clean PGN, one game after another, with
// ';' comment lines (which a PGN reader skips) at its top.
export function readGames() {
  const text = fs.readFileSync(GAMES_FILE, 'utf8');
  const body = text.split('\n').filter((line) => !line.startsWith(';')).join('\n').trim();
  return body.split(/\n\s*\n(?=\[)/).map((pgn) => {
    const chess = new Chess();
    chess.loadPgn(pgn);
    const headers = chess.getHeaders ? chess.getHeaders() : chess.header();
    return { headers, pgn: pgn.trim() + '\n', sans: chess.history() };
  });
}

// Every position of a game, before each move and after the last: fen, the UCI moves from the
// start that reach it (so the judge sees repetitions), the side to move, the move played
// from it (SAN and UCI), and the rules' verdict when no move is legal.
export function positions(game) {
  const chess = new Chess();
  const list = [];
  const uciMoves = [];
  for (let i = 0; i <= game.sans.length; i++) {
    const entry = { fen: chess.fen(), moves: uciMoves.slice(), turn: chess.turn() };
    if (chess.isCheckmate()) entry.over = 'mate';
    else if (chess.isStalemate()) entry.over = 'stalemate';
    if (i < game.sans.length) {
      const move = chess.move(game.sans[i]);
      entry.san = move.san;
      entry.uci = move.from + move.to + (move.promotion || '');
      uciMoves.push(entry.uci);
    }
    list.push(entry);
  }
  return list;
}

export function readCache() {
  try { return JSON.parse(fs.readFileSync(CACHE_FILE, 'utf8')); } catch { return {}; }
}

// One entry a line keyed by FEN, written whole through a rename so a stopped run never leaves
// a torn file.
export function writeCache(cache) {
  const keys = Object.keys(cache).sort();
  const text = '{\n' + keys.map((k) => `${JSON.stringify(k)}:${JSON.stringify(cache[k])}`).join(',\n') + '\n}\n';
  fs.writeFileSync(CACHE_FILE + '.tmp', text);
  fs.renameSync(CACHE_FILE + '.tmp', CACHE_FILE);
}

export function gameName(game, index) {
  const h = game.headers;
  const year = [h.Date, h.UTCDate].find((d) => /^\d{4}/.test(d ?? ''))?.slice(0, 4);
  return `${index + 1}. ${h.White} - ${h.Black}${year ? ' ' + year : ''}`;
}
