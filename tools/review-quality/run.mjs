#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// How good the page's game review is: the games of tools/data/review-games.pgn (real games
// between people) reviewed through the built page itself, in headless chromium, at the page's
// default depth, and compared with Debian's stockfish at depth 18 under the page's own rule.
//
//   make web                      # once, if build/web is missing or older than web/
//   node tools/review-quality/run.mjs [--set masters|online] [--games N] [--engines N]
//        [--depth N] [--no-judge] [--review-all] [--fresh] [--details] [--markdown]
//
// --set NAME   the game set: masters (tools/data/review-games.pgn, the default) or online
//              (tools/data/review-games-online.pgn)
// --games N    the first N games of the set (all by default)
// --engines N  the page's engines (?engines=N; 2 by default, the two cores the figures assume)
// --depth N    the page's Search depth (else the page's default, which the figures are about)
// --no-judge   compare only the games whose every position stockfish has already scored, never
//              starting it (else it scores what is missing first: about a second a position)
// --review-all review every game through the page, also those stockfish has not finished
// --fresh      review again through the page, ignoring what an earlier run of this build kept
// --details    list the moves the page and stockfish mark differently
// --markdown   print the table as Markdown, as docs/review-quality.md shows it
//
// Stockfish's results are kept in tools/data/review-games-stockfish-d18.json (judge.mjs), so a
// run resumes where the last stopped. The page's reviews of each game are kept in
// build/review-quality/, for the build they were made with. It takes long: it is no test.
import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { ROOT, SET, readGames, readCache, gameName } from './common.mjs';
import { loadBook, referenceMoves, pairGame, exportedAccuracy, figures } from './compare.mjs';
import { WEB_DIR, startSession } from './page-review.mjs';

const args = process.argv.slice(2);
const flag = (name) => args.includes(name);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? Number(args[i + 1]) : dflt; };
const limit = opt('--games', Infinity);
const engines = opt('--engines', 2);
const depth = opt('--depth', null);

if (!fs.existsSync(path.join(WEB_DIR, 'index.html'))) {
  console.error(`no page in ${WEB_DIR}: run make web first`);
  process.exit(1);
}

let games = readGames().slice(0, limit);
if (!flag('--no-judge')) {
  const judge = spawnSync(process.execPath, [path.join(ROOT, 'tools/review-quality/judge.mjs'), '--set', SET, '--games', String(games.length)], { stdio: 'inherit' });
  if (judge.status !== 0) process.exit(judge.status ?? 1);
}
const cache = readCache();
const lastBook = loadBook(WEB_DIR);
const judged = games.map((game, index) => ({ game, index, ref: referenceMoves(game, cache, lastBook) })).filter((g) => g.ref);
if (judged.length < games.length) console.log(`${games.length - judged.length} of ${games.length} games left out: stockfish has not scored all their positions yet`);

// What identifies the build: the page's files and the engine.
function buildStamp() {
  const hash = crypto.createHash('sha256');
  for (const dir of ['', 'page']) {
    for (const name of fs.readdirSync(path.join(WEB_DIR, dir)).sort()) {
      const file = path.join(WEB_DIR, dir, name);
      if (fs.statSync(file).isFile() && /\.(mjs|js|wasm|html)$/.test(name)) hash.update(name).update(fs.readFileSync(file));
    }
  }
  return hash.digest('hex').slice(0, 16);
}
const keptFile = path.join(ROOT, 'build/review-quality', `page-${buildStamp()}-engines${engines}${depth ? `-depth${depth}` : ''}.json`);
const kept = !flag('--fresh') && fs.existsSync(keptFile) ? JSON.parse(fs.readFileSync(keptFile, 'utf8')) : {};

