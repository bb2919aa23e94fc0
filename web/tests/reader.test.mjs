// SPDX-License-Identifier: GPL-3.0-or-later
// The PGN reader and writer in Node: moves written as people and programs write them, a game
// with a move that is not legal, the players' clocks and the engine's lines through an export
// and back.
import assert from 'node:assert/strict';
import { createRequire, register } from 'node:module';
import { test } from 'node:test';

// The page loads the parser as a script that sets globalThis.PgnParser; here it comes from
// node_modules, and the page's path to the script is answered with an empty module.
globalThis.PgnParser = createRequire(import.meta.url)('@mliebelt/pgn-parser');
register(`data:text/javascript,${encodeURIComponent('export async function resolve(specifier, context, next) {'
  + ' return specifier.endsWith("/lib/pgn-parser/pgn-parser.js") ? { url: "data:text/javascript,", shortCircuit: true } : next(specifier, context); }')}`);
const { readPgn, buildGame } = await import('../page/pgn-reader.mjs');
const { writePgn } = await import('../page/pgn-writer.mjs');
const { timeSpent, timeControl } = await import('../page/clocks.mjs');

function load(text) {
  const read = readPgn(text);
  assert.equal(read.error, undefined);
  return buildGame(read.games[0]);
}

const sans = (nodes) => nodes.map((node) => node.move.san);

test('moves written with zeros, in any case or with figurines are read as the moves they name', () => {
  const opening = '1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. d3 Be7 5. Nc3 d6 6. Be3 Be6 7. Qd2 Qd7';
  // [the moves as written after the opening, the moves read]
  for (const [written, read] of [
    ['8. 0-0-0 0-0', ['O-O-O', 'O-O']],
    ['8. o-o O-O', ['O-O', 'O-O']],
    ['8. nG5 NH5', ['Ng5', 'Nh5']],
    ['8. NXE5 DXE5', ['Nxe5', 'dxe5']],
    ['8. ♘b5 ♞b4', ['Nb5', 'Nb4']],
    ['8. ♗xe6 ♛xe6', ['Bxe6', 'Qxe6']],
    ['8. H3 h6 9. ♙a3 a6', ['h3', 'h6', 'a3', 'a6']],
    ['8. Bxe6 fxe6 9. QD1 BD8', ['Bxe6', 'fxe6', 'Qd1', 'Bd8']],
  ]) {
    const { game, notes } = load(`${opening} ${written} *`);
    assert.deepEqual(sans(game.mainline.slice(14)), read, written);
    assert.deepEqual(notes, [], written);
  }
  // "b": the pawn's capture where it is legal, else the bishop's, whatever the case; where
  // both are legal, the case as written.
  const knight = '1. d4 d5 2. c4 e6 3. Nc3 Bb4 4. a3';
  const both = '1. e4 g6 2. Nf3 Bg7 3. Nc3 b5 4. a3 b4 5. h3';
  for (const [opening, written, read] of [
    [knight, '4... bxc3', 'Bxc3+'],
    [knight, '4... BXC3', 'Bxc3+'],
    ['1. c4 b5 2. Nc3 b4 3. e4', '3... Bxc3', 'bxc3'],
    [both, '5... bxc3', 'bxc3'],
    [both, '5... Bxc3', 'Bxc3'],
  ]) {
    const { game, notes } = load(`${opening} ${written} *`);
    assert.equal(game.mainline.at(-1).move.san, read, written);
    assert.deepEqual(notes, [], written);
  }
  assert.deepEqual(load(`${knight} Ba5 5. b4 Bb6 6. bxa5 *`).notes, ['Loaded up to move 6: 6. bxa5 is not legal here.']);
});

