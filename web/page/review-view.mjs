// SPDX-License-Identifier: GPL-3.0-or-later
// Study and review: the main line judged from the results known at the depth chosen, drawn as
// the move list's marks, the graph and each side's summary; the key moments to go to; and
// "Review game", which searches every position of the main line in a pool of engines of its own.
import { ReviewStore, DEPTHS } from './review.mjs';
import { judge, whiteView, winPercent, scoreText } from './judgement.mjs';
import { bookMoves, openingAt } from './openings.mjs';
import { keyMoments, nextMoment } from './key-moments.mjs';

export class ReviewView {
  // session: {game, mode}; store: the ReviewStore; reviewer: the Reviewer; parts: {moveList,
  // graph, panel (the ReviewPanel)}; fields: {depth, mistakesOf, previous, next, learn,
  // opening, graphBox, keyMoments}; host: {show(), goTo(node), lessonActive(), boardInView()}.
  constructor(session, store, reviewer, parts, fields, host) {
    Object.assign(this, { session, store, reviewer, parts, fields, host });
    this.judged = null;    // the main line's judgement (judgement.mjs), from the results known
    this.openings = null;  // the openings table, once fetched
    this.frame = 0;        // a drawing of the review's progress is due at the next frame
    // Another depth shows what is known at that depth: marks never mix results of two depths.
    fields.depth.replaceChildren(...DEPTHS.map((depth) => new Option(String(depth), String(depth))));
    fields.depth.value = String(store.depth);
    fields.depth.addEventListener('change', () => {
      store.depth = this.depth;
      parts.panel.clear();
      this.draw();
    });
  }

  get depth() {
    return Number(this.fields.depth.value);
  }

  // The result known for the position after `node` at the review's depth, or null.
  resultOf(node) {
    return this.store.get(ReviewStore.key(this.session.game, node, this.depth));
  }

  // The judgement of the move that led to `node`, if it is on the main line and judged.
  entryOf(node) {
    return this.judged?.moves.find((move) => move.node === node) ?? null;
  }

  // The book moves of a main line, none until the openings table has come.
  book(mainline) {
    return this.openings ? bookMoves(this.openings, mainline) : new Set();
  }

  // The opening the position after `node` is in, once the table has come.
  openingOf(node) {
    return this.openings && openingAt(this.openings, node);
  }

  // The review's progress; results can come faster than frames: the list and the graph are
  // drawn once a frame.
  progress(progress) {
    this.parts.panel.progress(progress);
    if (!this.frame) {
      this.frame = requestAnimationFrame(() => {
        this.frame = 0;
        this.draw();
      });
    }
  }

  // After a change of the game's moves or of the results known: the list, the graph, the
  // summary; then the position (the host's show()).
  draw() {
    const { game, mode } = this.session;
    const resultOf = (node) => this.resultOf(node);
    const mainline = game.mainline;
    const book = this.book(mainline);
    const judged = this.judged = judge(game.start, mainline, resultOf, book);
    const marks = new Map(judged.moves.filter((entry) => entry.mark).map((entry) => [entry.node, entry.mark]));
    this.parts.moveList.show(game, marks, book);
    const points = [game.start, ...mainline].map((node, ply) => {
      const result = resultOf(node);
      const turn = node.fen.split(' ')[1];
      const white = result ? whiteView(result, turn) : null;
      const entry = ply > 0 ? judged.moves[ply - 1] : null;
      const name = ply === 0 ? 'Start' : `${node.number} ${node.move.san}${entry?.mark ? entry.mark.sign : ''}`;
      return { value: white ? winPercent(white) : null, text: `${name}: ${white ? scoreText(white) : 'not reviewed'}`, mark: entry?.mark?.name, seconds: ply > 0 ? game.timeSpent(node) : null };
    });
    this.parts.graph.show(points, game.current.isMainline ? game.current.ply : null);
    // Until a position has a score there is nothing to draw, nor any key moment to go to.
    const scored = points.some((point) => point.value !== null);
    this.fields.graphBox.hidden = !scored && mode === 'play';
    this.fields.keyMoments.hidden = !scored;
    this.parts.panel.summary(judged);
    this.host.show();
  }

  // The position shown: its move in the list, its judgement, its opening and its point on
  // the graph.
  showPosition(entry) {
    const game = this.session.game;
    this.parts.moveList.highlight(game.current);
    this.parts.panel.judgement(entry);
    // The opening of the position shown, and whether its move is book.
    const opening = this.openingOf(game.current);
    this.fields.opening.textContent = opening ? `${opening.eco} ${opening.name}${entry?.book ? ' (book move)' : ''}` : '';
    this.parts.graph.mark(game.current.isMainline ? game.current.ply : null);
  }

  // The key moments of the reviewed main line, for the side chosen under the board.
  moments() {
    return keyMoments(this.judged, this.fields.mistakesOf.value, (node) => this.resultOf(node));
  }

  mainlinePly() {
    let node = this.session.game.current;
    while (!node.isMainline) node = node.parent;
    return node.ply;
  }

  showKeyMoments() {
    const all = this.moments();
    const ply = this.mainlinePly();
    const lesson = this.host.lessonActive();
    this.fields.previous.disabled = lesson || !nextMoment(all, ply, -1);
    this.fields.next.disabled = lesson || !nextMoment(all, ply, 1);
    this.fields.learn.disabled = lesson || this.reviewer.running || all.length === 0;
  }

  goToMoment(direction) {
    const moment = nextMoment(this.moments(), this.mainlinePly(), direction);
    if (moment) this.host.goTo(moment.entry.node);
  }

  // Reviews the game on the board; when it is done and still there, shows its first key moment.
  async review() {
    if (this.reviewer.running) return;
    const reviewed = this.session.game;
    const run = this.reviewer.run(reviewed, this.depth);
    this.host.show();
    const outcome = await run;
    if (this.session.game === reviewed) this.parts.panel.finished(outcome);
    else this.parts.panel.clear();
    this.draw();
    if (this.session.game === reviewed && !outcome.cancelled && !this.host.lessonActive()) {
      const first = this.moments()[0];
      if (first) {
        this.host.goTo(first.entry.node);
        this.host.boardInView();
      }
    }
  }
}
