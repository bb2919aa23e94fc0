// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's browser tests share: the built page served as `make serve-web` serves it,
// the system's chromium driven by playwright-core (no browser of its own is ever fetched),
// a page that records its console errors and the moments its status line changed, the hooks
// that hold each test to those errors, and the controls a person uses on every card.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { after, afterEach, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const WEB_DIR = process.env.ORVEX_WEB_DIR || path.join(here, '..', '..', 'build', 'web');
export const BUILD_DIR = path.dirname(WEB_DIR);

// Flags for a machine without a network or a display. Playwright gives every launch a fresh
// temporary profile (its own --user-data-dir); a root user (CI) needs --no-sandbox.
const CHROMIUM_ARGS = [
  '--disable-gpu',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-quic',
  '--disable-dev-shm-usage',
];

// What chromium.launch() and chromium.launchPersistentContext() are given.
export function chromiumOptions() {
  return {
    executablePath: process.env.ORVEX_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...CHROMIUM_ARGS, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  };
}

// Ends a server now: it stops listening and drops the connections the browser keeps open.
export function stopServer(server) {
  const closed = new Promise((resolve) => server.close(resolve));
  server.closeAllConnections();
  return closed;
}

export async function startBrowser() {
  const server = await serve(WEB_DIR, { port: 0 });
  const browser = await chromium.launch(chromiumOptions());
  return {
    browser,
    url: `http://127.0.0.1:${server.address().port}/`,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

export const DESKTOP = { width: 1280, height: 860 };
export const PHONE = { width: 390, height: 844 };

// A fresh page, loaded and with its engine ready. page.problems gathers console errors,
// uncaught exceptions and requests that failed or left this server. `prepare(page)` runs
// before the page is opened; `serviceWorkers: 'block'` keeps the page from its offline worker,
// whose answers page.route() would not see.
export async function openPage(session, { viewport = DESKTOP, prepare = async () => {}, serviceWorkers = 'allow' } = {}) {
  const context = await session.browser.newContext({ viewport, serviceWorkers });
  const page = await context.newPage();
  await prepare(page);
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => page.problems.push(`uncaught: ${error.message}`));
  page.on('requestfailed', (request) => page.problems.push(`request failed: ${request.url()}`));
  page.on('request', (request) => {
    if (!request.url().startsWith(session.url) && !request.url().startsWith('data:')) {
      page.problems.push(`request outside the page's server: ${request.url()}`);
    }
  });
  await page.addInitScript(() => {
    // Every text the status line shows, with the moment it appeared.
    window.statusHistory = [];
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      new MutationObserver(() => {
        window.statusHistory.push({ text: status.textContent, at: performance.now() });
      }).observe(status, { childList: true, characterData: true, subtree: true });
    });
  });
  await page.goto(session.url);
  await page.getByText(/^Your move|^Orvex is thinking/).waitFor({ timeout: 30000 });
  return page;
}

// The hooks of a file of tests: one browser for all its tests, started before the first; after
// each test the pages it opened by open() are closed, and the test fails if any recorded a
// problem. Returns the session, whose browser and url are there once the tests run; open()
// takes openPage's options, and `url` for a page of another server than the session's.
export function browserSession() {
  const opened = [];
  const session = {
    async open({ url = session.url, ...options } = {}) {
      const page = await openPage({ browser: session.browser, url }, options);
      opened.push(page);
      return page;
    },
  };
  before(async () => {
    Object.assign(session, await startBrowser());
  });
  after(async () => {
    await session.close?.();
  });
  afterEach(async () => {
    const pages = opened.splice(0);
    for (const page of pages) await page.context().close();
    assert.deepEqual(pages.flatMap((page) => page.problems), []);
  });
  return session;
}

// openPage's options under which the k-th engine worker the page starts runs its own script
// and then changes[k]; the workers after the list run unchanged, and started() counts them all.
// The offline worker is blocked, so that every worker script comes from the server, where the
// route sees it.
export function changedWorkers(changes) {
  let started = 0;
  return {
    started: () => started,
    serviceWorkers: 'block',
    prepare: (page) => page.route('**/orvex-worker.js', (route) => {
      const change = changes[started++];
      if (change === undefined) return route.continue();
      return route.fulfill({
        headers: { 'Content-Type': 'text/javascript', 'Cross-Origin-Embedder-Policy': 'require-corp' },
        body: `importScripts('orvex-worker.js?unchanged');\n${change}`,
      });
    }),
  };
}

export function button(page, name) {
  return page.getByRole('button', { name, exact: true });
}

// Types a position into the FEN box, or a move into the Move box, and presses Enter.
export async function enterFen(page, fen) {
  const box = page.getByLabel('FEN', { exact: true });
  await box.fill(fen);
  await box.press('Enter');
}

export async function enterMove(page, move) {
  const box = page.getByLabel('Move', { exact: true });
  await box.fill(move);
  await box.press('Enter');
}

// The moves of the list by their full names ("1... O-O-O", "3... Nf6??"), main line and side lines.
export function listed(page) {
  return page.locator('#move-list button').evaluateAll((buttons) => buttons.map((b) => b.getAttribute('aria-label')));
}

