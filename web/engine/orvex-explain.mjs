// SPDX-License-Identifier: GPL-3.0-or-later
// Why the engine thinks so: the breakdown of its evaluation for any position, from a worker
// of its own (orvex-explain-worker.js), so that a search running in the engine's worker is
// neither waited for nor disturbed.
//
//   const explainer = new Explainer();
//   const breakdown = await explainer.explain(fen);  // rejects with "fen error: ..." for a FEN
//                                                    // that is not a legal position
//   explainer.close();
//
// The breakdown is the engine's JSON (src/uci/eval_json.h): the form, each part's share for
// White and for Black in units of 1/32 centipawn (they add up to `units` exactly), the
// evaluation, the material and the static score in centipawns. Runs in a browser and in Node.
const WORKER_URL = new URL('./orvex-explain-worker.js', import.meta.url);
const isNode = typeof process === 'object' && process.versions != null && process.versions.node != null;

export class Explainer {
  #pending = new Map();  // id -> {resolve, reject}
  #nextId = 0;
  #worker;

  constructor() {
    this.#worker = isNode
      ? import('node:worker_threads').then(({ Worker }) => {
          const worker = new Worker(WORKER_URL);
          worker.on('message', (message) => this.#settle(message));
          worker.on('error', (error) => this.#failAll(error));
          return worker;
        })
      : Promise.resolve().then(() => {
          const worker = new Worker(WORKER_URL);
          worker.onmessage = (event) => this.#settle(event.data);
          worker.onerror = (event) => this.#failAll(new Error(event.message || 'the breakdown worker failed'));
          return worker;
        });
  }

  // A promise of the breakdown of the position `fen`.
  explain(fen) {
    const id = this.#nextId++;
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject });
      this.#worker.then((worker) => worker.postMessage({ id, fen }), reject);
    });
  }

  // Ends the worker; breakdowns still asked for are refused.
  close() {
    this.#failAll(new Error('the breakdown worker was closed'));
    this.#worker.then((worker) => worker.terminate(), () => {});
  }

  #settle({ id, breakdown, error }) {
    const pending = this.#pending.get(id);
    if (!pending) return;
    this.#pending.delete(id);
    if (error !== undefined) pending.reject(new Error(error));
    else pending.resolve(breakdown);
  }

  #failAll(error) {
    for (const { reject } of this.#pending.values()) reject(error);
    this.#pending.clear();
  }
}
