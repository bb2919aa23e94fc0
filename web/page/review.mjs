// SPDX-License-Identifier: GPL-3.0-or-later
// The review of a game's main line: every position searched by "go depth N" in a pool of
// engines (each a worker with its own engine and its own table) that take the positions in
// turn, and every result kept by position and depth, so that nothing is searched twice.
//
// A review's result depends only on the game and the depth: a search bounded by depth ends
// where it ends whatever the machine's load, and "ucinewgame" empties the engine's table before
// each position, so that what an engine searched before (which varies with the number of
// engines and their pace) leaves nothing behind. A position's score is its last iteration's:
// the engine's last line that leads with "info  nps". A position with no legal move takes its
// score from the rules. An engine that has not answered after SAFETY_MS is ended, its position
// left unsearched: the clock never cuts a search short and decides its result.
//
// Then the second look (judgement.mjs): the positions around each move whose first scores
// drop enough are searched again, deeper, the same way, and their deeper results kept beside
// the first (result.second). Which positions get it depends only on the first results, so it
// too depends only on the game and the depth.
import { Chess } from 'chess.js';
import { Engine } from './engine.mjs';
import { parseInfo } from './info-line.mjs';
import { SECOND_LOOK, secondLookTodo } from './judgement.mjs';

const STORAGE_KEY = 'orvex-review-results-4';
// Kept by older pages: results of timed searches, some with mates in plies, then of searches
// given the whole game (a position met once before scored as a draw). Read here they would
// mix with today's, so they go.
const OLD_STORAGE_KEYS = ['orvex-review-results', 'orvex-review-results-2', 'orvex-review-results-3'];
const KEY_FORM = 'v2';  // the searches given the position alone until one stood twice
const DEPTH_KEY = 'orvex-review-depth';
const KEEP = 3000;  // results kept in the browser's storage, the latest first
const SAFETY_MS = 120000;

export const DEPTHS = [6, 8, 10, 11, 12, 14];
export const DEFAULT_DEPTH = 10;

// What the review knows, by depth and position: the depth searched, the game's start and its
// moves up to the position (so that repetitions count). Only a result of the same depth
// serves again: a deeper one would make the marks depend on what was reviewed before.
export class ReviewStore {
  constructor(storage = globalThis.localStorage) {
    this.storage = storage;
    this.results = new Map();
    this.timer = null;
    try {
      for (const key of OLD_STORAGE_KEYS) storage?.removeItem(key);
      for (const [key, result] of JSON.parse(storage?.getItem(STORAGE_KEY) ?? '[]')) this.results.set(key, result);
    } catch {
      // Nothing kept, or kept by another version of the page: start afresh.
    }
  }

  // The key leads with the form of the searches, so results a game kept in My games from an
  // older form never come back into a review.
  static key(game, node, depth) {
    return `${KEY_FORM}|${depth}|${game.startFen}|${node.path.map((step) => step.move.lan).join(' ')}`;
  }

  static isCurrent(key) {
    return key.startsWith(`${KEY_FORM}|`);
  }

  // The depth last chosen on this browser, or the default.
  get depth() {
    let kept = null;
    try {
      kept = Number(this.storage?.getItem(DEPTH_KEY));
    } catch {
      // No storage: the default.
    }
    return DEPTHS.includes(kept) ? kept : DEFAULT_DEPTH;
  }

  set depth(depth) {
    try {
      this.storage?.setItem(DEPTH_KEY, String(depth));
    } catch {
      // Not kept: the default comes back on the next visit.
    }
  }

  get(key) {
    return this.results.get(key) ?? null;
  }