// The raw protocol lines of the engine log (opened first, as a person would).
export async function logLines(page) {
  if ((await page.locator('#log').getAttribute('open')) === null) await page.getByText('Engine log').click();
  await page.waitForFunction(() => document.getElementById('log-text').textContent !== '');
  return (await page.locator('#log-text').textContent()).split('\n');
}

// The scholar's mate, as beginners meet it: 3...Nf6 attacks the queen and allows mate at once,
// from a position where Black stood well (the engine sees 3...g6 or 3...Qe7 there).
export const MINIATURE = `[Event "Club game"]
[White "Anna"]
[Black "Boris"]
[Result "1-0"]

1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0
`;
export const MOVES = ['e4', 'e5', 'Qh5', 'Nc6', 'Bc4', 'Nf6', 'Qxf7#'];

// The first 40 moves of Kasparov – Topalov, Wijk aan Zee 1999: a sacrifice a shallow search
// takes for a mistake, and a king hunt.
export const KASPAROV_TOPALOV = `1. e4 d6 2. d4 Nf6 3. Nc3 g6 4. Be3 Bg7 5. Qd2 c6 6. f3 b5 7. Nge2 Nbd7 8. Bh6 Bxh6
9. Qxh6 Bb7 10. a3 e5 11. O-O-O Qe7 12. Kb1 a6 13. Nc1 O-O-O 14. Nb3 exd4 15. Rxd4 c5
16. Rd1 Nb6 17. g3 Kb8 18. Na5 Ba8 19. Bh3 d5 20. Qf4+ Ka7 21. Rhe1 d4 22. Nd5 Nbxd5
23. exd5 Qd6 24. Rxd4 cxd4 25. Re7+ Kb6 26. Qxd4+ Kxa5 27. b4+ Ka4 28. Qc3 Qxd5 29. Ra7 Bb7
30. Rxb7 Qc4 31. Qxf6 Kxa3 32. Qxa6+ Kxb4 33. c3+ Kxc3 34. Qa1+ Kd2 35. Qb2+ Kd1 36. Bf1 Rd2
37. Rd7 Rxd7 38. Bxc4 bxc4 39. Qxh8 Rd3 40. Qa8 c3 *`;

// "Load a game" opens the box at the top of the page; the text is pasted there and loaded.
export async function loadPgn(page, pgn) {
  await openLoadBox(page);
  await page.getByLabel('PGN', { exact: true }).fill(pgn);
  await button(page, 'Load').click();
}

export async function openLoadBox(page) {
  const opener = button(page, 'Load a game');
  if ((await opener.getAttribute('aria-expanded')) !== 'true') await opener.click();
}

// Reviews the game loaded at `depth` a position, and waits for the review's end.
export async function reviewGame(page, depth = '8') {
  await page.getByLabel('Search depth').selectOption({ label: depth });
  await button(page, 'Review game').click();
  await page.getByText(/^Reviewed \d+ positions/).waitFor({ timeout: 60000 });
}

// The value shown beside a figure's visible name in the analysis panel ("Depth", "Line").
export function figure(page, name) {
  return page.locator('dt', { hasText: new RegExp(`^${name}$`) }).locator('xpath=following-sibling::dd');
}

// A square of the page's board, or of another (the editor's: '#editor-board').
export function square(page, name, board = '#board') {
  return page.locator(`${board} rect.square[data-square="${name}"]`);
}

// Drags the piece on `from` to `to` with the mouse, as a person does (the board scrolled into
// view first, as a person would scroll to it).
export async function drag(page, from, to, board = '#board') {
  await page.locator(board).scrollIntoViewIfNeeded();
  const a = await square(page, from, board).boundingBox();
  const b = await square(page, to, board).boundingBox();
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 8 });
  await page.mouse.up();
}

// Clicks Stop and resolves with {ms, best}: the time from the click to the best move shown,
// measured in the page by its own clock.
export async function stopAndTime(page) {
  await page.evaluate(() => {
    const best = document.getElementById('best');
    const stop = document.getElementById('stop');
    window.stopTiming = new Promise((resolve) => {
      let clicked = null;
      stop.addEventListener('click', () => (clicked = performance.now()), { capture: true, once: true });
      const observer = new MutationObserver(() => {
        if (clicked !== null && best.textContent !== '–') {
          observer.disconnect();
          resolve({ ms: performance.now() - clicked, best: best.textContent });
        }
      });
      observer.observe(best, { childList: true, characterData: true, subtree: true });
    });
  });
  await page.getByRole('button', { name: 'Stop' }).click();
  return page.evaluate(() => window.stopTiming);
}

// The name the engine gives in its "id name" line, asked of the engine itself.
export function engineId() {
  return engineStart().find((text) => text.startsWith('id name ')).slice('id name '.length).trim();
}

// The name and version the engine greets with ("Orvex 1.0.0"), as the page's header shows it.
export function engineName() {
  const greeting = engineStart()[0];
  return greeting.slice(0, greeting.indexOf(' by '));
}

function engineStart() {
  const run = spawnSync(process.execPath, [path.join(WEB_DIR, 'orvex.mjs')], { input: 'uci\n', encoding: 'latin1' });
  const lines = run.stdout.split('\n');
  if (!lines.some((text) => text.startsWith('id name ')) || !/ by /.test(lines[0])) throw new Error(`the engine did not name itself: ${run.stdout}${run.stderr}`);
  return lines;
}
