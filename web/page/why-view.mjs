// SPDX-License-Identifier: GPL-3.0-or-later
// What the Why card explains: for a judged move of the review (or the lesson's moment once it
// is done), the ends of its better line and of the line played; else the board and the end of
// the engine's line there (the running search's, or the review's). The card's own drawing is
// why-panel.mjs; this chooses the positions.
import { lineEnd, sanLine } from './game.mjs';
import { whiteView } from './judgement.mjs';
import { costText } from './cost.mjs';

export class WhyView {
  // panel: the WhyPanel; session: {game}; review: the ReviewView; analysis: the Analysis;
  // lesson: the Lesson.
  constructor(panel, session, review, analysis, lesson) {
    Object.assign(this, { panel, session, review, analysis, lesson });
    this.frame = 0;  // the card is due at the next frame
  }

  // The card, once a frame at most.
  show() {
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.panel.show(this.view());
    });
  }

  view() {
    const game = this.session.game;
    const resultOf = (node) => this.review.resultOf(node);
    const explained = this.lesson.state === 'done' ? this.lesson.moment : null;
    const node = explained?.entry.node ?? game.current;
    const entry = explained?.entry ?? this.review.judged?.moves.find((move) => move.node === node);
    const better = explained?.better ?? entry?.better;
    if (better) {
      const played = resultOf(node)?.pv ?? [];
      const name = `${node.number} ${node.move.san}${entry.mark?.sign ?? ''}`;
      const after = sanLine(node.fen, played);
      const resultBefore = resultOf(node.parent);
      const before = resultBefore && whiteView(resultBefore, node.move.color);
      return {
        order: 'change',
        summary: costText(entry, before, played, better),
        columns: [
          { title: `Better ${better.san}`, ...lineEnd(node.parent.fen, better.pv), line: better.line },
          { title: `Played ${name}`, ...lineEnd(node.fen, played), line: after ? `${name} ${after}` : name },
        ],
      };
    }
    const columns = [{ title: 'Board', ...lineEnd(game.fen, []), line: '' }];
    const pv = this.analysis.lineAt(game.fen) ?? resultOf(node)?.pv;
    if (pv?.length) columns.push({ title: "Line's end", ...lineEnd(game.fen, pv), line: sanLine(game.fen, pv) });
    return { order: 'sides', columns };
  }
}
