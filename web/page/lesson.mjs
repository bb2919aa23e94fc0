// SPDX-License-Identifier: GPL-3.0-or-later
// Learn from your mistakes: the key moments of a reviewed game (key-moments.mjs), one after
// another, as puzzles. The board shows the position before the move played and the person
// looks for a better one. A move is right when it keeps the mover's winning chance within
// 5 points of the engine's choice: the engine searches the position after it at the review's
// depth, so that the verdict is the review's own. Hint names the piece to move, Show solution
// plays the better line, Skip goes on; the count says where the person is.
// The lesson never changes the game: a try is shown on the board and taken back.
import { Chess } from 'chess.js';
import { sanMove } from './game.mjs';
import { whiteView, winPercent } from './judgement.mjs';

export const CLOSE_ENOUGH = 5;  // Win% points from the engine's choice that still count as right
const COLOUR_NAME = { w: 'White', b: 'Black' };
const PIECE_NAME = { p: 'pawn', n: 'knight', b: 'bishop', r: 'rook', q: 'queen', k: 'king' };
const KIND_TEXT = { blunder: 'a blunder', mistake: 'a mistake', 'missed win': 'a missed win' };

// The mover's winning chance in a position: `result` is the engine's for the side to move.
function moverChance(result, turn, mover) {
  const percent = winPercent(whiteView(result, turn));
  return mover === 'w' ? percent : 100 - percent;
}

// The verdict on a try: the result of the position after it (from the side then to move) against
// the result before the mistake; true when it is within CLOSE_ENOUGH points.
export function closeEnough(before, after, mover) {
  const other = mover === 'w' ? 'b' : 'w';
  return moverChance(before, mover, mover) - moverChance(after, other, mover) <= CLOSE_ENOUGH;
}

export class Lesson {
  // fields: {box, count, task, verdict, hint, solution, skip, next, end};
  // host: {goTo(node), evaluate(fen) -> Promise<result | null>, resultOf(node), show(),
  //        explain(moment) (the Why card on the moment's cost), finished(summary)}.
  constructor(fields, host) {
    this.fields = fields;
    this.host = host;
    this.moments = [];
    this.index = 0;
    this.state = 'off';   // 'ask', 'checking', 'done', 'off'
    this.board = null;    // {fen, lastMove, arrow}: a try or the solution on the board
    this.tally = { right: 0, shown: 0, skipped: 0 };
    this.tries = 0;
    fields.hint.addEventListener('click', () => this.hint());
    fields.solution.addEventListener('click', () => this.solve());
    fields.skip.addEventListener('click', () => this.advance('skipped'));
    fields.next.addEventListener('click', () => this.advance());
    fields.end.addEventListener('click', () => this.stop());
  }

  get active() {
    return this.state !== 'off';
  }

  get moment() {
    return this.active ? this.moments[this.index] : null;
  }

  // The side the person moves on the board now, or null.
  get mover() {
    return this.state === 'ask' ? this.moment.entry.node.move.color : null;
  }

  start(moments) {
    if (!moments.length) return;
    this.moments = moments;
    this.index = 0;
    this.tally = { right: 0, shown: 0, skipped: 0 };
    this.state = 'ask';
    this.fields.box.hidden = false;
    this.ask();
  }

  stop() {
    if (!this.active) return;
    this.state = 'off';
    this.board = null;
    this.fields.box.hidden = true;
    this.host.show();
  }

  ask() {
    const { entry, kind } = this.moment;
    const node = entry.node;
    this.state = 'ask';
    this.board = null;
    this.tries = 0;
    this.fields.count.textContent = `${this.index + 1} of ${this.moments.length}`;
    this.fields.task.textContent = `${COLOUR_NAME[node.move.color]} played ${node.number} ${node.move.san} here, ` +
      `${KIND_TEXT[kind]}. Find a better move for ${COLOUR_NAME[node.move.color]}.`;
    this.say('');
    this.buttons();
    this.host.goTo(node.parent);
  }

