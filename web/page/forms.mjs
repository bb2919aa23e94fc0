// SPDX-License-Identifier: GPL-3.0-or-later
// The Move box and the FEN box: a move typed in SAN or coordinates (move-text.mjs) and a
// position set up from its FEN. What cannot be played or set up is said under its box and
// changes nothing.
import { checkFen } from './game.mjs';
import { readMove } from './move-text.mjs';
import { say } from './say.mjs';

// fields: {form, box, message}; host: {game(), whoMoves(), engineName(), playMove(move) -> played}.
export function wireMoveForm(fields, host) {
  fields.form.addEventListener('submit', (event) => {
    event.preventDefault();
    const text = fields.box.value.trim();
    if (!text) return;
    const game = host.game();
    if (!host.whoMoves()) {
      say(game.outcome ? 'The game is over.' : `Wait for ${host.engineName()}'s move.`, fields.message);
      return;
    }
    const read = readMove(text, game.legalMoves());
    if (read.error) {
      say(read.error, fields.message);
    } else if (host.playMove(read.move)) {
      fields.box.value = '';
      say(read.note, fields.message, true);
    }
  });
}

// fields: {form, box, message}; newGame(fen): a game against the engine from that position.
export function wireFenForm(fields, newGame) {
  fields.form.addEventListener('submit', (event) => {
    event.preventDefault();
    const verdict = checkFen(fields.box.value);
    if (verdict.error) {
      say(`Not a position: ${verdict.error}.`, fields.message);
      return;
    }
    fields.box.blur();
    newGame(verdict.fen);
    say(verdict.notes.join(' '), fields.message, true);
  });
}
