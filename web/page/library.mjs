// SPDX-License-Identifier: GPL-3.0-or-later
// My games: every game loaded or played on the page, kept in the browser's IndexedDB as it
// changes, so that nothing is lost when another game takes the board. A game is kept as its
// PGN (side lines, comments and NAGs; no review annotations: read back, the engine's better
// lines would become side lines of the game) with the review's results for its main line at
// every depth known. The results come back into the ReviewStore when the game is opened, so a
// reviewed game is judged again without a search: the store alone keeps only the latest
// results of all games, and an old game's would be gone.
//
// Two object stores: "cards" (what the list shows: players, date, result, accuracy) read
// whole at the start, and "games" (the PGN and the results) read when a game is opened.
import { DEPTHS, ReviewStore } from './review.mjs';
import { writePgn } from './pgn-writer.mjs';
import { readGame } from './saved-game.mjs';

const DB_NAME = 'orvex-library';
const VERSION = 1;

function request(req) {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

function done(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error ?? new Error('aborted'));
  });
}

// What makes two loaded games the same game: the players, the date, the start and the main line.
export function fingerprint(game) {
  const { White = '?', Black = '?', Date: date = '?' } = game.headers;
  return [White, Black, date, game.startFen, game.mainline.map((node) => node.move.lan).join(' ')].join('|');
}

// The review's results known for the game's main line, at every depth ([[key, result]]), and
// the depths at which every position has its result.
export function knownResults(game, store) {
  const results = [];
  const reviewed = new Set();
  const positions = [game.start, ...game.mainline];
  for (const depth of DEPTHS) {
    let known = 0;
    for (const node of positions) {
      const key = ReviewStore.key(game, node, depth);
      const result = store.get(key);
      if (result) results.push([key, result]);
      if (result) ++known;
    }
    if (known === positions.length) reviewed.add(depth);
  }
  return { results, reviewed };
}

export class Library {
  constructor(factory = globalThis.indexedDB) {
    this.factory = factory;
    this.db = null;
    this.failing = false;      // the browser refused to keep a game: Load and New game ask
    this.cards = new Map();    // id -> card, as in the store
    this.ids = new WeakMap();  // Game -> id
    this.written = new Map();  // id -> what was last written, so that a step through a game writes nothing
    this.current = null;       // the id of the game on the board, once it has moves
    this.queue = Promise.resolve();
    this.onChange = () => {};
  }

  // Opens the store and reads the cards; resolves false when the browser keeps nothing.
  async open() {
    try {
      if (!this.factory) throw new Error('no IndexedDB');
      const opening = this.factory.open(DB_NAME, VERSION);
      opening.onupgradeneeded = () => {
        const db = opening.result;
        if (!db.objectStoreNames.contains('cards')) db.createObjectStore('cards', { keyPath: 'id' });
        if (!db.objectStoreNames.contains('games')) db.createObjectStore('games', { keyPath: 'id' });
      };
      this.db = await request(opening);
      const cards = await request(this.db.transaction('cards').objectStore('cards').getAll());
      for (const card of cards) this.cards.set(card.id, card);
      this.onChange();
      return true;
    } catch {
      this.fail(true);
      return false;
    }
  }

  // The cards, the latest kept first.
  list() {
    return [...this.cards.values()].sort((a, b) => b.saved - a.saved);
  }

  idOf(game) {
    return this.ids.get(game) ?? null;
  }

  // The game's id in the library: its own, one given (a game restored or opened), the id of
  // the same game loaded before (so that loading a game twice keeps it once), or a new one.
  claim(game, { id = null, loaded = false } = {}) {
    if (id) this.ids.set(game, id);
    if (this.ids.has(game)) return this.ids.get(game);
    const print = loaded ? fingerprint(game) : null;
    const same = print && this.list().find((card) => card.fingerprint === print);
    const claimed = same?.id ?? crypto.randomUUID();
    this.ids.set(game, claimed);
    return claimed;
  }

  // `pgn`: the game as writePgn writes it, when the caller has it already (it replays the
  // main line for the result: some 50 ms for a long game).
  state(game, mode, human, store, pgn = writePgn(game)) {
    const { results, reviewed } = knownResults(game, store);
    return { pgn, results, reviewed, signature: `${mode}${human}${results.length}\n${pgn}` };
  }

  // The game on the board at the start, with the id it was saved with. A game deleted from My
  // games while on the board comes back only once it changes.
  resume(game, id, { mode, human, store }) {
    this.ids.set(game, id);
    if (!this.cards.has(id)) this.written.set(id, this.state(game, mode, human, store).signature);
  }

