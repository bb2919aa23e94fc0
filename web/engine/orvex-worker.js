// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the engine's WebAssembly module in a worker: a browser's Web Worker (the page) or a
// Node worker thread (the command-line runner, orvex.mjs). The worker's first message, or
// its workerData under Node, is {input, args, memoryLimitMiB}: the input channel's shared
// memory (input-channel.mjs), the engine's command-line arguments and, if given, a ceiling for
// the engine's memory below the module's own 4 GiB (a table beyond it is refused with the
// engine's no-memory message, as a system refuses memory). The worker then posts
//   {type: 'output', bytes}   what the engine writes to its standard output, byte for byte
//   {type: 'error', text}     a line the engine writes to its standard error
//   {type: 'exit', status}    the engine has ended with this status, as a native one would
// The engine blocks this worker while it waits for input; the host never has to.
'use strict';
(function () {
  const HEADER_BYTES = 16;
  const PAGE_BYTES = 65536;
  const INITIAL_MEMORY_BYTES = 32 << 20;  // the module's own initial size (cmake/web_engine.cmake)
  const isNode = typeof process === 'object' && process.versions != null && process.versions.node != null;
  let post;

  function start(setup, factory, wasmBinary) {
    const words = new Int32Array(setup.input, 0, 4);
    const ring = new Uint8Array(setup.input, HEADER_BYTES);
    const mask = ring.length - 1;
    const encoder = new TextEncoder();
    const host = {
      // The next byte, waiting until one comes; -1 once the input has ended.
      readByte() {
        for (;;) {
          const events = Atomics.load(words, 3);
          const read = Atomics.load(words, 1);
          if (Atomics.load(words, 0) !== read) {
            const byte = ring[read & mask];
            Atomics.store(words, 1, (read + 1) | 0);
            return byte;
          }
          if (Atomics.load(words, 2) !== 0) return -1;
          Atomics.wait(words, 3, events);
        }
      },
      inputWaiting() {
        return Atomics.load(words, 0) !== Atomics.load(words, 1) || Atomics.load(words, 2) !== 0;
      },
      write(bytes) {
        post({ type: 'output', bytes }, [bytes.buffer]);
      },
    };
    const limit = setup.memoryLimitMiB;
    const wasmMemory = limit
      ? new WebAssembly.Memory({
          initial: INITIAL_MEMORY_BYTES / PAGE_BYTES,
          maximum: Math.max(INITIAL_MEMORY_BYTES, limit * 1048576) / PAGE_BYTES,
        })
      : undefined;
    factory({
      orvexHost: host,
      wasmMemory,
      arguments: setup.args || [],
      wasmBinary,
      // The C library's own streams (a usage line on standard error).
      print: (line) => host.write(encoder.encode(line + '\n')),
      printErr: (line) => post({ type: 'error', text: line }),
      onExit: (status) => post({ type: 'exit', status }),
    });
  }

  if (isNode) {
    const { parentPort, workerData } = require('worker_threads');
    const path = require('path');
    post = (message, transfer) => parentPort.postMessage(message, transfer);
    const factory = require(path.join(__dirname, 'orvex-engine.js'));
    // Node's own fetch cannot load a file path: the module is handed its bytes instead.
    const wasmBinary = require('fs').readFileSync(path.join(__dirname, 'orvex-engine.wasm'));
    start(workerData, factory, wasmBinary);
  } else {
    post = (message, transfer) => self.postMessage(message, transfer);
    importScripts('orvex-engine.js');
    self.onmessage = (event) => {
      self.onmessage = null;
      start(event.data, self.createOrvexEngine, undefined);
    };
  }
})();
