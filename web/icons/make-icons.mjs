#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the page's icons (web/icons/*.png) from the picture below: run once by hand after a
// change to it, `node web/icons/make-icons.mjs`, and commit the PNGs. The system's chromium
// (through playwright-core, as the page's tests use it) renders the SVG at each size.
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));

// The page's colours: the header's brown, the board's two squares, the header's light ink.
const BROWN = '#2b2118';
const LIGHT = '#ecdab9';
const DARK = '#c5a076';
const INK = '#f4ead8';

// A 4x4 corner of a board under a ring, on the header's brown. `maskable` fills the whole
// square and keeps the picture inside the middle circle that every mask leaves (80 % across);
// otherwise the square has round corners and the picture is larger.
function picture(maskable) {
  const side = maskable ? 52 : 64;
  const start = (100 - side) / 2;
  const cell = side / 4;
  let squares = '';
  for (let row = 0; row < 4; ++row) {
    for (let col = 0; col < 4; ++col) {
      squares += `<rect x="${start + col * cell}" y="${start + row * cell}" width="${cell}" height="${cell}" fill="${(row + col) % 2 ? DARK : LIGHT}"/>`;
    }
  }
  const background = maskable
    ? `<rect width="100" height="100" fill="${BROWN}"/>`
    : `<rect width="100" height="100" rx="18" fill="${BROWN}"/>`;
  const ring = `<circle cx="50" cy="50" r="${side * 0.3}" fill="none" stroke="${BROWN}" stroke-width="${side * 0.16}"/>` +
    `<circle cx="50" cy="50" r="${side * 0.3}" fill="none" stroke="${INK}" stroke-width="${side * 0.09}"/>`;
  // The squares' edges on whole pixels, so that no seam shows between two of them.
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">${background}` +
    `<g shape-rendering="crispEdges">${squares}</g>${ring}</svg>`;
}

const ICONS = [
  ['orvex-192.png', 192, false],
  ['orvex-512.png', 512, false],
  ['orvex-maskable-512.png', 512, true],
];

const browser = await chromium.launch({ executablePath: process.env.ORVEX_CHROMIUM || '/usr/bin/chromium', headless: true });
try {
  for (const [name, size, maskable] of ICONS) {
    const page = await browser.newPage({ viewport: { width: size, height: size } });
    await page.setContent(`<body style="margin:0">${picture(maskable).replace('<svg ', `<svg width="${size}" height="${size}" `)}</body>`);
    writeFileSync(path.join(here, name), await page.locator('svg').screenshot({ omitBackground: true }));
    await page.close();
  }
} finally {
  await browser.close();
}
