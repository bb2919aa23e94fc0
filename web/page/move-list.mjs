// SPDX-License-Identifier: GPL-3.0-or-later
// The game's moves as players know the list from the big free sites: the main line in
// numbered rows of White's and Black's move, each side line below the move it replaces, in
// the flow of its own moves (its own side lines in brackets). Every move is a button named
// in full ("5... Bxd1??", with the review's mark); the move shown is highlighted. The time a
// move took, where the game has clocks, stands small beside it. The engine's lines read back
// from an export are folded apart under the move they replace, and their moves are made only
// when a person opens them, so that the game's own moves are the list.
import { durationText } from './clocks.mjs';

export class MoveList {
  // onSelect(node): a move was clicked.
  constructor(element, onSelect) {
    this.element = element;
    this.onSelect = onSelect;
    this.buttons = new Map();
    this.opened = new WeakSet();  // the first moves of the engine's lines a person opened
  }

  // marks: Map from main-line node to its mark ({sign, name}) or nothing; book: the main
  // line's book moves, shown as such.
  show(game, marks = new Map(), book = new Set()) {
    this.marks = marks;
    this.book = book;
    this.game = game;
    this.buttons = new Map();
    const list = document.createElement('div');
    list.className = 'moves';
    let row = null;
    for (const node of game.mainline) {
      const white = node.move.color === 'w';
      if (white || !row) {
        row = this.row(node.number.replace(/\.+$/, '.'));
        list.append(row);
        if (!white) row.append(filler());
      }
      row.append(this.button(node, false));
      const sides = node.parent.children.slice(1);
      if (sides.length) {
        if (white) row.append(filler());
        row = null;
        const block = document.createElement('div');
        block.className = 'side-lines';
        for (const side of sides.filter((side) => !side.engine)) block.append(this.line(side));
        const engine = sides.filter((side) => side.engine);
        if (engine.length) block.append(this.engineLines(engine));
        list.append(block);
      } else if (!white) {
        row = null;
      }
    }
    if (game.mainline.length === 0) {
      const empty = document.createElement('p');
      empty.className = 'empty';
      empty.textContent = 'No moves yet.';
      list.append(empty);
    }
    this.element.replaceChildren(list);
    this.highlight(game.current);
  }

  row(number) {
    const row = document.createElement('div');
    row.className = 'move-row';
    const cell = document.createElement('span');
    cell.className = 'number';
    cell.textContent = number;
    row.append(cell);
    return row;
  }

  // A side line from `node` on, with the side lines that branch off it in brackets.
  line(start) {
    const line = document.createElement('div');
    line.className = 'side-line';
    let numbered = true;
    for (let node = start; node; node = node.children[0]) {
      if (node.move.color === 'w' || numbered) {
        const number = document.createElement('span');
        number.className = 'number';
        number.textContent = node.number;
        line.append(number);
      }
      line.append(this.button(node, true));
      numbered = false;
      if (node !== start && node.parent.children[0] === node && node.parent.children.length > 1) {
        const sides = node.parent.children.slice(1);
        for (const side of sides.filter((side) => !side.engine || start.engine)) {
          const nested = this.line(side);
          nested.className = 'nested-line';
          line.append(nested);
        }
        const engine = sides.filter((side) => side.engine && !start.engine);
        if (engine.length) line.append(this.engineLines(engine));
        numbered = true;
      }
    }
    return line;
  }

  // The engine's lines that replace one move, folded under "Engine line": open while a person
  // keeps them open, or while the position shown is on one of them.
  engineLines(lines) {
    const fold = document.createElement('details');
    fold.className = 'engine-lines';
    const summary = document.createElement('summary');
    summary.textContent = lines.length > 1 ? `Engine lines (${lines.length})` : 'Engine line';
    fold.append(summary);
    const path = this.game.current.path;
    fold.open = lines.some((line) => this.opened.has(line) || path.includes(line));
    const fill = () => {
      if (fold.open) {
        for (const line of lines) this.opened.add(line);
        if (fold.childElementCount === 1) fold.append(...lines.map((line) => this.line(line)));
      } else {
        for (const line of lines) this.opened.delete(line);
        for (const [node, button] of this.buttons) if (fold.contains(button)) this.buttons.delete(node);
        fold.replaceChildren(summary);
      }
    };
    fold.addEventListener('toggle', fill);
    if (fold.open) fill();
    return fold;
  }

  button(node, side) {
    const mark = side ? null : this.marks.get(node);
    const button = document.createElement('button');
    button.type = 'button';
    button.className = `move${mark ? ` mark-${mark.name}` : ''}${this.book.has(node) ? ' book' : ''}`;
    if (this.book.has(node)) button.title = 'Book move';
    button.tabIndex = -1;
    button.textContent = node.move.san + (mark ? mark.sign : '');
    const seconds = this.game.timeSpent(node);
    if (seconds != null) {
      const time = document.createElement('small');
      time.className = 'move-time';
      time.textContent = durationText(seconds);
      time.title = 'Time the move took';
      button.append(' ', time);
    }
    button.setAttribute('aria-label', `${node.number} ${node.move.san}${mark ? mark.sign : ''}`);
    button.addEventListener('click', () => this.onSelect(node));
    this.buttons.set(node, button);
    return button;
  }

  // Marks the move shown (none at the start) and scrolls the list to it.
  highlight(node) {
    for (const button of this.element.querySelectorAll('[aria-current]')) {
      button.removeAttribute('aria-current');
      button.tabIndex = -1;
    }
    const button = this.buttons.get(node);
    if (!button) {
      this.element.scrollTop = 0;
      return;
    }
    button.setAttribute('aria-current', 'true');
    button.tabIndex = 0;
    const box = this.element.getBoundingClientRect();
    const place = button.getBoundingClientRect();
    if (place.top < box.top) this.element.scrollTop -= box.top - place.top + 4;
    else if (place.bottom > box.bottom) this.element.scrollTop += place.bottom - box.bottom + 4;
  }
}

function filler() {
  const cell = document.createElement('span');
  cell.className = 'filler';
  cell.textContent = '…';
  return cell;
}
