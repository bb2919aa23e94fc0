// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's WebAssembly module a second time, in a worker of its own and without running
// main: it answers the breakdown of the evaluation (orvex-explain.mjs) while the engine that
// plays blocks its own worker in the protocol's loop. Each message {id, fen} gets
//   {id, breakdown}   the breakdown, as the engine's JSON gives it, parsed
//   {id, error}       "fen error: " and what is wrong with the position
// A browser's Web Worker and a Node worker thread are served alike.
'use strict';
(function () {
  const isNode = typeof process === 'object' && process.versions != null && process.versions.node != null;
  let post;
  let ready;

  function answer(engine, { id, fen }) {
    try {
      const result = JSON.parse(engine.ccall('orvex_explain', 'string', ['string'], [String(fen)]));
      if (result.error !== undefined) post({ id, error: result.error });
      else post({ id, breakdown: result });
    } catch (error) {
      post({ id, error: `the engine failed: ${error && error.message}` });
    }
  }

  function start(factory, wasmBinary) {
    // Nothing of the protocol runs here: main stays uncalled, and the engine prints nothing.
    ready = factory({ noInitialRun: true, wasmBinary, print: () => {}, printErr: () => {} });
  }

  function receive(message) {
    ready.then(
      (engine) => answer(engine, message),
      (error) => post({ id: message.id, error: `the engine failed to start: ${error && error.message}` }),
    );
  }

  if (isNode) {
    const { parentPort } = require('worker_threads');
    const path = require('path');
    post = (message) => parentPort.postMessage(message);
    // Node's own fetch cannot load a file path: the module is handed its bytes instead.
    const wasmBinary = require('fs').readFileSync(path.join(__dirname, 'orvex-engine.wasm'));
    start(require(path.join(__dirname, 'orvex-engine.js')), wasmBinary);
    parentPort.on('message', receive);
  } else {
    post = (message) => self.postMessage(message);
    importScripts('orvex-engine.js');
    start(self.createOrvexEngine, undefined);
    self.onmessage = (event) => receive(event.data);
  }
})();
