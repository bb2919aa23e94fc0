// SPDX-License-Identifier: GPL-3.0-or-later
// Reviews games through the built page (build/web) in headless chromium, as a person does:
// paste the PGN, Load, Review game at the page's default depth, wait for "Reviewed ...",
// Download the annotated PGN. Each game gets a fresh browser profile, so nothing is known
// beforehand. The page is served as `make serve-web` serves it (web/serve.mjs).
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from '../../web/node_modules/playwright-core/index.mjs';
import { serve } from '../../web/serve.mjs';
import { ROOT } from './common.mjs';

export const WEB_DIR = process.env.ORVEX_WEB_DIR || path.join(ROOT, 'build/web');

// The flags the page's own browser tests give chromium on a machine with no display or network.
function chromiumOptions() {
  return {
    executablePath: process.env.ORVEX_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic', '--disable-dev-shm-usage', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  };
}

// `depth`: the Search depth to choose, or null for the page's default.
export async function startSession(engines, depth = null) {
  const server = await serve(WEB_DIR, { port: 0 });
  const browser = await chromium.launch(chromiumOptions());
  const url = `http://127.0.0.1:${server.address().port}/${engines ? `?engines=${engines}` : ''}`;
  return {
    async review(pgn) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 860 }, acceptDownloads: true });
      try {
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        await page.goto(url);
        await page.getByText(/^Your move|^Orvex.* is thinking/).waitFor({ timeout: 60000 });
        await page.getByRole('button', { name: 'Load a game', exact: true }).click();
        await page.getByLabel('PGN', { exact: true }).fill(pgn);
        await page.getByRole('button', { name: 'Load', exact: true }).click();
        if (depth) await page.getByLabel('Search depth').selectOption(String(depth));
        const chosen = Number(await page.getByLabel('Search depth').inputValue());
        await page.getByRole('button', { name: 'Review game', exact: true }).click();
        // The review's end: done, or cut short by engines that ended (then this game fails
        // rather than waiting for ever).
        const status = page.getByText(/^Reviewed \d+ positions|: the engines ended\.$/);
        await status.waitFor({ timeout: 3600000 });
        const text = await status.textContent();
        if (/the engines ended/.test(text)) throw new Error(`the review ended early: ${text}`);
        const match = /^Reviewed (\d+) positions with (\d+) engines? in (\d+(?:\.\d+)?) s/.exec(text);
        if (!match) throw new Error(`unexpected status: ${text}`);
        const [download] = await Promise.all([
          page.waitForEvent('download'),
          page.getByRole('button', { name: 'Download', exact: true }).click(),
        ]);
        const annotated = fs.readFileSync(await download.path(), 'utf8');
        if (errors.length) throw new Error(`the page failed: ${errors.join('; ')}`);
        const looked = /a second look, deeper, at (\d+)/.exec(text);
        return { depth: chosen, positions: Number(match[1]), engines: Number(match[2]), seconds: Number(match[3]), looked: looked ? Number(looked[1]) : 0, annotated };
      } finally {
        await context.close();
      }
    },
    async close() {
      await browser.close();
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
