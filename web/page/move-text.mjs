// SPDX-License-Identifier: GPL-3.0-or-later
// A move typed by a person, read the way players type: SAN ("Nf3", "exd5", "O-O", "e8=Q") or
// coordinates ("g1f3", "e7e8q"), in any case where the case changes nothing ("nf3", "G1F3").
// Only "b" can be read two ways, a bishop or the b-file: when both readings are legal
// ("bxc3" and "Bxc3"), the case as typed decides. A promotion typed without its piece
// ("a8", "a7a8") becomes a queen, and the answer says so.

// Check and mate signs, annotation marks, "e.p." and a leading move number are not part of
// the move.
function clean(text) {
  return text
    .trim()
    .replace(/^\d+\s*\.(\s*\.\.)?\s*/, '')
    .replace(/\s*e\.?p\.?$/i, '')
    .replace(/[+#]*[!?]*$/, '')
    .replace(/\s+/g, '');
}

// The legal moves that fit a reading {piece, fromFile, fromRank, to, promotion}.
function fits(legal, { piece, fromFile, fromRank, to, promotion }) {
  return legal.filter((move) => move.piece === piece && move.to === to
    && (!fromFile || move.from[0] === fromFile) && (!fromRank || move.from[1] === fromRank)
    && (!promotion || move.promotion === promotion));
}

// The ways `text` may be read as SAN, each with the moves it fits; `exact` marks the reading
// of the letters in the case they were typed.
function sanReadings(text, legal) {
  const readings = [];
  // A piece: its letter, an optional file and rank it comes from, the square it goes to.
  const piece = /^([nbrqk])([a-h])?([1-8])?[x:]?([a-h][1-8])$/i.exec(text);
  if (piece) {
    const [, letter, fromFile, fromRank, to] = piece;
    readings.push({
      exact: letter === letter.toUpperCase(),
      moves: fits(legal, { piece: letter.toLowerCase(), fromFile: fromFile?.toLowerCase(), fromRank, to: to.toLowerCase() }),
    });
  }
  // A pawn: its file when it captures ("exd5", "ed5"), the square, and a promotion piece.
  const pawn = /^(?:([a-h])[x:]?)?([a-h][1-8])=?([qrbn])?$/i.exec(text);
  if (pawn) {
    const [, fromFile, to, promotion] = pawn;
    const square = to.toLowerCase();
    readings.push({
      exact: !/^[A-H]/.test(text),
      // Without a file of its own a pawn goes straight ahead: "d5" is never "exd5".
      moves: fits(legal, { piece: 'p', fromFile: (fromFile ?? square[0]).toLowerCase(), to: square, promotion: promotion?.toLowerCase() }),
    });
  }
  return readings;
}

// {move: {from, to, promotion}, san, note} for the one legal move `text` names among `legal`
// (chess.js's verbose moves), or {error}.
export function readMove(text, legal) {
  const typed = text.trim();
  const word = clean(typed);
  let moves = [];
  const castling = /^[o0]-?[o0](-?[o0])?$/i.exec(word);
  const coordinates = /^([a-h][1-8])[-x:]?([a-h][1-8])=?([qrbn])?$/i.exec(word);
  if (castling) {
    const san = castling[1] ? 'O-O-O' : 'O-O';
    moves = legal.filter((move) => move.san.replace(/[+#]$/, '') === san);
  } else if (coordinates) {
    const [, from, to, promotion] = coordinates;
    moves = legal.filter((move) => move.from === from.toLowerCase() && move.to === to.toLowerCase()
      && (!promotion || move.promotion === promotion.toLowerCase()));
  } else {
    const readings = sanReadings(word, legal).filter((reading) => reading.moves.length);
    // "b" read both ways, and both legal: the case as typed decides.
    const chosen = readings.length > 1 ? readings.filter((reading) => reading.exact) : readings;
    moves = chosen.flatMap((reading) => reading.moves);
  }
  // A promotion without its piece: a queen.
  let note = '';
  if (moves.length > 1 && moves.every((move) => move.promotion && move.from === moves[0].from && move.to === moves[0].to)) {
    moves = moves.filter((move) => move.promotion === 'q');
    const base = moves[0].san.replace(/=Q.*$/, '');
    note = `“${typed}” is taken as ${base}=Q, a queen; type ${base}=R, ${base}=B or ${base}=N for another piece.`;
  }
  if (moves.length === 1) {
    const [move] = moves;
    return { move: { from: move.from, to: move.to, promotion: move.promotion }, san: move.san, note };
  }
  if (moves.length > 1) return { error: `“${typed}” fits more than one move here: ${moves.map((move) => move.san).join(', ')}.` };
  return { error: `“${typed}” is not a legal move here.` };
}
