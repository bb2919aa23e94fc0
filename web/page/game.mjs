// SPDX-License-Identifier: GPL-3.0-or-later
// The game on the board: where it started, the moves since, whose turn it is and how it
// ended. chess.js holds the rules, SAN and PGN; this adds what the page asks of a game:
// the engine's "position" line, moves in either notation, a position checked before the
// engine sees it, and the end of the game in words.
import { Chess, DEFAULT_POSITION, validateFen } from 'chess.js';

const COLOUR_NAME = { w: 'White', b: 'Black' };
const COORDINATES = /^([a-h][1-8])([a-h][1-8])([qrbn])?$/;

export class Game {
  constructor(fen = DEFAULT_POSITION) {
    this.reset(fen);
  }

  reset(fen = DEFAULT_POSITION) {
    this.startFen = fen;
    this.chess = new Chess(fen);
    this.chess.setHeader('Event', 'Casual game');
    this.chess.setHeader('Date', new Date().toISOString().slice(0, 10).replaceAll('-', '.'));
  }

  setPlayers(white, black) {
    this.chess.setHeader('White', white);
    this.chess.setHeader('Black', black);
  }

  get fen() {
    return this.chess.fen();
  }

  get turn() {
    return this.chess.turn();
  }

  get history() {
    return this.chess.history({ verbose: true });
  }

  get lastMove() {
    const history = this.history;
    return history.length ? history[history.length - 1] : null;
  }

  // The square of the king in check, or null.
  get checkSquare() {
    if (!this.chess.inCheck()) return null;
    return this.chess.findPiece({ type: 'k', color: this.turn })[0];
  }

  legalMoves(square) {
    return this.chess.moves({ square, verbose: true });
  }

  isPromotion(from, to) {
    return this.legalMoves(from).some((move) => move.to === to && move.promotion);
  }

  // Plays a move given as {from, to, promotion} or as text (SAN "Nf3", "exd8=Q+", or
  // coordinates "g1f3", "e7e8q"); returns the move played, or null when it is not legal here.
  play(move) {
    if (typeof move === 'string') {
      const text = move.trim();
      const coordinates = COORDINATES.exec(text);
      move = coordinates ? { from: coordinates[1], to: coordinates[2], promotion: coordinates[3] } : text;
    }
    try {
      return this.chess.move(move);
    } catch {
      return null;
    }
  }

  undo() {
    return this.chess.undo();
  }

  // The line that sets the engine's board to this game: the start and every move since,
  // so that the engine knows the repetitions too.
  get positionCommand() {
    const moves = this.history.map((move) => move.lan);
    const start = this.startFen === DEFAULT_POSITION ? 'startpos' : `fen ${this.startFen}`;
    return `position ${start}${moves.length ? ' moves ' + moves.join(' ') : ''}`;
  }

  // The end of the game in words, with its result; null while the game goes on.
  get outcome() {
    const chess = this.chess;
    if (chess.isCheckmate()) {
      const winner = COLOUR_NAME[chess.turn() === 'w' ? 'b' : 'w'];
      return { text: `Checkmate: ${winner} wins.`, result: winner === 'White' ? '1-0' : '0-1' };
    }
    if (chess.isStalemate()) return { text: 'Stalemate: the game is drawn.', result: '1/2-1/2' };
    if (chess.isInsufficientMaterial()) {
      return { text: 'Draw: neither side has the material to mate.', result: '1/2-1/2' };
    }
    if (chess.isThreefoldRepetition()) return { text: 'Draw by threefold repetition.', result: '1/2-1/2' };
    if (chess.isDrawByFiftyMoves()) return { text: 'Draw by the fifty-move rule.', result: '1/2-1/2' };
    return null;
  }

  get pgn() {
    const outcome = this.outcome;
    this.chess.setHeader('Result', outcome ? outcome.result : '*');
    if (this.startFen !== DEFAULT_POSITION) {
      this.chess.setHeader('SetUp', '1');
      this.chess.setHeader('FEN', this.startFen);
    }
    return this.chess.pgn({ maxWidth: 72 });
  }
}

// A position typed by a person: {fen} ready for the engine, or {error} saying what is wrong.
// The four-field form (no move counters) is taken as well, as many sources write it.
export function checkFen(text) {
  const fields = text.trim().split(/\s+/);
  if (fields.length === 4) fields.push('0', '1');
  const fen = fields.join(' ');
  const verdict = validateFen(fen);
  if (!verdict.ok) {
    const error = verdict.error.replace(/^Invalid FEN: /, '');
    if (!/six space-delimited fields/.test(error)) return { error };
    return { error: 'a FEN has six fields (pieces, side to move, castling, en passant, two move counters) or the first four' };
  }
  const chess = new Chess(fen);
  const waiting = chess.turn() === 'w' ? 'b' : 'w';
  const king = chess.findPiece({ type: 'k', color: waiting })[0];
  if (chess.isAttacked(king, chess.turn())) {
    return { error: `${COLOUR_NAME[waiting]}'s king is in check, but it is ${COLOUR_NAME[chess.turn()]}'s turn` };
  }
  return { fen: chess.fen() };
}

// A line of the engine's moves from the position `fen`, in SAN with move numbers
// ("12... Nc6 13. Nf3"); it ends before the first move that is not legal where it stands.
export function sanLine(fen, uciMoves) {
  const chess = new Chess(fen);
  const words = [];
  for (const uci of uciMoves) {
    const number = chess.moveNumber();
    const white = chess.turn() === 'w';
    let move;
    try {
      move = chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
    } catch {
      break;
    }
    if (white) words.push(`${number}.`);
    else if (words.length === 0) words.push(`${number}...`);
    words.push(move.san);
  }
  return words.join(' ');
}

// One move of the engine's in SAN, or '' when it is not legal in `fen`.
export function sanMove(fen, uci) {
  try {
    return new Chess(fen).move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] }).san;
  } catch {
    return '';
  }
}
