// SPDX-License-Identifier: GPL-3.0-or-later
// The game on the board: where it started, its moves as a tree (the main line and the side
// lines that moves played at earlier positions start), the position shown, whose turn it is
// there and how it ended. chess.js holds the rules and SAN; this adds what the page asks of
// a game: the engine's "position" line, moves in either notation, a position checked before
// the engine sees it, and the end of the game in words.
import { Chess, DEFAULT_POSITION, validateFen } from 'chess.js';
import { timeControl, timeSpent } from './clocks.mjs';
import { epd } from './openings.mjs';

const COLOUR_NAME = { w: 'White', b: 'Black' };
const COORDINATES = /^([a-h][1-8])([a-h][1-8])([qrbn])?$/;

// The comment that opens a line of the engine's in the PGN: the review's better lines are
// written after it, and read back as the engine's, apart from the person's own side lines.
export const ENGINE_LINE = 'Engine line';

// A move of the tree. `move` is chess.js's verbose move (san, lan, from, to, color, after);
// the first child is the line's continuation, the others are side lines. `clock`: the mover's
// time left after the move in seconds ([%clk]), or null; `engine`: a move of an engine's line
// read back from an export, not one the players or the person chose.
export class MoveNode {
  constructor(parent, move) {
    this.parent = parent;
    this.move = move;
    this.children = [];
    this.ply = parent ? parent.ply + 1 : 0;
    this.comment = '';
    this.nags = [];
    this.clock = null;
    this.engine = false;
  }

  get fen() {
    return this.move.after;
  }

  // "5." for White's fifth move, "5..." for Black's.
  get number() {
    return `${this.move.before.split(' ')[5]}${this.move.color === 'w' ? '.' : '...'}`;
  }

  // The nodes from the first move to this one.
  get path() {
    const nodes = [];
    for (let node = this; node.parent; node = node.parent) nodes.push(node);
    return nodes.reverse();
  }

  get root() {
    let node = this;
    while (node.parent) node = node.parent;
    return node;
  }

  // On the main line: every node up to here is its parent's first child.
  get isMainline() {
    for (let node = this; node.parent; node = node.parent) if (node.parent.children[0] !== node) return false;
    return true;
  }
}

// The start of the tree: the position before the first move.
class StartNode extends MoveNode {
  constructor(fen) {
    super(null, null);
    this.startFen = fen;
  }

  get fen() {
    return this.startFen;
  }
}

export class Game {
  constructor(fen = DEFAULT_POSITION) {
    this.reset(fen);
  }

  reset(fen = DEFAULT_POSITION, headers = null) {
    this.startFen = fen;
    this.start = new StartNode(fen);
    this.current = this.start;
    this.chess = new Chess(fen);
    this.headers = headers ?? {
      Event: 'Casual game',
      Date: new Date().toISOString().slice(0, 10).replaceAll('-', '.'),
    };
  }

  setPlayers(white, black) {
    this.headers.White = white;
    this.headers.Black = black;
  }

  get fen() {
    return this.chess.fen();
  }

  get turn() {
    return this.chess.turn();
  }

  // The moves from the start to the position shown.
  get history() {
    return this.current.path.map((node) => node.move);
  }

  get lastMove() {
    return this.current.move;
  }

  // The main line's nodes, from the first move to its last.
  get mainline() {
    const nodes = [];
    for (let node = this.start; node.children.length; ) nodes.push((node = node.children[0]));
    return nodes;
  }

  // The square of the king in check, or null.
  get checkSquare() {
    if (!this.chess.inCheck()) return null;
    return this.chess.findPiece({ type: 'k', color: this.turn })[0];
  }

  legalMoves(square) {
    return this.chess.moves({ square, verbose: true });
  }

  // Plays a move given as {from, to, promotion} or as text (SAN "Nf3", "exd8=Q+", or
  // coordinates "g1f3", "e7e8q") at the position shown; returns the move played, or null
  // when it is not legal here. A move the tree has already there is followed; another one is
  // added after the others: the continuation of a line that ends here, else a side line.
  play(move) {
    if (typeof move === 'string') {
      const text = move.trim();
      const coordinates = COORDINATES.exec(text);
      move = coordinates ? { from: coordinates[1], to: coordinates[2], promotion: coordinates[3] } : text;
    }
    let played;
    try {
      played = this.chess.move(move);
    } catch {
      return null;
    }
    let node = this.current.children.find((child) => child.move.lan === played.lan);
    if (!node) {
      node = new MoveNode(this.current, played);
      this.current.children.push(node);
    }
    this.current = node;
    return played;
  }

  // Takes back the move that led to the position shown: steps back, and drops the move from
  // the tree when nothing follows it.
  undo() {
    const node = this.current;
    if (!node.parent) return null;
    this.goTo(node.parent);
    if (node.children.length === 0) node.parent.children.splice(node.parent.children.indexOf(node), 1);
    return node.move;
  }

