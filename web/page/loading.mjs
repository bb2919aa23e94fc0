// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a game: the box at the top of the page, opened by "Load a game" and closed once a
// game has been loaded, so that the board and its verdict are in view. PGN text pasted or
// typed, a file opened or dropped onto the board; one game loads at once, a file of many
// after the person chooses one from a list that a search box filters as they type.
import { say } from './say.mjs';

// The PGN reader, with its parser the largest file of the page, is fetched when a text is
// first read, not before the first move.
const reader = () => import('./pgn-reader.mjs');

export class Loading {
  // session: {game, pgnEdited}; fields: {box, open (Load a game), pgn, load, file, drop (the
  // board's column), message, notice, choice, choiceTitle, list, search, none};
  // host: {mayDrop() (the game on the board may give way), take(game) (it takes the board, to
  //        study; no search of the old one goes on), taken() (drawn and kept)}.
  constructor(session, fields, host) {
    Object.assign(this, { session, fields, host });
    this.chosen = [];  // the games of a file of many, while the person chooses
    fields.open.addEventListener('click', () => this.openBox(fields.box.hidden));
    fields.pgn.addEventListener('input', () => {
      session.pgnEdited = true;
    });
    fields.load.addEventListener('click', () => host.mayDrop() && this.loadText(fields.pgn.value));
    fields.file.addEventListener('change', (event) => {
      if (host.mayDrop()) this.loadFile(event.target.files[0]);
      event.target.value = '';
    });
    // A .pgn file dropped onto the board loads as one opened.
    fields.drop.addEventListener('dragover', (event) => {
      if ([...event.dataTransfer.types].includes('Files')) event.preventDefault();
    });
    fields.drop.addEventListener('drop', (event) => {
      const file = event.dataTransfer.files[0];
      if (!file) return;
      event.preventDefault();
      if (host.mayDrop()) this.loadFile(file);
    });
  }

  openBox(open) {
    const { box, pgn } = this.fields;
    box.hidden = !open;
    this.fields.open.setAttribute('aria-expanded', String(open));
    if (open) {
      // The text selected, so that a paste replaces it; shown from its first header.
      pgn.focus();
      pgn.select();
      pgn.scrollTop = 0;
    }
  }

  // A game read from PGN takes the board: it is studied from its first position.
  // buildGame(read) -> {game, notes} or {error}.
  takeGame(read, buildGame) {
    const built = buildGame(read);
    if (built.error) {
      say(built.error, this.fields.message);
      if (this.fields.box.hidden) this.openBox(true);
      return false;
    }
    this.host.take(built.game);
    this.session.pgnEdited = false;
    // The box closes: what the reader has to say about the game goes under the board.
    say('', this.fields.message);
    say(built.notes.join(' '), this.fields.notice, true);
    this.fields.choice.hidden = true;
    this.openBox(false);
    window.scrollTo({ top: 0 });
    this.host.taken();
    return true;
  }

  // Loads the PGN text. A text that cannot be read leaves the board as it was.
  async loadText(text) {
    const { readPgn, buildGame, describe, matches } = await reader();
    const fields = this.fields;
    const read = readPgn(text);
    if (read.error) {
      say(read.error, fields.message);
      if (fields.box.hidden) this.openBox(true);
      return;
    }
    // Each game must be playable before it is offered.
    if (read.games.length === 1) {
      this.takeGame(read.games[0], buildGame);
      return;
    }
    this.chosen = read.games;
    const list = fields.list;
    list.replaceChildren(...this.chosen.map((one, index) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'quiet';
      button.textContent = describe(one, index);
      button.addEventListener('click', () => {
        fields.pgn.value = text;
        this.session.pgnEdited = true;
        if (this.takeGame(this.chosen[index], buildGame)) this.chosen = [];
      });
      item.append(button);
      return item;
    }));
    const search = fields.search;
    search.value = '';
    search.oninput = () => {
      let shown = 0;
      [...list.children].forEach((item, index) => {
        item.hidden = !matches(this.chosen[index], search.value);
        if (!item.hidden) shown += 1;
      });
      fields.none.hidden = shown > 0;
    };
    fields.none.hidden = true;
    say('', fields.message);
    fields.choiceTitle.textContent = `This text holds ${this.chosen.length} games. Choose one:`;
    fields.choice.hidden = false;
    this.openBox(true);
  }

  async loadFile(file) {
    if (!file) return;
    const text = await file.text();
    this.fields.pgn.value = text;
    this.session.pgnEdited = true;
    this.loadText(text);
  }
}
