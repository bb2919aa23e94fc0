// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's standard input, as a channel in shared memory between the side that sends the
// protocol's lines (the page, or the command-line runner) and the worker that runs the engine.
// The sender writes bytes and never waits; the engine's worker reads them one at a time and,
// when none are there, waits on the channel with Atomics.wait, as a read from a pipe waits.
//
// Layout: four 32-bit words, then the ring of bytes (its size a power of two):
//   [0] bytes written so far   [1] bytes read so far   (both counted modulo 2^32)
//   [2] 1 once the input has ended
//   [3] a count of events (each write and the end), on which a waiting reader waits
export const HEADER_BYTES = 16;

export class InputChannel {
  constructor(capacity = 1 << 20) {
    this.buffer = new SharedArrayBuffer(HEADER_BYTES + capacity);
    this.words = new Int32Array(this.buffer, 0, 4);
    this.ring = new Uint8Array(this.buffer, HEADER_BYTES);
    this.pending = [];   // bytes that did not fit yet, oldest first
    this.ended = false;  // end() was called; the end is signalled once pending is empty
    this.timer = null;
  }

  // Sends bytes (a Uint8Array or a string, taken as UTF-8). What does not fit now is sent as
  // the engine reads.
  write(data) {
    const bytes = typeof data === 'string' ? new TextEncoder().encode(data) : data;
    if (bytes.length > 0) this.pending.push(bytes);
    this.flush();
  }

  // The end of input, after every byte already written.
  end() {
    this.ended = true;
    this.flush();
  }

  // Bytes waiting to be put into the ring (the sender can hold back while this grows).
  backlog() {
    return this.pending.reduce((n, b) => n + b.length, 0);
  }

  flush() {
    const w = this.words;
    const capacity = this.ring.length;
    let written = Atomics.load(w, 0);
    while (this.pending.length > 0) {
      const free = capacity - ((written - Atomics.load(w, 1)) >>> 0);
      if (free === 0) break;
      const bytes = this.pending[0];
      const n = Math.min(free, bytes.length);
      for (let k = 0; k < n; ++k) this.ring[(written + k) & (capacity - 1)] = bytes[k];
      written = (written + n) | 0;
      if (n === bytes.length) this.pending.shift();
      else this.pending[0] = bytes.subarray(n);
    }
    Atomics.store(w, 0, written);
    if (this.ended && this.pending.length === 0) Atomics.store(w, 2, 1);
    Atomics.add(w, 3, 1);
    Atomics.notify(w, 3);
    // The ring is full: try again once the engine has read some of it.
    if (this.pending.length > 0 && this.timer === null) {
      this.timer = setTimeout(() => {
        this.timer = null;
        this.flush();
      }, 2);
    }
  }
}