  // Shows the position after `node` (the start node: the starting position).
  goTo(node) {
    if (node === this.current) return;
    if (node.parent === this.current) {
      this.chess.move(node.move.lan);
    } else if (this.current.parent === node) {
      this.chess.undo();
    } else {
      // Played from the start, so that chess.js knows the repetitions.
      this.chess = new Chess(this.startFen);
      for (const step of node.path) this.chess.move(step.move.lan);
    }
    this.current = node;
  }

  // Left, Right, Home, End: along the line of the position shown.
  back() {
    if (this.current.parent) this.goTo(this.current.parent);
  }

  forward() {
    if (this.current.children.length) this.goTo(this.current.children[0]);
  }

  first() {
    this.goTo(this.start);
  }

  last() {
    let node = this.current;
    while (node.children.length) node = node.children[0];
    this.goTo(node);
  }

  // The line that sets the engine's board to the position after `node`: the start and every
  // move since, so that the engine knows the repetitions too.
  commandFor(node) {
    const moves = node.path.map((step) => step.move.lan);
    const start = this.startFen === DEFAULT_POSITION ? 'startpos' : `fen ${this.startFen}`;
    return `position ${start}${moves.length ? ' moves ' + moves.join(' ') : ''}`;
  }

  get positionCommand() {
    return this.commandFor(this.current);
  }

  // The line for a verdict on the position after `node` (the review's searches, Analyse). The
  // engine scores any position of the moves it is given that comes again as a draw, as engines
  // do to shun repeating; the rules ask for three times. Given the whole game, it scores a winning
  // ending 0.00 wherever the losing king can step back to a square it stood on. So it is given
  // the moves only from the first position that has already stood twice (a return to it is
  // the third time), and before that the position alone.
  verdictCommandFor(node) {
    const steps = [this.start, ...node.path];
    const seen = new Set();
    const from = steps.findIndex((step) => {
      const key = epd(step.fen);
      if (seen.has(key)) return true;
      seen.add(key);
      return false;
    });
    if (from < 0) return `position fen ${node.fen}`;
    const moves = steps.slice(from + 1).map((step) => step.move.lan);
    return `position fen ${steps[from].fen}${moves.length ? ' moves ' + moves.join(' ') : ''}`;
  }

  // The end of the game in words, with its result; null while the game goes on.
  get outcome() {
    return outcomeOf(this.chess);
  }

  // The seconds the move of `node` took by the players' clocks, or null (clocks.mjs).
  timeSpent(node) {
    return timeSpent(node, timeControl(this.headers.TimeControl));
  }

  // The result for the PGN: how the main line ends, else the one the game was loaded with.
  get result() {
    const end = this.mainline.at(-1) ?? this.start;
    const chess = new Chess(this.startFen);
    for (const node of end.path) chess.move(node.move.lan);
    const outcome = outcomeOf(chess);
    if (outcome) return outcome.result;
    return ['1-0', '0-1', '1/2-1/2'].includes(this.headers.Result) ? this.headers.Result : '*';
  }
}

