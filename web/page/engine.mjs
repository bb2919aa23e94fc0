// SPDX-License-Identifier: GPL-3.0-or-later
// The connection to the engine: one Web Worker running the WebAssembly engine, fed through
// the shared-memory input channel, read back as protocol lines. It holds the protocol's one
// rule that matters to a page: while a search runs the engine reads only stop, quit and
// isready, so every other command waits here until that search's bestmove has come.
import { InputChannel } from '../input-channel.mjs';
import { parseInfo } from './info-line.mjs';

const WORKER_URL = new URL('../orvex-worker.js', import.meta.url);

// The engine writes ASCII, except its two fatal messages in Russian, which are
// Windows-1251 bytes; that code page reads ASCII unchanged.
const decoder = new TextDecoder('windows-1251');

// An engine answers "stop" at its next look at the input, a few milliseconds away, and a timed
// search by its own clock; one that has said nothing this long after either is taken as stuck.
const STOP_ANSWER_MS = 3000;
const TIME_MARGIN_MS = 1000;

export class Engine {
  // onLine(text, direction): every protocol line, 'in' from the engine or 'out' to it.
  // onExit(status, lastLine): the engine has ended on its own (not through restart()).
  // onStuck(): a search got no bestmove in time; the engine was ended (see think()).
  constructor({ onLine = () => {}, onExit = () => {}, onStuck = () => {} } = {}) {
    this.onLine = onLine;
    this.onExit = onExit;
    this.onStuck = onStuck;
    this.worker = null;
  }

  // Starts an engine and sends "uci". Resolves with the engine's name once "uciok" came: the
  // name and version of its greeting ("Orvex 1.0.0 by ..."), else its "id name".
  start() {
    this.channel = new InputChannel();
    this.partial = [];
    this.lastLine = '';
    this.name = '';
    this.greeting = '';
    this.search = null;   // the running search: {onInfo, resolve, reject, stopSent}
    this.queue = Promise.resolve();
    this.generation = 0;  // bumped by every new request, so that older queued ones drop out
    const worker = new Worker(WORKER_URL);
    this.worker = worker;
    worker.onmessage = (event) => this.receive(worker, event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      this.ended(worker, -1, event.message || 'the engine could not be loaded');
    };
    worker.postMessage({ input: this.channel.buffer, args: [] });
    this.ready = new Promise((resolve, reject) => {
      this.readyWaiter = { resolve, reject };
    });
    this.ready.catch(() => {});
    this.send('uci');
    return this.ready;
  }

  // Ends this engine (its search, if any, is abandoned) and starts a fresh one.
  restart() {
    this.discard();
    return this.start();
  }

  send(line) {
    this.onLine(line, 'out');
    this.channel.write(line + '\n');
  }

  // Searches a position: `position` and `go` are the two command lines. A search asked for
  // while another runs stops that one first. Resolves with the bestmove's move text
  // ("e2e4", "0000"), or null when a newer request replaced this one before it ran.
  // Nothing waits for ever: a search given `limit` ms is sent "stop" a second after that
  // time, and any search that has not answered its "stop" within 3 s ends the engine; its
  // think() is rejected and onStuck() called.
  think(position, go, onInfo = () => {}, { limit = 0 } = {}) {
    const generation = ++this.generation;
    this.stop();
    return this.enqueue(() => {
      if (generation !== this.generation) return null;
      this.send(position);
      this.send(go);
      return new Promise((resolve, reject) => {
        const search = { onInfo, resolve, reject, stopSent: false, timers: [] };
        this.search = search;
        if (limit) search.timers.push(setTimeout(() => this.stop(), limit + TIME_MARGIN_MS));
      });
    });
  }

  // A search of the position `fen` to `depth`, for a verdict rather than a move: resolves with
  // {best, info}, the bestmove (null when a newer request replaced it) and the last line with a
  // score (parseInfo), or null.
  async searchDepth(fen, depth) {
    let info = null;
    const best = await this.think(`position fen ${fen}`, `go depth ${depth}`, (line) => {
      info = parseInfo(line) ?? info;
    });
    return { best, info };
  }

  // A command that must wait for the end of the running search (ucinewgame, setoption).
  command(line) {
    return this.enqueue(() => this.send(line));
  }

  // Ends the running search now; its bestmove still comes and settles its think().
  stop() {
    const search = this.search;
    if (search && !search.stopSent) {
      search.stopSent = true;
      this.send('stop');
      search.timers.push(setTimeout(() => {
        if (this.search === search) this.stuck();
      }, STOP_ANSWER_MS));
    }
  }

  stuck() {
    this.onLine(`no bestmove ${STOP_ANSWER_MS / 1000} s after stop: the engine is ended`, 'error');
    this.discard();
    this.onStuck();
  }

  // Stops whatever runs and drops every request still queued.
  cancel() {
    ++this.generation;
    this.stop();
  }

  get searching() {
    return this.search !== null;
  }

  enqueue(task) {
    const worker = this.worker;
    const run = this.queue.then(() => this.ready).then(() => {
      if (worker !== this.worker) throw new Error('the engine was restarted');
      return task();
    });
    this.queue = run.catch(() => {});
    return run;
  }

  receive(worker, message) {
    if (worker !== this.worker) return;
    if (message.type === 'output') {
      this.split(message.bytes);
    } else if (message.type === 'error') {
      this.onLine(message.text, 'error');
      if (message.text.trim() !== '') this.lastLine = message.text;
    } else if (message.type === 'exit') {
      this.ended(worker, message.status, this.lastLine);
    }
  }

  // The engine writes whole lines, but nothing here relies on a message holding one.
  split(bytes) {
    let start = 0;
    for (let k = 0; k < bytes.length; ++k) {
      if (bytes[k] !== 10) continue;
      this.partial.push(bytes.subarray(start, k));
      start = k + 1;
      const total = this.partial.reduce((n, part) => n + part.length, 0);
      const line = new Uint8Array(total);
      let at = 0;
      for (const part of this.partial) {
        line.set(part, at);
        at += part.length;
      }
      this.partial = [];
      this.line(decoder.decode(line));
    }
    if (start < bytes.length) this.partial.push(bytes.slice(start));
  }

  line(text) {
    this.onLine(text, 'in');
    if (text.trim() !== '') this.lastLine = text;
    const words = text.split(' ').filter((word) => word !== '');
    if (words[0] === 'info') {
      if (this.search) this.search.onInfo(text);
    } else if (words[0] === 'bestmove') {
      const search = this.search;
      this.search = null;
      if (search) {
        search.timers.forEach(clearTimeout);
        search.resolve(words[1] || '0000');
      }
    } else if (words[0] === 'id' && words[1] === 'name') {
      this.name = words.slice(2).join(' ');
    } else if (words[0] === 'uciok') {
      performance.mark('orvex-uciok');
      this.readyWaiter.resolve(this.greeting || this.name);
    } else if (!this.greeting && !this.name && / by /.test(text)) {
      this.greeting = text.slice(0, text.indexOf(' by ')).trim();
    }
  }

  ended(worker, status, lastLine) {
    if (worker !== this.worker) return;
    this.discard();
    this.onExit(status, lastLine);
  }

  discard() {
    if (!this.worker) return;
    this.worker.terminate();
    this.worker = null;
    const gone = new Error('the engine has ended');
    this.readyWaiter.reject(gone);
    if (this.search) {
      this.search.timers.forEach(clearTimeout);
      this.search.reject(gone);
    }
    this.search = null;
  }
}