  // Keeps the game as it stands, if it has moves. accuracy(depth): {w, b} at that depth, asked
  // only when something changed, at `depth` (the review's depth now) and else at the others;
  // `pgn`: writePgn(game), passed by a caller that has it already.
  keep(game, { mode, human, store, depth, accuracy, loaded = false, pgn: given = null }) {
    const id = game.start.children.length ? this.claim(game, { loaded }) : null;
    if (this.current !== id) {
      this.current = id;
      this.onChange();
    }
    if (!id) return;
    const { pgn, results, reviewed, signature } = this.state(game, mode, human, store, given ?? undefined);
    if (this.written.get(id) === signature) return;
    this.written.set(id, signature);
    const { White = '?', Black = '?', Date: date = '', Event = '' } = game.headers;
    const card = {
      id,
      fingerprint: fingerprint(game),
      white: White,
      black: Black,
      date: date.startsWith('?') ? '' : date,
      event: Event.startsWith('?') ? '' : Event,
      result: /^\[Result "(.*)"\]$/m.exec(pgn)?.[1] ?? '*',  // game.result would replay the game
      moves: game.mainline.length,
      accuracy: this.accuracy(depth, accuracy, reviewed),
      saved: Date.now(),
      created: this.cards.get(id)?.created ?? Date.now(),
    };
    this.cards.set(id, card);
    this.onChange();
    this.write((db) => {
      const transaction = db.transaction(['cards', 'games'], 'readwrite');
      transaction.objectStore('cards').put(card);
      transaction.objectStore('games').put({ id, pgn, mode, human, results });
      return done(transaction);
    }, id);
  }

  // Each side's accuracy at the review's depth, else at the deepest other, of those where the
  // whole main line was reviewed (a position another game shares is no review of this one).
  accuracy(depth, figure, reviewed) {
    for (const at of [depth, ...[...DEPTHS].reverse().filter((other) => other !== depth)]) {
      if (!reviewed.has(at)) continue;
      const { w, b } = figure(at);
      if (w != null || b != null) return { w, b, depth: at };
    }
    return null;
  }

  fail(failing) {
    if (this.failing === failing) return;
    this.failing = failing;
    this.onChange();
  }

  // One write after another, in the order asked.
  write(change, id = null) {
    this.queue = this.queue.then(async () => {
      if (!this.db) throw new Error('no IndexedDB');
      await change(this.db);
      this.fail(false);
    }).catch(() => {
      this.fail(true);
      if (id) this.written.delete(id);  // written again at the next change
    });
    return this.queue;
  }

  // The kept game: {game, mode, human, id}, its results put back into `store`; null when it
  // is gone or cannot be read.
  async read(id, store) {
    try {
      await this.queue;
      const kept = await request(this.db.transaction('games').objectStore('games').get(id));
      if (!kept) return null;
      const { game } = await readGame(kept.pgn);
      if (!game) return null;
      this.restore(kept.results, store);
      this.ids.set(game, id);
      return { game, mode: kept.mode === 'play' ? 'play' : 'study', human: kept.human === 'b' ? 'b' : 'w', id };
    } catch {
      return null;
    }
  }

  // Puts the kept game's results back into the store (those it lacks), for the game restored
  // at the start.
  async restoreResults(id, store) {
    try {
      await this.queue;
      const kept = await request(this.db.transaction('games').objectStore('games').get(id));
      if (kept) this.restore(kept.results, store);
    } catch {
      // Nothing kept: the store's own results serve.
    }
  }

  restore(results = [], store) {
    for (const [key, result] of results) if (ReviewStore.isCurrent(key) && !store.get(key)) store.set(key, result);
  }

  // What was last written stays known: the game on the board, if it is this one, comes back
  // only when it changes, not at a step through its moves.
  async remove(id) {
    this.cards.delete(id);
    this.onChange();
    await this.write((db) => {
      const transaction = db.transaction(['cards', 'games'], 'readwrite');
      transaction.objectStore('cards').delete(id);
      transaction.objectStore('games').delete(id);
      return done(transaction);
    });
  }

  // Whether the game on the board may give way to another: always when My games keeps it (or
  // it has no move); else only when the person says so.
  mayDrop(game, ask = (text) => globalThis.confirm(text)) {
    if (game.start.children.length === 0 || !this.failing) return true;
    return ask('This browser refused to keep the game in My games: it would be lost. ' +
      'Drop it anyway? (Cancel, then Download, keeps it as a file.)');
  }
}
