// SPDX-License-Identifier: GPL-3.0-or-later
// The review of a game's main line: every position searched by "go movetime T" in a pool of
// engines (each a worker with its own engine and its own table) that take the positions in
// turn, and every result kept by position and effort, so that nothing is searched twice.
//
// A position's score is the last complete iteration's: the engine's last "info  nps" line
// (a stop writes no line for a cut iteration). A search that ends before any iteration did
// is done again at depth 1. A position with no legal move takes its score from the rules.
import { Chess } from 'chess.js';
import { Engine } from './engine.mjs';
import { parseInfo } from './info-line.mjs';

const STORAGE_KEY = 'orvex-review-results';
const KEEP = 3000;  // results kept in the browser's storage, the latest first

// What the review knows, by position: the game's start and its moves up to the position (so
// that repetitions count), and the time each was searched for. A longer search replaces a
// shorter one's result; a search at least as long as asked serves again.
export class ReviewStore {
  constructor(storage = globalThis.localStorage) {
    this.storage = storage;
    this.results = new Map();
    this.timer = null;
    try {
      for (const [key, result] of JSON.parse(storage?.getItem(STORAGE_KEY) ?? '[]')) this.results.set(key, result);
    } catch {
      // Nothing kept, or kept by another version of the page: start afresh.
    }
  }

  static key(game, node) {
    return `${game.startFen}|${node.path.map((step) => step.move.lan).join(' ')}`;
  }

  get(key) {
    return this.results.get(key) ?? null;
  }

  // The result for `key` if it comes from a search of at least `movetime` ms (or the rules).
  usable(key, movetime) {
    const result = this.get(key);
    return result && (result.rules || result.movetime >= movetime) ? result : null;
  }

  set(key, result) {
    const old = this.get(key);
    if (old && !old.rules && old.movetime > result.movetime) return;
    this.results.delete(key);
    this.results.set(key, result);  // the latest last, so that the oldest go first
    this.saveSoon();
  }

  saveSoon() {
    if (this.timer !== null || !this.storage) return;
    this.timer = setTimeout(() => this.save(), 1000);
  }

  save() {
    clearTimeout(this.timer);
    this.timer = null;
    if (!this.storage) return;
    const entries = [...this.results].slice(-KEEP);
    try {
      this.storage.setItem(STORAGE_KEY, JSON.stringify(entries));
    } catch {
      // The storage is full or refused: the results stay for this visit only.
    }
  }
}

// The rules' result for a position with no legal move: mated (the side to move has lost) or
// stalemate (a draw); null when there is a move to search.
function rulesResult(fen) {
  const chess = new Chess(fen);
  if (chess.moves().length > 0) return null;
  return chess.inCheck() ? { rules: 'checkmate', score: { mate: 0 }, pv: [] } : { rules: 'stalemate', score: { cp: 0 }, pv: [] };
}

// The number of engines a review runs: the processor's cores, at most 8, at least 1; a page
// address with ?engines=N asks for another number (1 to 8).
export function poolSize(location = globalThis.location, cores = globalThis.navigator?.hardwareConcurrency) {
  const asked = Number(new URLSearchParams(location?.search ?? '').get('engines'));
  if (Number.isInteger(asked) && asked >= 1 && asked <= 8) return asked;
  return Math.max(1, Math.min(8, cores || 1));
}

export class Reviewer {
  // onLine(engineNumber, text, direction): each engine's protocol lines, numbered from 1.
  // onProgress({done, total, engines, secondsLeft}).
  constructor({ size, store, onLine = () => {}, onProgress = () => {} }) {
    this.size = size;
    this.store = store;
    this.onLine = onLine;
    this.onProgress = onProgress;
    this.engines = [];
    this.running = false;
  }

  // Reviews the game's main line at `movetime` ms a position. Resolves with {total, done,
  // searched, cancelled, engines, ms} once every position has its result (done === total),
  // once cancel() was called, or once every engine has ended.
  async run(game, movetime) {
    this.cancel();
    this.running = true;
    this.cancelled = false;
    const began = performance.now();
    const positions = [game.start, ...game.mainline].map((node) => ({
      key: ReviewStore.key(game, node),
      command: game.commandFor(node),
      fen: node.fen,
    }));
    const todo = [];
    for (const position of positions) {
      if (this.store.usable(position.key, movetime)) continue;
      const rules = rulesResult(position.fen);
      if (rules) this.store.set(position.key, rules);
      else todo.push(position);
    }
    const total = positions.length;
    let done = total - todo.length;
    const count = Math.min(this.size, todo.length);
    const report = () => this.onProgress({
      done,
      total,
      engines: count,
      secondsLeft: (Math.ceil((total - done) / Math.max(1, count)) * movetime) / 1000,
    });
    report();
    let next = 0;
    const work = async (engine) => {
      while (!this.cancelled && next < todo.length) {
        const position = todo[next++];
        let result;
        try {
          result = await search(engine, position, movetime);
        } catch {
          return;  // this engine has ended: the others go on
        }
        this.store.set(position.key, result);
        ++done;
        report();
      }
    };
    if (count > 0) {
      this.engines = Array.from({ length: count }, (_, k) => new Engine({
        onLine: (line, direction) => this.onLine(k + 1, line, direction),
        onExit: () => {},
      }));
      await Promise.all(this.engines.map(async (engine) => {
        try {
          await engine.start();
        } catch {
          return;  // an engine that cannot start leaves its share to the others
        }
        await work(engine);
      }));
      this.close();
    }
    this.store.save();
    this.running = false;
    return {
      total,
      done,
      searched: done - (total - todo.length),
      cancelled: this.cancelled,
      engines: count,
      ms: performance.now() - began,
    };
  }

  // Ends the review now: the engines are ended, and what they found so far stays.
  cancel() {
    this.cancelled = true;
    this.close();
  }

  close() {
    for (const engine of this.engines) engine.discard();
    this.engines = [];
  }
}

// One position's result from `engine`: its last complete iteration in `movetime` ms, or at
// depth 1 when none was complete by then.
async function search(engine, position, movetime) {
  for (const go of [`go movetime ${movetime}`, 'go depth 1']) {
    let last = null;
    // The time bound holds for depth 1 too: an engine that never answers is ended, not waited for.
    await engine.think(position.command, go, (line) => {
      const info = parseInfo(line);
      if (info && info.nps !== undefined) last = info;
    }, { limit: movetime });
    if (last) return { movetime, score: last.score, pv: last.pv, depth: last.depth };
  }
  throw new Error('the engine reported no complete iteration');
}
