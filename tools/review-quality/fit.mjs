#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Fits the Win% logistic's constant to Orvex's centipawns: the k of
//   Win% = 50 + 50 * (2 / (1 + exp(-k * cp)) - 1)
// that makes the page's scores (the exported %eval of every reviewed position, at the depth
// and with the engines a kept review of run.mjs used) predict, by least squares, the Win% that
// stockfish's depth-18 score of the same position gives with the constant the page had from
// the free sites (0.00368208). Positions with a mate on either side are left out.
//   node tools/review-quality/fit.mjs [--set masters|online] [build/review-quality/page-....json]
import fs from 'node:fs';
import path from 'node:path';
import { ROOT, readGames, positions, readCache } from './common.mjs';
import { parseAnnotated } from './compare.mjs';

const SITES = 0.00368208;
const dir = path.join(ROOT, 'build/review-quality');
const given = process.argv.slice(2).filter((arg, i, all) => arg !== '--set' && all[i - 1] !== '--set')[0];
const file = given ?? path.join(dir, fs.readdirSync(dir).filter((name) => name.endsWith('.json')).sort((a, b) =>
  fs.statSync(path.join(dir, b)).mtimeMs - fs.statSync(path.join(dir, a)).mtimeMs)[0]);
const kept = JSON.parse(fs.readFileSync(file, 'utf8'));
const cache = readCache();
const win = (cp, k) => 50 + 50 * (2 / (1 + Math.exp(-k * cp)) - 1);

const pairs = [];  // [Orvex's cp, stockfish's Win%], White's side
for (const game of readGames()) {
  const review = kept[game.sans.join(' ')];
  if (!review) continue;
  const page = parseAnnotated(review.annotated);
  positions(game).slice(1).forEach((p, k) => {
    const ours = page[k].white;
    const judge = cache[p.fen];
    if (ours && judge && 'cp' in ours && 'cp' in judge) pairs.push([ours.cp, win(judge.cp, SITES)]);
  });
}
const error = (k) => pairs.reduce((sum, [cp, target]) => sum + (win(cp, k) - target) ** 2, 0);
// The error is smooth with one minimum in k: a golden-section search finds it.
let [a, b] = [0.0005, 0.01];
const g = (Math.sqrt(5) - 1) / 2;
while (b - a > 1e-8) {
  const c = b - g * (b - a);
  const d = a + g * (b - a);
  if (error(c) < error(d)) b = d; else a = c;
}
const k = (a + b) / 2;
const rms = (x) => Math.sqrt(error(x) / pairs.length).toFixed(2);
console.log(`${path.basename(file)}: ${pairs.length} positions`);
console.log(`fitted k ${k.toFixed(8)}: root mean square error ${rms(k)} points of Win%`);
console.log(`the sites' k ${SITES}: ${rms(SITES)} points`);
