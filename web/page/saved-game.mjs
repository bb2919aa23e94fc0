// SPDX-License-Identifier: GPL-3.0-or-later
// The game on the board kept in the browser's storage, so that a reload finds it as it was:
// its PGN (side lines, comments and NAGs included), the position shown, and whether it is a
// game against the engine (and which side the person plays) or a game to study, and its id in
// My games (library.mjs), which keeps every game; a game saved before My games has none, and
// goes into it at the first start.
import { writePgn } from './pgn-writer.mjs';

const STORAGE_KEY = 'orvex-game';

// `pgn`: writePgn(game), if the caller has it already.
export function saveGame(game, { mode, human, id = null, pgn = writePgn(game) }, storage = globalThis.localStorage) {
  // The way to the position shown: which child at each step.
  const path = game.current.path.map((node) => node.parent.children.indexOf(node));
  try {
    storage?.setItem(STORAGE_KEY, JSON.stringify({ pgn, path, mode, human, id }));
  } catch {
    // The storage is full or refused: the game is not kept.
  }
}

// Resolves with {game, mode, human, id} as saved, or null. The PGN reader is fetched only when
// there is a game to read.
export async function loadGame(storage = globalThis.localStorage) {
  try {
    const saved = JSON.parse(storage?.getItem(STORAGE_KEY) ?? 'null');
    if (!saved) return null;
    const { game } = await readGame(saved.pgn);
    if (!game) return null;
    let node = game.start;
    for (const index of saved.path) node = node.children[index] ?? node;
    game.goTo(node);
    return { game, mode: saved.mode === 'study' ? 'study' : 'play', human: saved.human === 'b' ? 'b' : 'w', id: typeof saved.id === 'string' ? saved.id : null };
  } catch {
    return null;
  }
}

// The one game of a PGN text: {game} or {error}.
export async function readGame(pgn) {
  const { readPgn, buildGame } = await import('./pgn-reader.mjs');
  const read = readPgn(pgn);
  if (read.error) return read;
  return buildGame(read.games[0]);
}
