// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a program kept in the browser (web/offline): the browser's own verdict that it
// can be installed, the page starting and playing once its server is gone, and a new build
// taking the place of the kept one at the next visit.
import assert from 'node:assert/strict';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import { chromium } from 'playwright-core';

import { keep } from '../offline/keep.mjs';
import { TYPES, serve } from '../serve.mjs';
import { BUILD_DIR, WEB_DIR, browserSession, chromiumOptions, drag, engineName, stopServer } from './browser.mjs';

// One browser for the file; a test fails on an error, a failed request or one off the server in
// a page it opened by session.open(). The installability test (a browser with a profile of its
// own) and the host without isolation headers (whose first visit goes wrong on purpose) open and
// close their pages themselves.
const session = browserSession();

// The service worker has fetched every file and serves the page.
function kept(page) {
  return page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

// A host that sends the files with their types, but not the headers that isolate the page.
function serveWithoutIsolation(root) {
  const server = createServer(async (request, response) => {
    let file = path.join(root, path.normalize(new URL(request.url, 'http://host').pathname));
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// '#2b2118' or 'rgb(43, 33, 24)' or 'rgba(43,33,24,1)' as [43, 33, 24].
function rgb(colour) {
  if (colour.startsWith('#')) return [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16));
  return colour.match(/\d+/g).slice(0, 3).map(Number);
}

test('the browser finds the page installable, served from a folder of the host', async () => {
  // Chromium judges installability only outside a private window: a profile of its own.
  const profile = mkdtempSync(path.join(os.tmpdir(), 'orvex-profile-'));
  const server = await serve(BUILD_DIR, { port: 0 });
  const folder = `http://127.0.0.1:${server.address().port}/${path.basename(WEB_DIR)}/`;
  const context = await chromium.launchPersistentContext(profile, chromiumOptions());
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    await page.goto(folder);
    await page.getByText(/^Your move/).waitFor();
    await kept(page);
    const cdp = await context.newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);

    const { url, errors, data, manifest } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    assert.equal(manifest.name, 'Orvex');
    assert.equal(manifest.display, 'kStandalone');
    assert.equal(manifest.startUrl, folder);
    assert.equal(manifest.scope, folder);
    // The window's bar in the colour of the page's header, as is the browser's in a tab.
    const header = await page.evaluate(() => getComputedStyle(document.querySelector('header')).backgroundColor);
    assert.deepEqual(rgb(manifest.themeColor), rgb(header));
    assert.deepEqual(rgb(await page.locator('meta[name="theme-color"]').getAttribute('content')), rgb(header));

    // Each icon loads, as large as the manifest says: 192 and 512 px, and one for masks.
    const icons = JSON.parse(data).icons.map((icon) => ({ ...icon, src: new URL(icon.src, url).href }));
    const drawn = await page.evaluate((sources) => Promise.all(sources.map(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    })), icons.map((icon) => icon.src));
    assert.deepEqual(drawn, icons.map((icon) => icon.sizes));
    const offered = icons.map((icon) => `${icon.sizes} ${icon.purpose ?? 'any'}`);
    for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(offered.includes(wanted), offered.join(', '));
  } finally {
    await context.close();
    await stopServer(server);
    rmSync(profile, { recursive: true, force: true });
  }
});

test('after one visit the page starts and plays with its server gone', async () => {
  const server = await serve(WEB_DIR, { port: 0 });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const page = await session.open({ url });
  await kept(page);
  await stopServer(server);
  await assert.rejects(fetch(url));

  await page.reload();
  await page.getByText('Your move (White).').waitFor();
  assert.equal(await page.locator('#engine-name').textContent(), engineName());
  assert.equal(await page.evaluate(() => crossOriginIsolated), true);

  await drag(page, 'e2', 'e4');
  const fen = page.getByLabel('FEN', { exact: true });
  // The engine's reply is on the board when the FEN gives White the move in move 2.
  await page.waitForFunction(() => / w \S+ \S+ \d+ 2$/.test(document.getElementById('fen').value));
  const shown = (await fen.inputValue()).split(' ')[0];
  const chess = new Chess();
  chess.move('e4');
  const replies = chess.moves().filter((move) => {
    const after = new Chess(chess.fen());
    after.move(move);
    return after.fen().split(' ')[0] === shown;
  });
  assert.equal(replies.length, 1, `no legal reply to 1. e4 gives ${shown}`);
});

test('a new build takes the place of the kept one at the next visit', async () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'orvex-web-'));
  cpSync(WEB_DIR, folder, { recursive: true });
  // The build's step once more over the same files writes the same worker: nothing to fetch again.
  const worker = path.join(folder, 'service-worker.js');
  const before = readFileSync(worker, 'utf8');
  keep(folder);
  assert.equal(readFileSync(worker, 'utf8'), before);

  const server = await serve(folder, { port: 0 });
  try {
    const page = await session.open({ url: `http://127.0.0.1:${server.address().port}/` });
    await kept(page);
    // The next build: a page that says so, and another engine script.
    const index = path.join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('</body>', '<p>The next build</p>\n</body>'));
    appendFileSync(path.join(folder, 'orvex-engine.js'), '\n// the next build\n');
    const { version } = keep(folder);
    assert.notEqual(readFileSync(worker, 'utf8'), before);

    await page.reload();
    await page.getByText('The next build').waitFor();
    await page.getByText('Your move (White).').waitFor();
    // From here on only the kept files can answer: the next build's, and nothing older.
    await stopServer(server);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [`orvex-${version}`]);
    assert.match(await page.evaluate(() => fetch('orvex-engine.js').then((answer) => answer.text())), /\n\/\/ the next build\n$/);
  } finally {
    if (server.listening) await stopServer(server);
    rmSync(folder, { recursive: true, force: true });
  }
});

test('on a host that cannot send the isolation headers, the kept page has them from the next visit', async () => {
  const server = await serveWithoutIsolation(WEB_DIR);
  const context = await session.browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.getByText(/^The engine needs shared memory/).waitFor();
    await kept(page);
    await page.reload();
    await page.getByText('Your move (White).').waitFor();
    assert.equal(await page.evaluate(() => crossOriginIsolated), true);
  } finally {
    await context.close();
    await stopServer(server);
  }
});
