// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly engine's breakdown of the evaluation (orvex-explain.mjs) against the native
// engine's "orvex eval" tables: on the perft suites' positions and positions of random games
// (both forms), the parts add up exactly to the evaluation's units, and every figure is the
// one the native table prints. A position that is not legal is refused with the native
// engine's message. Run by ctest under the label web (tests/web/suite.cmake).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '..', '..');
const WEB_BUILD = process.env.ORVEX_WEB_BUILD || path.join(root, 'build', 'web');
const NATIVE = process.env.ORVEX_BINARY || path.join(root, 'build', 'release', 'orvex');
const TEST_DATA = path.join(root, 'tests', 'data');

const { Explainer } = await import(pathToFileURL(path.join(WEB_BUILD, 'orvex-explain.mjs')));
// The page's own rules library (web/package-lock.json) plays the random games.
const CHESS_JS = path.join(root, 'web', 'node_modules', 'chess.js', 'dist', 'esm', 'chess.js');
const { Chess } = await import(pathToFileURL(CHESS_JS));

function perftSuiteFens() {
  const fens = [];
  for (const file of ['perft_suite.epd', 'perft_marcel_sample.epd', 'perft_traps.epd'])
    for (const line of readFileSync(path.join(TEST_DATA, file), 'utf8').split('\n')) {
      const fen = line.split(';')[0].trim();
      if (fen.length >= 10) fens.push(fen);
    }
  return fens;
}

// A small seeded generator, so that a failure names a position that comes back.
function randomFrom(seed) {
  let state = seed >>> 0;
  return (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % n;
  };
}

// Every fifth position of random games from the start and from some of the suites' positions.
function randomGameFens(starts, count) {
  const random = randomFrom(28);
  const fens = [];
  for (let game = 0; fens.length < count; ++game) {
    const chess = new Chess(starts[game % starts.length]);
    for (let ply = 0; ply < 160 && !chess.isGameOver(); ++ply) {
      const moves = chess.moves();
      chess.move(moves[random(moves.length)]);
      if (ply % 5 === 4) fens.push(chess.fen());
    }
  }
  return fens.slice(0, count);
}

// Units as the native table prints them: centipawns to two places, half away from zero.
function centipawnsText(units) {
  const hundredths = Math.floor((Math.abs(units) * 100 + 16) / 32);
  const text = `${Math.floor(hundredths / 100)}.${String(hundredths % 100).padStart(2, '0')}`;
  return units < 0 && hundredths !== 0 ? `-${text}` : text;
}

// The native tables, one per position: the lines above the columns, and each row below them
// as its label and its figures.
function nativeTables(fens) {
  const run = spawnSync(NATIVE, ['eval'], { input: fens.join('\n') + '\n', encoding: 'utf8', maxBuffer: 1 << 26 });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.split(/\n(?=position {2})/).map((text) => {
    const lines = text.split('\n');
    const blank = lines.indexOf('');
    const rows = lines.slice(blank + 2).filter((line) => line !== '').map((line) => ({
      label: line.slice(0, 34).trimEnd(),
      figures: line.slice(34).trim().split(/ +/),
    }));
    return { head: lines.slice(0, blank), rows };
  });
}

test('the breakdown adds up exactly and matches the native tables, both forms', async () => {
  const suite = perftSuiteFens();
  const starts = ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', ...suite.slice(0, 40)];
  const fens = [...suite, ...randomGameFens(starts, 300)];
  const tables = nativeTables(fens);
  assert.equal(tables.length, fens.length);
  const explainer = new Explainer();
  const forms = { 'middle game': 0, endgame: 0 };
  try {
    const breakdowns = await Promise.all(fens.map((fen) => explainer.explain(fen)));
    fens.forEach((fen, k) => {
      const b = breakdowns[k];
      const { head, rows } = tables[k];
      assert.equal(head[0], `position  ${fen}`);
      assert.ok(head[1].startsWith(`form      ${b.form}:`), `${fen}: ${head[1]}`);
      forms[b.form] += 1;
      // Every row of the table is a part of the breakdown, then the five rows of the sums.
      assert.equal(rows.length, b.terms.length + 5, fen);

      let sum = 0;
      let group = '';
      b.terms.forEach((term, row) => {
        sum += term.white - term.black;
        group = rows[row].label.slice(0, 9).trim() || group;
        assert.equal(`${group}: ${rows[row].label.slice(9)}`, `${term.group}: ${term.part}`, fen);
        const difference = term.white - term.black;
        assert.deepEqual(rows[row].figures,
          [centipawnsText(term.white), centipawnsText(term.black), centipawnsText(difference), String(difference)],
          `${fen}: ${term.group} ${term.part}`);
      });
      assert.equal(sum, b.units, `${fen}: the parts add up to the units`);
      // Truncated towards zero (written so, not with Math.trunc, to give 0 rather than -0).
      assert.equal(b.evaluation, (b.units - (b.units % b.unitsPerCentipawn)) / b.unitsPerCentipawn, fen);
      assert.equal(b.staticScore, b.evaluation + b.material.white - b.material.black, fen);
      assert.equal(b.scoreForSideToMove, b.sideToMove === 'white' ? b.staticScore : 0 - b.staticScore, fen);

      const side = b.sideToMove === 'white' ? 'White' : 'Black';
      const sums = rows.slice(b.terms.length).map(({ label, figures }) => [label, ...figures.slice(-2)]);
      assert.deepEqual(sums, [
        ['sum of the terms', centipawnsText(b.units), String(b.units)],
        ['evaluation (whole centipawns)', String(b.evaluation)],
        ['material', String(b.material.black), String(b.material.white - b.material.black)],
        ["static score, White's view", String(b.staticScore)],
        [`static score, side to move (${side})`, String(b.scoreForSideToMove)],
      ], fen);
      assert.equal(rows[b.terms.length + 2].figures[0], String(b.material.white), fen);
    });
  } finally {
    explainer.close();
  }
  assert.ok(forms['middle game'] >= 100 && forms.endgame >= 100, JSON.stringify(forms));
});

test('a position that is not legal is refused with the native message', async () => {
  const explainer = new Explainer();
  try {
    const refused = ['8/8/8/8 w - -', '4k3/8/8/8/8/8/8/4RK2 w - - 0 1', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w'];
    for (const fen of refused) {
      const native = spawnSync(NATIVE, ['eval', fen], { encoding: 'utf8' });
      assert.equal(native.status, 2);
      await assert.rejects(explainer.explain(fen), (error) => {
        assert.equal(`WARNING ! ${error.message}\n`, native.stderr);
        return true;
      });
    }
    // The worker goes on answering after a refusal.
    assert.equal((await explainer.explain('8/8/8/4k3/8/8/4P3/4K3 w - - 0 1')).units, -463);
  } finally {
    explainer.close();
  }
});
