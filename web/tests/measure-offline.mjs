#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The time from opening the page to the first move possible (the status line's first "Your
// move", from the start of the navigation), in the system's chromium, after `make web`:
//   node web/tests/measure-offline.mjs [ROUNDS]
// Each round (10) has a fresh browser profile and its own server, and opens the page three
// times in turn: a first visit, from the server; a second visit, served by the service worker
// from the kept files; and a third with the server gone. Each round also has a first visit
// with the service worker blocked (before the others in every other round), for comparison.
import { serve } from '../serve.mjs';
import { WEB_DIR, openPage, startBrowser, stopServer } from './browser.mjs';

const rounds = Number(process.argv[2]) || 10;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function firstMove(page) {
  await page.getByText('Your move (White).').waitFor();
  return page.evaluate(() => window.statusHistory.find(({ text }) => text.startsWith('Your move')).at);
}

const times = {
  'first visit, no service worker': [],
  'first visit': [],
  'kept, server up': [],
  'kept, server gone': [],
};

// A first visit with the service worker kept from the page, for comparison.
async function withoutWorker(browser, server) {
  const url = `http://127.0.0.1:${server.address().port}/`;
  const page = await openPage({ browser, url }, { serviceWorkers: 'block' });
  times['first visit, no service worker'].push(await firstMove(page));
  await page.context().close();
}

async function withWorker(browser, server) {
  const page = await openPage({ browser, url: `http://127.0.0.1:${server.address().port}/` });
  times['first visit'].push(await firstMove(page));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await page.reload();
  times['kept, server up'].push(await firstMove(page));
  await stopServer(server);
  await page.reload();
  times['kept, server gone'].push(await firstMove(page));
  if (page.problems.length) console.log(`problems: ${page.problems.join('; ')}`);
  await page.context().close();
}

const session = await startBrowser();
try {
  for (let round = 0; round < rounds; ++round) {
    const server = await serve(WEB_DIR, { port: 0 });
    // In turn first, so that neither kind has the warmer start.
    if (round % 2) await withoutWorker(session.browser, server);
    await withWorker(session.browser, server);
    if (round % 2 === 0) {
      const again = await serve(WEB_DIR, { port: 0 });
      await withoutWorker(session.browser, again);
      await stopServer(again);
    }
  }
} finally {
  await session.close();
}
const ratios = times['first visit'].map((ms, round) => ms / times['first visit, no service worker'][round]);
console.log(`first visit with the service worker over without it, paired by round: median ${median(ratios).toFixed(2)}`);
for (const [name, values] of Object.entries(times)) {
  const sorted = [...values].sort((a, b) => a - b);
  console.log(`opening the page to the first move possible, ${name}, ${rounds} loads: median ${median(values).toFixed(0)} ms ` +
    `(best ${sorted[0].toFixed(0)}, worst ${sorted[sorted.length - 1].toFixed(0)})`);
}
