// SPDX-License-Identifier: GPL-3.0-or-later
// Why the engine thinks so: the breakdown of its evaluation, term by term, for one or two
// positions side by side (the position on the board and the end of the engine's line; for a
// move judged in a review, the ends of the better line and of the line after the move
// played). A term is White's share less Black's, in pawns, drawn as a bar from the middle:
// to the right for White, to the left for Black. The largest differences come first (for a
// judged move, the largest changes), the eight largest until the person asks for all; the
// terms even everywhere are named in one line below.
// Material and the total, the static score the search stands on at that position, close the
// table; for a judged move whose lines end with other material, the material leads it, and a
// sentence above says in plain words what the move cost (cost.mjs). The terms carry the
// words players use (activity, not the engine's "reach"). The breakdowns are the engine's own
// (orvex-explain.mjs), from a worker of its own.
import { Explainer } from '../orvex-explain.mjs';

const KEEP = 300;  // breakdowns kept, by FEN
const FEW = 8;     // the terms shown until the person asks for all

const pawns = (value) => (Math.abs(value) < 0.005 ? '0.00' : `${value > 0 ? '+' : '-'}${Math.abs(value).toFixed(2)}`);
const capital = (word) => word[0].toUpperCase() + word.slice(1);
const PLAIN = { placement: 'squares', reach: 'activity', 'king pressure': 'attack on the king', 'trapped rook': 'rook shut in', 'free files': 'open files' };
const termName = (term) => `${capital(term.group)}: ${PLAIN[term.part] ?? term.part}`;
const MATERIAL = 'Material';

export class WhyPanel {
  // fields: {table, note, more, summary}: the table, the line below it that names the lines
  // and the terms left out, the button that shows every term or the largest few, and the
  // sentence above the table on what a judged move cost.
  constructor(fields) {
    this.fields = fields;
    this.explainer = null;
    this.cache = new Map();
    this.view = null;
    this.key = '';
    this.all = false;
    fields.more.addEventListener('click', () => {
      this.all = !this.all;
      this.draw();
    });
  }

  // The breakdowns are asked for from here on: the page calls it once its engine has started
  // and rests, so that this second engine module slows neither the page's start nor a move.
  enable() {
    if (this.explainer) return;
    this.explainer = new Explainer();
    this.draw();
  }

  // view: {columns: [{title, fen, end, line}], order: 'sides' | 'change', summary}; `line` says how the
  // column's position was reached (SAN), or is empty for the board; `end` names a checkmate
  // or stalemate there, which the rules score, not the evaluation.
  show(view) {
    const key = JSON.stringify(view);
    if (key === this.key) return;
    this.key = key;
    this.view = view;
    this.fields.summary.textContent = view.summary ?? '';
    this.draw();
  }

  breakdown(fen) {
    let promise = this.cache.get(fen);
    if (!promise) {
      promise = this.explainer.explain(fen);
      promise.catch(() => this.cache.delete(fen));
      this.cache.set(fen, promise);
      if (this.cache.size > KEEP) this.cache.delete(this.cache.keys().next().value);
    }
    return promise;
  }

  async draw() {
    const view = this.view;
    if (!view || !this.explainer) return;
    let breakdowns;
    try {
      breakdowns = await Promise.all(view.columns.map((column) => this.breakdown(column.fen)));
    } catch (error) {
      if (view === this.view) this.fields.note.textContent = `No breakdown here: ${error.message}.`;
      return;
    }
    if (view === this.view) this.render(view, breakdowns);
  }

  render({ columns, order }, breakdowns) {
    // The terms of every column, matched by name: the forms do not all have the same ones.
    const rows = new Map();
    breakdowns.forEach((breakdown, k) => {
      const unit = breakdown.unitsPerCentipawn * 100;
      for (const term of breakdown.terms) {
        const name = termName(term);
        if (!rows.has(name)) rows.set(name, { name, values: columns.map(() => null) });
        rows.get(name).values[k] = (term.white - term.black) / unit;
      }
    });
    const size = (row) => (order === 'change'
      ? Math.abs((row.values.at(-1) ?? 0) - (row.values[0] ?? 0))
      : Math.max(...row.values.map((value) => Math.abs(value ?? 0))));
    const all = [...rows.values()];
    const differing = all.filter((row) => row.values.some((value) => value)).sort((a, b) => size(b) - size(a));
    const even = all.filter((row) => !differing.includes(row));
    const shown = this.all ? differing : differing.slice(0, FEW);
    const more = this.fields.more;
    more.hidden = differing.length <= FEW;
    more.textContent = this.all ? `Show the ${FEW} largest` : `Show all ${differing.length} terms`;
    more.setAttribute('aria-expanded', String(this.all));
    const scale = Math.max(0.01, ...differing.flatMap((row) => row.values.map((value) => Math.abs(value ?? 0))));

    const table = this.fields.table;
    const head = table.createTHead();
    head.replaceChildren(element('tr', {}, [
      element('th', { scope: 'col' }, ['Term']),
      ...columns.map((column, k) => element('th', { scope: 'col' }, [
        column.title, element('span', { className: 'why-form' }, [[breakdowns[k].form, column.end].filter(Boolean).join(', ')]),
      ])),
    ]));
    const material = breakdowns.map((breakdown) => (breakdown.material.white - breakdown.material.black) / 100);
    const materialChanged = order === 'change' && Math.abs(material.at(-1) - material[0]) >= 0.5;
    const body = table.tBodies[0] ?? table.createTBody();
    body.replaceChildren(
      ...(materialChanged ? [line(MATERIAL, material, Math.max(scale, ...material.map(Math.abs)), 'why-material')] : []),
      ...shown.map((row) => line(row.name, row.values, scale)),
    );
    const foot = table.createTFoot();
    foot.replaceChildren(
      ...(materialChanged ? [] : [line(MATERIAL, material, scale)]),
      line('Total (the position as it stands)', breakdowns.map((breakdown) => breakdown.staticScore / 100), scale, 'why-total'),
    );
    const lines = columns.filter((column) => column.line).map((column) => `${column.title}: after ${column.line}.`);
    const evenText = even.length ? `Even: ${even.map((row) => row.name.toLowerCase()).join(', ')}.` : '';
    this.fields.note.textContent = [...lines, evenText].filter(Boolean).join(' ');
  }
}

// A row: its name and, for each column, a bar and the value in pawns (White's side).
function line(name, values, scale, className = '') {
  return element('tr', { className }, [
    element('th', { scope: 'row' }, [name]),
    ...values.map((value) => {
      if (value === null) return element('td', {}, ['–']);
      const share = Math.min(1, Math.abs(value) / scale) * 50;
      const fill = element('span', { className: `why-fill ${value >= 0 ? 'white' : 'black'}` });
      fill.style.left = `${value >= 0 ? 50 : 50 - share}%`;
      fill.style.width = `${share}%`;
      return element('td', {}, [
        element('span', { className: 'why-bar', ariaHidden: 'true' }, [fill]),
        element('span', { className: 'why-value' }, [pawns(value)]),
      ]);
    }),
  ]);
}

function element(tag, properties = {}, children = []) {
  const node = Object.assign(document.createElement(tag), properties);
  node.append(...children);
  return node;
}
