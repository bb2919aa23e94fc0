#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly engine as a command-line UCI engine: `node orvex.mjs [bench [DEPTH]]` reads
// the protocol on standard input and writes the engine's bytes on standard output, and ends
// with the engine's own exit status (1 after "quit", 0 at the end of input). The engine runs
// in a worker thread, as it runs in a Web Worker in the browser. ORVEX_MEMORY_LIMIT_MB in the
// environment caps the engine's memory, as a browser on a small device does.
import { Worker } from 'node:worker_threads';

import { InputChannel } from './input-channel.mjs';

// Standard input is read no further ahead than this while the engine has not taken it.
const BACKLOG_LIMIT = 1 << 20;

const channel = new InputChannel();
const worker = new Worker(new URL('./orvex-worker.js', import.meta.url), {
  workerData: {
    input: channel.buffer,
    args: process.argv.slice(2),
    memoryLimitMiB: Number(process.env.ORVEX_MEMORY_LIMIT_MB) || undefined,
  },
});

process.stdout.on('error', () => {});  // the reader has gone: the engine goes on as it would
process.stdin.on('data', (chunk) => {
  channel.write(new Uint8Array(chunk.buffer, chunk.byteOffset, chunk.length));
  if (channel.backlog() > BACKLOG_LIMIT) {
    process.stdin.pause();
    const resume = setInterval(() => {
      if (channel.backlog() <= BACKLOG_LIMIT) {
        clearInterval(resume);
        process.stdin.resume();
      }
    }, 2);
  }
});
process.stdin.on('end', () => channel.end());
process.stdin.on('error', () => channel.end());

worker.on('message', (message) => {
  if (message.type === 'output') {
    process.stdout.write(message.bytes);
  } else if (message.type === 'error') {
    process.stderr.write(message.text + '\n');
  } else if (message.type === 'exit') {
    process.exitCode = message.status;
    process.stdin.destroy();
    worker.terminate();
  }
});
worker.on('error', (error) => {
  process.stderr.write(`orvex: the engine failed: ${error && error.message}\n`);
  process.exitCode = 70;
  process.stdin.destroy();
});
