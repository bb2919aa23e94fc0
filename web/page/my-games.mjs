// SPDX-License-Identifier: GPL-3.0-or-later
// My games and Share, as the page uses them: the game on the board kept as it changes (for the
// next visit, and in My games, library.mjs), a kept game opened again, and a Share link's
// game taken onto the board.
import { ReviewStore } from './review.mjs';
import { judge } from './judgement.mjs';
import { writePgn } from './pgn-writer.mjs';
import { saveGame, readGame } from './saved-game.mjs';
import { Library } from './library.mjs';
import { LibraryPanel } from './library-panel.mjs';
import { forgetLink, offerLink, readLink, shareLink } from './share.mjs';
import { say } from './say.mjs';

export class MyGames {
  // session: {game, mode}; review: the ReviewView (its store, depth and book moves);
  // fields: {list, empty, refused, message, notice, share, shareLink, shareMessage};
  // host: {human(), takeSide(colour), afterMove(), takeGame(read, buildGame) (loading.mjs's),
  //        loadText(text)}.
  constructor(session, review, fields, host) {
    Object.assign(this, { session, review, fields, host });
    this.library = new Library();
    const panel = new LibraryPanel({ list: fields.list, empty: fields.empty, refused: fields.refused }, {
      open: (id) => this.openKept(id),
      remove: (id) => this.library.remove(id),
    });
    this.library.onChange = () => panel.show(this.library.list(), this.library.current, this.library.failing);
    fields.share.addEventListener('click', async () => {
      offerLink(await shareLink(writePgn(session.game)), { box: fields.shareLink, message: fields.shareMessage });
    });
    window.addEventListener('hashchange', () => this.openLink());
  }

  // The game on the board may give way to another (asked when the browser keeps nothing).
  mayDrop() {
    return this.library.mayDrop(this.session.game);
  }

  // The game as it stands: on the board at the next visit, and in My games.
  save() {
    const { game, mode } = this.session;
    const store = this.review.store;
    const accuracy = (depth) => {
      const { summary } = judge(game.start, game.mainline, (node) => store.get(ReviewStore.key(game, node, depth)), this.review.book(game.mainline));
      return { w: summary.w.accuracy, b: summary.b.accuracy };
    };
    const human = this.host.human();
    const pgn = writePgn(game);
    this.library.keep(game, { mode, human, store, depth: this.review.depth, accuracy, loaded: mode === 'study', pgn });
    saveGame(game, { mode, human, id: this.library.idOf(game), pgn });
  }

  // A game of My games takes the board as it was kept: a game against the engine goes on from
  // its last move, a game to study opens at its start as a loaded one does.
  async openKept(id) {
    if (!this.mayDrop()) return;
    const kept = await this.library.read(id, this.review.store);
    if (!kept) {
      say('This game could not be read from My games.', this.fields.message);
      return;
    }
    say('', this.fields.message);
    this.host.takeGame(kept, () => ({ game: kept.game, notes: [] }));
    if (kept.mode === 'play') {
      this.session.mode = 'play';
      this.host.takeSide(kept.human);
      const game = this.session.game;
      game.goTo(game.mainline.at(-1) ?? game.start);
      this.host.afterMove();
    }
  }

  // A link made by Share: its game takes the board (the one there stays in My games). At the
  // start, before the engine runs, the game is simply put on the board.
  async openLink(starting = false) {
    const link = await readLink();
    forgetLink();
    if (link?.error) say(link.error, this.fields.notice);
    if (!link?.pgn || !this.mayDrop()) return;
    if (!starting) {
      await this.host.loadText(link.pgn);
      return;
    }
    const read = await readGame(link.pgn);
    if (read.error) say(read.error, this.fields.notice);
    else Object.assign(this.session, { game: read.game, mode: 'study' });
  }
}