  // A move the person made on the board, {from, to, promotion}; false when it is not legal.
  async attempt(move) {
    if (this.state !== 'ask') return false;
    const { entry, better } = this.moment;
    const before = entry.node.parent;
    const chess = new Chess(before.fen);
    let played;
    try {
      played = chess.move(move);
    } catch {
      return false;
    }
    ++this.tries;
    this.board = { fen: chess.fen(), lastMove: played };
    if (played.lan === entry.node.move.lan) {
      this.retry(`${played.san} is the move played in the game. Try another.`);
      return true;
    }
    if (played.lan === better.uci || chess.isCheckmate()) {
      this.right(played.san);
      return true;
    }
    this.state = 'checking';
    this.say(`Checking ${played.san}…`);
    this.buttons();
    this.host.show();
    const moment = this.moment;
    const result = chess.isStalemate() ? { score: { cp: 0 }, pv: [] } : await this.host.evaluate(chess.fen());
    if (this.moment !== moment || this.state !== 'checking') return true;
    const resultBefore = this.host.resultOf(before);
    if (result && resultBefore && closeEnough(resultBefore, result, played.color)) {
      this.right(played.san);
    } else {
      const answer = result?.pv?.[0] ? sanMove(chess.fen(), result.pv[0]) : '';
      this.retry(`${played.san} is not it${answer ? `: ${answer} is the answer` : ''}. Try again.`);
    }
    return true;
  }

  retry(text) {
    this.state = 'ask';
    this.say(text, 'wrong');
    this.buttons();
    // The try stays a moment on the board, then the position comes back.
    const moment = this.moment;
    setTimeout(() => {
      if (this.moment === moment && this.state === 'ask') {
        this.board = null;
        this.host.show();
      }
    }, 900);
    this.host.show();
  }

  right(san) {
    ++this.tally.right;
    this.state = 'done';
    this.say(`Right: ${san} is as good as the engine's ${this.moment.better.san}.`, 'right');
    this.buttons();
    this.host.explain(this.moment);
    this.host.show();
  }

  hint() {
    if (this.state !== 'ask') return;
    const { entry, better } = this.moment;
    const piece = new Chess(entry.node.parent.fen).get(better.uci.slice(0, 2));
    this.say(`Hint: move ${piece.color === 'w' ? 'the white' : 'the black'} ${PIECE_NAME[piece.type]} on ${better.uci.slice(0, 2)}.`);
  }

  // The better move on the board with its arrow, and its line in words.
  solve() {
    if (this.state !== 'ask' && this.state !== 'checking') return;
    ++this.tally.shown;
    const { entry, better } = this.moment;
    const chess = new Chess(entry.node.parent.fen);
    const move = chess.move({ from: better.uci.slice(0, 2), to: better.uci.slice(2, 4), promotion: better.uci[4] });
    this.board = { fen: chess.fen(), lastMove: move, arrow: { from: move.from, to: move.to } };
    this.state = 'done';
    this.say(`Better was ${better.line}.`);
    this.buttons();
    this.host.explain(this.moment);
    this.host.show();
  }

  advance(how) {
    if (!this.active) return;
    if (how === 'skipped') ++this.tally.skipped;
    if (++this.index < this.moments.length) {
      this.ask();
      return;
    }
    const { right, shown, skipped } = this.tally;
    const summary = `Lesson done: ${right} of ${this.moments.length} found, ${shown} shown, ${skipped} skipped.`;
    this.stop();
    this.host.finished(summary);
  }

  say(text, tone = '') {
    this.fields.verdict.textContent = text;
    this.fields.verdict.className = `lesson-verdict ${tone}`;
  }

  buttons() {
    const asking = this.state === 'ask';
    this.fields.hint.disabled = !asking;
    this.fields.solution.disabled = this.state === 'done';
    this.fields.skip.hidden = this.state === 'done';
    this.fields.next.hidden = this.state !== 'done';
    this.fields.next.textContent = this.index + 1 < this.moments.length ? 'Next' : 'Finish';
  }
}