test('a move that is not legal ends its line: the game loads up to it and the note names it', () => {
  const { game, notes } = load('[White "A"]\n\n1. e4 e5 2. Nf3 Nc6 (2... Nf6 3. Bb5 Ke6 4. d4) 3. Bc4 Nf6 4. Ng5 d5 5. Bh7+ Nxh7 *');
  assert.deepEqual(sans(game.mainline), ['e4', 'e5', 'Nf3', 'Nc6', 'Bc4', 'Nf6', 'Ng5', 'd5']);
  const side = game.mainline[3].parent.children[1];
  assert.deepEqual(sans([side, ...side.children]), ['Nf6', 'Bb5']);
  assert.deepEqual(notes, ['A side line stops before 3... Ke6: it is not legal there.', 'Loaded up to move 5: 5. Bh7+ is not legal here.']);
  assert.equal(game.headers.White, 'A');
  // The first move: nothing is played, the headers stay.
  assert.deepEqual(load('1. e5 e4 *').notes, ['Loaded up to move 1: 1. e5 is not legal here.']);
});

test('the clocks are kept on the moves, written back in the same form, and give the time each move took', () => {
  const text = '[TimeControl "180+2"]\n\n1. e4 { [%clk 0:03:00] } e5 { [%clk 0:02:58] } 2. Nf3 { [%clk 0:02:51.5] Quick } '
    + 'Nc6 { [%clk 0:02:30] } (2... d6 { [%clk 0:02:40] }) 3. Bb5 { [%clk 1:00:01] } *';
  const { game } = load(text);
  const clocks = (nodes) => nodes.map((node) => node.clock);
  assert.deepEqual(clocks(game.mainline), [180, 178, 171.5, 150, 3601]);
  assert.equal(game.mainline[2].comment, 'Quick');
  const exported = writePgn(game);
  assert.ok(exported.replace(/\s+/g, ' ').includes('1. e4 { [%clk 0:03:00] } 1... e5 { [%clk 0:02:58] } 2. Nf3 { [%clk 0:02:51.5] Quick }'));
  const again = load(exported).game;
  assert.deepEqual(clocks(again.mainline), clocks(game.mainline));
  assert.equal(again.mainline[3].parent.children[1].clock, 160);
  assert.equal(writePgn(again), exported);
  // The time taken: the first move from the base, then the clock before less the clock after, plus 2 s.
  const control = timeControl(game.headers.TimeControl);
  assert.deepEqual(game.mainline.map((node) => timeSpent(node, control)), [0, 2, 10.5, 30, 0]);
  assert.equal(timeSpent(game.mainline[3].parent.children[1], control), 20);
  assert.deepEqual(game.mainline.map((node) => timeSpent(node, null)), [null, null, 8.5, 28, 0]);
});

test('the engine\'s better lines of an export come back as the engine\'s, apart from the players\' side lines', () => {
  const { game } = load('1. e4 e5 2. Qh5 Nc6 (2... d6 { mine }) 3. Bc4 Nf6 4. Qxf7# 1-0');
  const blunder = game.mainline[5];
  const judged = new Map([[blunder, { better: { pv: ['g7g6', 'h5f3', 'g8f6'] } }]]);
  const exported = writePgn(game, judged);
  assert.ok(exported.replace(/\s+/g, ' ').includes('3. Bc4 Nf6 ({ Engine line } 3... g6 4. Qf3 Nf6) 4. Qxf7#'), exported);
  const again = load(exported).game;
  const [played, engine] = again.mainline[5].parent.children;
  assert.equal(played.move.san, 'Nf6');
  assert.deepEqual([engine, ...engine.children, ...engine.children[0].children].map((node) => [node.move.san, node.engine, node.comment]),
    [['g6', true, ''], ['Qf3', true, ''], ['Nf6', true, '']]);
  const mine = again.mainline[3].parent.children[1];
  assert.deepEqual([mine.move.san, mine.engine, mine.comment], ['d6', false, 'mine']);
  assert.ok(again.mainline.every((node) => !node.engine));
  // Written again, with or without the review: the same mark, no second copy of the line.
  assert.equal(writePgn(again), exported);
  assert.equal(writePgn(again, new Map([[again.mainline[5], { better: { pv: ['g7g6'] } }]])), exported);
});