function outcomeOf(chess) {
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

// validateFen's words for what is wrong, said as a player would.
const FEN_ERRORS = [
  [/six space-delimited fields/, 'a FEN has six fields (pieces, side to move, castling, en passant, two move counters) or the first four'],
  [/missing (white|black) king/, (colour) => `${capital(colour)} has no king`],
  [/too many (white|black) kings/, (colour) => `${capital(colour)} has more than one king`],
  [/pawns are on the edge rows/, 'a pawn stands on the first or the last rank'],
  [/illegal en-passant square/, 'an en-passant square lies on the 6th rank when White is to move, on the 3rd when Black is'],
];

const capital = (word) => word[0].toUpperCase() + word.slice(1);

// A position typed by a person: {fen, notes} ready for the engine, or {error} saying what is
// wrong. The four-field form (no move counters) is taken as well, as many sources write it.
// Castling rights whose king or rook is not at home are dropped, as the engine drops them,
// and so is an en-passant square that no pawn's double step left; `notes` says so.
export function checkFen(text) {
  const fields = text.trim().split(/\s+/);
  if (fields.length === 4) fields.push('0', '1');
  const verdict = validateFen(fields.join(' '));
  if (!verdict.ok) {
    const error = verdict.error.replace(/^Invalid FEN: /, '');
    for (const [pattern, words] of FEN_ERRORS) {
      const match = pattern.exec(error);
      if (match) return { error: typeof words === 'string' ? words : words(match[1]) };
    }
    return { error };
  }
  const board = squares(fields[0]);
  const material = impossibleMaterial(board);
  if (material) return { error: material };
  const notes = [];
  fields[2] = possibleCastling(board, fields[2], notes);
  fields[3] = possibleEnPassant(board, fields[1], fields[3], notes);
  const chess = new Chess(fields.join(' '));
  const waiting = chess.turn() === 'w' ? 'b' : 'w';
  const king = chess.findPiece({ type: 'k', color: waiting })[0];
  if (chess.isAttacked(king, chess.turn())) {
    return { error: `${COLOUR_NAME[waiting]}'s king is in check, but it is ${COLOUR_NAME[chess.turn()]}'s turn` };
  }
  return { fen: chess.fen(), notes };
}

// The FEN's piece field as {square: letter}.
function squares(placement) {
  const board = {};
  placement.split('/').forEach((row, k) => {
    let file = 0;
    for (const letter of row) {
      if (/\d/.test(letter)) file += Number(letter);
      else board[`${'abcdefgh'[file++]}${8 - k}`] = letter;
    }
  });
  return board;
}

const PIECE_WORDS = { q: ['queen', 'queens'], r: ['rook', 'rooks'], b: ['bishop', 'bishops'], n: ['knight', 'knights'], p: ['pawn', 'pawns'] };
const count = (number, piece) => `${number} ${PIECE_WORDS[piece][number === 1 ? 0 : 1]}`;

// What no game can reach: more than 8 pawns or 16 pieces a side, or more pieces than the
// pawns missing could have promoted to. Null when the material is possible.
function impossibleMaterial(board) {
  for (const colour of ['w', 'b']) {
    const name = COLOUR_NAME[colour];
    const letters = Object.values(board).filter((letter) => (letter === letter.toUpperCase()) === (colour === 'w'));
    const number = (piece) => letters.filter((letter) => letter.toLowerCase() === piece).length;
    const pawns = number('p');
    if (pawns > 8) return `${name} has ${count(pawns, 'p')}; a side has 8 at most`;
    if (letters.length > 16) return `${name} has ${letters.length} pieces and pawns; a side has 16 at most`;
    const extra = Object.entries({ q: 1, r: 2, b: 2, n: 2 }).filter(([piece, start]) => number(piece) > start);
    const promoted = extra.reduce((sum, [piece, start]) => sum + number(piece) - start, 0);
    if (promoted > 8 - pawns) {
      const pieces = extra.map(([piece]) => count(number(piece), piece)).join(' and ');
      return `${name} has ${pieces} besides ${count(pawns, 'p')}: more than promotions could give`;
    }
  }
  return null;
}

// The castling field without the rights whose king or rook is not on its home square.
function possibleCastling(board, rights, notes) {
  const HOMES = { K: ['K', 'e1', 'R', 'h1'], Q: ['K', 'e1', 'R', 'a1'], k: ['k', 'e8', 'r', 'h8'], q: ['k', 'e8', 'r', 'a8'] };
  const dropped = [];
  const reasons = new Set();
  const kept = [...rights].filter((right) => {
    if (!HOMES[right]) return false;
    const [king, kingHome, rook, rookHome] = HOMES[right];
    const colour = right === right.toUpperCase() ? 'white' : 'black';
    if (board[kingHome] !== king) reasons.add(`the ${colour} king is not on ${kingHome}`);
    else if (board[rookHome] !== rook) reasons.add(`no ${colour} rook on ${rookHome}`);
    else return true;
    dropped.push(right);
    return false;
  });
  if (dropped.length) {
    notes.push(`Castling ${dropped.join(', ')} dropped: ${[...reasons].join('; ')}.`);
  }
  return kept.join('') || '-';
}

// The en-passant square, or "-" when no pawn can just have made the double step over it.
function possibleEnPassant(board, turn, square, notes) {
  if (square === '-') return square;
  const file = square[0];
  const [pawn, on, from] = turn === 'b' ? ['P', `${file}4`, `${file}2`] : ['p', `${file}5`, `${file}7`];
  if (board[on] === pawn && !board[square] && !board[from]) return square;
  notes.push(`En passant on ${square} dropped: no pawn can just have passed it.`);
  return '-';
}

// A line of the engine's moves from the position `fen`, in SAN with move numbers
// ("12... Nc6 13. Nf3"); it ends before the first move that is not legal where it stands.
export function sanLine(fen, uciMoves) {
  return sanMoves(fen, uciMoves)
    .map(({ number, white, san }, k) => (white ? `${number}. ${san}` : k === 0 ? `${number}... ${san}` : san))
    .join(' ');
}

// The same line as [{number, white, san}], for writers that lay it out themselves.
export function sanMoves(fen, uciMoves) {
  const chess = new Chess(fen);
  const moves = [];
  for (const uci of uciMoves) {
    const number = chess.moveNumber();
    const white = chess.turn() === 'w';
    let move;
    try {
      move = chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
    } catch {
      break;
    }
    moves.push({ number, white, san: move.san });
  }
  return moves;
}

// The position at the end of an engine's line from `fen`, as far as its moves are legal:
// {fen, end}, `end` naming a checkmate or stalemate there ('' otherwise).
export function lineEnd(fen, uciMoves) {
  const chess = new Chess(fen);
  for (const uci of uciMoves) {
    try {
      chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
    } catch {
      break;
    }
  }
  return { fen: chess.fen(), end: chess.isCheckmate() ? 'checkmate' : chess.isStalemate() ? 'stalemate' : '' };
}

// One move of the engine's in SAN, or '' when it is not legal in `fen`.
export function sanMove(fen, uci) {
  try {
    return new Chess(fen).move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] }).san;
  } catch {
    return '';
  }
}