const session = await startSession(engines, depth);
const reviewed = [];
try {
  const reviewOf = async (game) => {
    const key = game.sans.join(' ');
    if (!kept[key]) {
      kept[key] = await session.review(game.pgn);
      fs.mkdirSync(path.dirname(keptFile), { recursive: true });
      fs.writeFileSync(keptFile, JSON.stringify(kept));
    }
    return kept[key];
  };
  if (flag('--review-all')) for (const game of games) await reviewOf(game);
  for (const { game, index, ref } of judged) {
    const page = await reviewOf(game);
    const pairs = pairGame(ref, page.annotated);
    reviewed.push({ name: gameName(game, index), positions: page.positions, accuracy: exportedAccuracy(page.annotated), looked: page.looked ?? 0, seconds: page.seconds, depth: page.depth, engines: page.engines, pairs });
    const marks = (k) => pairs.filter((p) => p[k].mark === '??' || p[k].mark === '?').length;
    console.log(`${gameName(game, index)}: ${page.positions} positions (${page.looked ?? 0} looked at again) in ${page.seconds.toFixed(1)} s; ?/?? page ${marks('page')}, stockfish ${marks('ref')}`);
    if (flag('--details')) {
      pairs.forEach(({ ref, page: p }, k) => {
        if ((p.mark ?? '') === (ref.mark ?? '')) return;
        const n = `${Math.floor(k / 2) + 1}${k % 2 ? '...' : '.'}`;
        console.log(`  ${n} ${ref.san}: page ${p.mark ?? '-'} (loss ${p.cpLoss ?? '?'} cp, better ${p.better ?? '-'}), stockfish ${ref.mark ?? '-'} (drop ${ref.drop.toFixed(1)}, loss ${ref.cpLoss} cp, best ${ref.best}${ref.isBest ? ', played' : ''})`);
      });
    }
  }
} finally {
  await session.close();
}

const f = figures(reviewed);
const pct = (x) => (x === null ? '–' : x.toFixed(2));
const rows = [
  ['Games, positions (moves)', `${f.games}, ${f.positions} (${f.moves})`],
  ['Page: depth, engines', `${reviewed[0]?.depth}, ${reviewed[0]?.engines}`],
  ['`??` precision', `${pct(f.blunder.precision)} (${f.blunder.both} of ${f.blunder.page})`],
  ['`??` recall', `${pct(f.blunder.recall)} (${f.blunder.both} of ${f.blunder.ref})`],
  ['`?` and `??` precision', `${pct(f.mistakeOrWorse.precision)} (${f.mistakeOrWorse.both} of ${f.mistakeOrWorse.page})`],
  ['`?` and `??` recall', `${pct(f.mistakeOrWorse.recall)} (${f.mistakeOrWorse.both} of ${f.mistakeOrWorse.ref})`],
  ['All marks (`?!` too) precision / recall', `${pct(f.any.precision)} / ${pct(f.any.recall)}`],
  ['Same better move on moves both marked', `${pct(f.better.same / f.better.of)} (${f.better.same} of ${f.better.of})`],
  ['White average loss, page / stockfish (cp)', `${f.w.page.toFixed(1)} / ${f.w.judge.toFixed(1)}`],
  ['Black average loss, page / stockfish (cp)', `${f.b.page.toFixed(1)} / ${f.b.judge.toFixed(1)}`],
  ['White accuracy, page / stockfish', `${f.w.accuracy.page.toFixed(1)} / ${f.w.accuracy.judge.toFixed(1)}`],
  ['Black accuracy, page / stockfish', `${f.b.accuracy.page.toFixed(1)} / ${f.b.accuracy.judge.toFixed(1)}`],
  ['Positions given a second look', `${reviewed.reduce((n, g) => n + g.looked, 0)}`],
  ['Seconds a position (page, its own clock)', `${f.secondsPerPosition.toFixed(3)} (${f.seconds.toFixed(1)} s for ${f.positions})`],
];
if (flag('--markdown')) {
  console.log('\n| Figure | Value |\n| --- | --- |');
  for (const [name, value] of rows) console.log(`| ${name} | ${value} |`);
} else {
  console.log('');
  for (const [name, value] of rows) console.log(`${name.replace(/`/g, '').padEnd(44)} ${value}`);
}
console.log(`\nbook moves marked by stockfish's verdict but exempt by the page's rule: ?? ${f.blunderNoBook.ref - f.blunder.ref}, ?/?? ${f.mistakeOrWorseNoBook.ref - f.mistakeOrWorse.ref}`);
