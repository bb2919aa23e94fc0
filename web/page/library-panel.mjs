// SPDX-License-Identifier: GPL-3.0-or-later
// The My games card: the games kept, the latest first, each with its players, date, result,
// number of moves and each side's accuracy once reviewed, and its Open and Delete buttons.
// The game on the board is marked as such.

// "Anna – Boris": how the list names a game.
export function gameName(card) {
  return `${card.white || '?'} – ${card.black || '?'}`;
}

function savedDate(card) {
  return new Date(card.saved).toISOString().slice(0, 10).replaceAll('-', '.');
}

function accuracyText({ w, b, depth } = {}) {
  if (w == null && b == null) return 'Not reviewed';
  const side = (value) => (value == null ? '–' : value.toFixed(1));
  return `Accuracy: White ${side(w)}, Black ${side(b)} (depth ${depth})`;
}

export class LibraryPanel {
  // fields: {list, empty, refused}; actions: {open(id), remove(id)}
  constructor(fields, actions) {
    this.fields = fields;
    this.actions = actions;
  }

  // `failing`: the browser refused to keep a game, and the list holds this visit's only.
  show(cards, currentId, failing) {
    this.fields.empty.hidden = cards.length > 0;
    this.fields.refused.hidden = !failing;
    // The list is drawn anew: a button that had the focus keeps it (or, its game deleted,
    // the first button of the list takes it), so that the keyboard does not fall to the page.
    const focused = document.activeElement;
    const had = this.fields.list.contains(focused) ? focused.dataset : null;
    this.fields.list.replaceChildren(...cards.map((card) => this.item(card, card.id === currentId)));
    if (!had) return;
    const buttons = [...this.fields.list.querySelectorAll('button')];
    (buttons.find((button) => button.dataset.id === had.id && button.dataset.action === had.action) ?? buttons[0])?.focus();
  }

  item(card, current) {
    const item = document.createElement('li');
    item.className = 'library-game';
    const name = gameName(card);
    const date = card.date || savedDate(card);
    const title = document.createElement('p');
    title.className = 'library-players';
    title.textContent = name;
    const facts = document.createElement('p');
    facts.className = 'library-facts';
    const moves = `${Math.ceil(card.moves / 2)} move${card.moves > 2 ? 's' : ''}`;
    facts.textContent = [card.result, date, moves, card.event, current ? 'on the board' : ''].filter(Boolean).join(' · ');
    const accuracy = document.createElement('p');
    accuracy.className = 'library-accuracy';
    accuracy.textContent = accuracyText(card.accuracy ?? {});
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    for (const [label, action, quiet] of [['Open', 'open', false], ['Delete', 'remove', true]]) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      Object.assign(button.dataset, { id: card.id, action });
      if (quiet) button.className = 'quiet';
      // The visible word first, then which game: "Open Anna – Boris, 2024.01.20".
      button.setAttribute('aria-label', `${label} ${name}, ${date}`);
      button.addEventListener('click', () => {
        // A game deleted is gone with its review: the person says so first.
        if (action === 'remove' && !globalThis.confirm(`Delete ${name}, ${date} from My games?`)) return;
        this.actions[action](card.id);
      });
      buttons.append(button);
    }
    item.append(title, facts, accuracy, buttons);
    return item;
  }
}