  set(key, result) {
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
  // onProgress({done, total, engines, secondsLeft, second}): `second` is {done, total} once
  // the second look (judgement.mjs) has begun, else null.
  constructor({ size, store, onLine = () => {}, onProgress = () => {} }) {
    this.size = size;
    this.store = store;
    this.onLine = onLine;
    this.onProgress = onProgress;
    this.engines = [];
    this.running = false;
  }

  // Reviews the game's main line at `depth` a position, then gives a second look, deeper, to
  // the positions around the moves whose first scores ask for it. Resolves with {total, done,
  // searched, second: {total, searched}, cancelled, engines, ms} once every position has its
  // results (done === total), once cancel() was called, or once every engine has ended.
  async run(game, depth) {
    this.cancel();
    this.running = true;
    this.cancelled = false;
    const began = performance.now();
    const line = [game.start, ...game.mainline];
    const positions = line.map((node, k) => ({
      key: ReviewStore.key(game, node, depth),
      command: game.verdictCommandFor(node),
      fen: node.fen,
      move: line[k + 1]?.move.lan,
    }));
    const todo = [];
    for (const position of positions) {
      if (this.store.get(position.key)) continue;
      const rules = rulesResult(position.fen);
      if (rules) this.store.set(position.key, rules);
      else todo.push(position);
    }
    const total = positions.length;
    let done = total - todo.length;
    let second = null;  // the second look's {done, total}, once it has begun
    let searched = 0;
    // The time left at the pace of the searches so far (unknown before the first); a deeper
    // search takes several times a first one, which the pace learns as it goes.
    const report = () => {
      const left = (total - done) + (second ? second.total - second.done : 0);
      const pace = searched ? (performance.now() - began) / searched : null;
      this.onProgress({ done, total, engines: this.engines.length, secondsLeft: pace && (left * pace) / 1000, second: second && { ...second } });
    };
    let count = 0;
    const stored = (position, result) => {
      this.store.set(position.key, result);
      ++searched;
    };
    if (todo.length) {
      count = await this.startEngines(Math.min(this.size, todo.length));
      report();
      await this.share(todo, depth, (position, result) => {
        stored(position, result);
        ++done;
        report();
      });
    } else {
      report();
    }
    const firstSearched = searched;
    const looks = done === total && !this.cancelled
      ? secondLookTodo(positions.map((position) => ({ ...position, result: this.store.get(position.key) })), depth).map((k) => positions[k])
      : [];
    if (looks.length) {
      second = { done: 0, total: looks.length };
      if (!this.engines.length) count = await this.startEngines(Math.min(this.size, looks.length));
      report();
      await this.share(looks, depth + SECOND_LOOK.deeper, (position, result) => {
        stored(position, { ...this.store.get(position.key), second: result });
        ++second.done;
        report();
      }, SECOND_LOOK.nodes);
    }
    this.close();
    this.store.save();
    this.running = false;
    return {
      total,
      done,
      searched: firstSearched,
      second: { total: looks.length, searched: second?.done ?? 0 },
      cancelled: this.cancelled,
      engines: count,
      ms: performance.now() - began,
    };
  }

  // Starts `count` engines; resolves with how many started.
  async startEngines(count) {
    const engines = Array.from({ length: count }, (_, k) => new Engine({
      onLine: (line, direction) => this.onLine(k + 1, line, direction),
      onExit: () => {},
    }));
    this.engines = engines;
    const started = await Promise.all(engines.map((engine) => engine.start().then(() => true, () => false)));
    // An engine that cannot start leaves its share to the others.
    engines.forEach((engine, k) => started[k] || engine.discard());
    this.engines = engines.filter((_, k) => started[k] && this.engines === engines);
    return this.engines.length;
  }

  // Searches `list` at `depth` (within `nodes` each) with the engines taking the positions in
  // turn; onResult(position, result) as each comes. Ends when all are searched, on cancel(),
  // or when every engine has ended.
  async share(list, depth, onResult, nodes = Infinity) {
    let next = 0;
    await Promise.all(this.engines.map(async (engine) => {
      while (!this.cancelled && next < list.length) {
        const position = list[next++];
        let result;
        try {
          result = await search(engine, position, depth, nodes);
        } catch {
          // This engine has ended: the others go on, now and in the second look.
          this.engines = this.engines.filter((other) => other !== engine);
          return;
        }
        onResult(position, result);
      }
    }));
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

// One position's result from `engine` at `depth`, from an empty table; rejected when the
// engine has ended (cancelled, failed, or ended here after SAFETY_MS without an answer).
// `nodes`: a bound on the search's work, as the engine counts it. The result is then the
// deepest complete iteration that stayed within it, and the search is stopped once any line
// reports more: which iterations stayed within the bound does not depend on when the stop
// arrives, so the result stays the same on any machine.
async function search(engine, position, depth, nodes = Infinity) {
  let last = null;
  const safety = setTimeout(() => {
    engine.onLine(`no bestmove ${SAFETY_MS / 1000} s after go: the engine is ended`, 'error');
    engine.discard();
  }, SAFETY_MS);
  try {
    engine.command('ucinewgame').catch(() => {});
    await engine.think(position.command, `go depth ${depth}`, (line) => {
      const info = parseInfo(line);
      if (info?.nodes > nodes) engine.stop();
      else if (info?.iteration) last = info;
    });
  } finally {
    clearTimeout(safety);
  }
  if (!last) throw new Error('the engine reported no complete iteration');
  return { depth, score: last.score, pv: last.pv, reached: last.depth };
}
