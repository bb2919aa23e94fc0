// SPDX-License-Identifier: GPL-3.0-or-later
// What the review shows in words: its progress (positions done of all, engines, time left),
// the summary per side (inaccuracies, mistakes, blunders, average centipawn loss, accuracy)
// and, for the move shown, its judgement with the engine's better move and line, or that it
// is a book move.
import { MARK_NAMES } from './judgement.mjs';

const COLOUR_NAME = { w: 'White', b: 'Black' };

export class ReviewPanel {
  // fields: {progress, status, summary, judgement}
  constructor(fields) {
    this.fields = fields;
  }

  // `second`: the second look's {done, total} once it has begun (the bar starts again for it).
  progress({ done, total, engines, secondsLeft, second = null }) {
    this.fields.progress.max = Math.max(1, second ? second.total : total);
    this.fields.progress.value = second ? second.done : done;
    const left = secondsLeft > 0 ? `, about ${secondsLeft < 10 ? secondsLeft.toFixed(1) : Math.round(secondsLeft)} s left` : '';
    const by = `with ${engines} engine${engines === 1 ? '' : 's'}`;
    this.fields.status.textContent = second
      ? `Second look ${by}: ${second.done} of ${second.total} positions, deeper${left}.`
      : `Reviewing ${by}: ${done} of ${total} positions${left}.`;
  }

  finished({ total, done, searched, second = { total: 0, searched: 0 }, cancelled, engines, ms }) {
    this.fields.progress.max = Math.max(1, total);
    this.fields.progress.value = done;
    const by = engines ? ` with ${engines} engine${engines === 1 ? '' : 's'}` : '';
    if (cancelled) this.fields.status.textContent = `Cancelled: ${done} of ${total} positions reviewed.`;
    else if (done < total) this.fields.status.textContent = `${total - done} of ${total} positions could not be searched: the engines ended.`;
    else if (second.searched < second.total) this.fields.status.textContent = `${total} positions reviewed; the second look searched ${second.searched} of ${second.total}: the engines ended.`;
    else {
      const looked = second.total ? `; a second look, deeper, at ${second.total}` : '';
      this.fields.status.textContent = `Reviewed ${total} positions${by} in ${(ms / 1000).toFixed(1)} s (${searched} searched now, ${total - searched} already known or decided by the rules${looked}).`;
    }
  }

  clear() {
    this.fields.progress.value = 0;
    this.fields.status.textContent = '';
  }

  // judged: judgement.mjs's judge() of the main line; null hides the summary.
  summary(judged) {
    const table = this.fields.summary;
    const any = judged && judged.moves.some((entry) => entry.loss !== null);
    table.hidden = !any;
    if (!any) return;
    for (const side of ['w', 'b']) {
      const s = judged.summary[side];
      const row = table.querySelector(`tr[data-side="${side}"]`);
      for (const name of MARK_NAMES) row.querySelector(`[data-name="${name}"]`).textContent = String(s[name]);
      row.querySelector('[data-name="acpl"]').textContent = s.acpl === null ? '–' : String(s.acpl);
      row.querySelector('[data-name="accuracy"]').textContent = s.accuracy === null ? '–' : s.accuracy.toFixed(1);
    }
  }

  // entry: the judgement of the move shown, or null.
  judgement(entry) {
    const field = this.fields.judgement;
    if (entry?.book) {
      field.textContent = `${entry.node.number} ${entry.node.move.san} is a book move.`;
      return;
    }
    if (!entry || !entry.mark) {
      field.textContent = '';
      return;
    }
    const { node, mark, loss, better } = entry;
    const mover = COLOUR_NAME[node.move.color];
    field.textContent = `${node.number} ${node.move.san}${mark.sign} is ${mark.name === 'inaccuracy' ? 'an' : 'a'} ${mark.name}: ` +
      `${mover}'s winning chance fell by ${Math.round(loss)} points. Better was ${better.san}: ${better.line}`;
  }
}
