#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The web build's last step: `node web/offline/keep.mjs FOLDER` writes FOLDER/service-worker.js
// from web/offline/service-worker.js, with the list of every file in FOLDER (but the worker)
// and a version made from their names and bytes. The list is read from the folder, never kept
// by hand: whatever the build put there is kept. A build that changes a kept file changes the
// worker, and the browser replaces the set; a build that changes none leaves the worker byte
// for byte as it was, and no visitor fetches the set again for nothing.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const WORKER = 'service-worker.js';
const TEMPLATE = path.join(path.dirname(fileURLToPath(import.meta.url)), WORKER);
const KEPT_LINE = /^const KEPT = .*$/m;

// The folder's files, as paths relative to it with '/' between names, in a fixed order.
function filesIn(folder, prefix = '') {
  return readdirSync(path.join(folder, prefix), { withFileTypes: true })
    .flatMap((entry) => {
      const name = prefix ? `${prefix}/${entry.name}` : entry.name;
      return entry.isDirectory() ? filesIn(folder, name) : [name];
    })
    .sort();
}

export function keep(folder) {
  const files = filesIn(folder).filter((name) => name !== WORKER);
  const version = createHash('sha256');
  for (const name of files) {
    const bytes = createHash('sha256').update(readFileSync(path.join(folder, name))).digest('hex');
    version.update(`${name}\0${bytes}\n`);
  }
  const kept = { version: version.digest('hex').slice(0, 16), files };
  const template = readFileSync(TEMPLATE, 'utf8');
  if (!KEPT_LINE.test(template)) throw new Error(`${TEMPLATE} has no line "const KEPT = ..." to fill`);
  const worker = template.replace(KEPT_LINE, `const KEPT = ${JSON.stringify(kept, null, 2)};`);
  writeFileSync(path.join(folder, WORKER), worker);
  return kept;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  if (process.argv.length !== 3) {
    console.error('usage: keep.mjs FOLDER');
    process.exit(2);
  }
  const { version, files } = keep(process.argv[2]);
  console.log(`service worker: version ${version}, ${files.length} files kept`);
}
