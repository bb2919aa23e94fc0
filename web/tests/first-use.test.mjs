// SPDX-License-Identifier: GPL-3.0-or-later
// What a player meets on a first visit, tried as a new user would in the system's chromium:
// positions typed into the FEN box, moves typed in any case, an engine that answers wrongly
// or not at all, Analyse and Stop on the engine's own turn, New game after an analysis, the
// promotion dialog, the board from the keyboard, the line near the board on a phone.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { PHONE, browserSession, button, changedWorkers, enterFen, enterMove, figure, listed, logLines, square } from './browser.mjs';

// One browser for the file; a test fails on an error, a failed request or one off the server in its page.
const session = browserSession();
let page;

// Quick replies, so that a case does not wait for the engine.
async function quickEngine() {
  await page.getByLabel('Level').selectOption('1');
  await page.getByLabel('Time per move: up to').selectOption({ label: '0.1 s' });
}

test('a FEN the engine would read otherwise is refused or mended, and the page says which', async () => {
  page = await session.open();
  await quickEngine();
  for (const [fen, message] of [
    ['4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1', 'Not a position: White has 9 pawns; a side has 8 at most.'],
    ['4k3/8/8/8/8/N7/PPPPPPPP/RNBQKBNR w - - 0 1', 'Not a position: White has 17 pieces and pawns; a side has 16 at most.'],
    ['4k3/8/8/8/8/8/PPPPPPPP/1NNNK3 w - - 0 1', 'Not a position: White has 3 knights besides 8 pawns: more than promotions could give.'],
    ['4k1p1/8/8/8/8/8/8/4K3 b - - 0 1', 'Not a position: a pawn stands on the first or the last rank.'],
    ['4k3/8/8/8/8/8/8/8 w - - 0 1', 'Not a position: White has no king.'],
    ['4k3/4k3/8/8/8/8/8/4K3 w - - 0 1', 'Not a position: Black has more than one king.'],
  ]) {
    await enterFen(page, fen);
    await page.getByText(message, { exact: true }).waitFor();
  }
  assert.deepEqual((await logLines(page)).filter((line) => line.startsWith('> position fen')), []);

  // Accepted, with what was dropped said: the engine drops such rights and squares too.
  for (const [fen, kept, note] of [
    ['4k3/8/8/8/8/8/8/R4K1R w KQ - 0 1', '4k3/8/8/8/8/8/8/R4K1R w - - 0 1', 'Castling K, Q dropped: the white king is not on e1.'],
    ['4k3/8/8/8/8/8/8/4K3 b - e3 0 1', '4k3/8/8/8/8/8/8/4K3 b - - 0 1', 'En passant on e3 dropped: no pawn can just have passed it.'],
    ['r3k3/8/8/8/8/8/8/4K3 w KQq - 0 1', 'r3k3/8/8/8/8/8/8/4K3 w q - 0 1', 'Castling K, Q dropped: no white rook on h1; no white rook on a1.'],
  ]) {
    await enterFen(page, fen);
    await page.getByText(note, { exact: true }).waitFor();
    assert.equal(await page.getByLabel('FEN', { exact: true }).inputValue(), kept);
  }
  // The lone king of the last one castles neither way, and the game goes on.
  await enterMove(page, 'O-O');
  await page.getByText('“O-O” is not a legal move here.').waitFor();
  await square(page, 'e1').click();
  await page.locator('.markers [data-square="d2"]').waitFor();
  const offered = await page.locator('.markers [data-square]').evaluateAll((marks) => marks.map((mark) => mark.dataset.square));
  assert.ok(!offered.includes('g1') && !offered.includes('c1'), `the king is offered ${offered}`);
  await enterMove(page, 'Kd2');
  await page.waitForFunction(() => document.querySelectorAll('#move-list button').length === 2
    && document.getElementById('status').textContent === 'Your move (White).');
  assert.equal((await listed(page))[0], '1. Kd2');
  assert.ok((await logLines(page)).includes('> position fen r3k3/8/8/8/8/8/8/4K3 w q - 0 1 moves e1d2'));
});

test('the Move box reads SAN and coordinates in any case where the case changes nothing', async () => {
  page = await session.open();
  await quickEngine();
  const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
  const PAWN_OR_BISHOP = '4k3/8/8/8/8/2n5/1P1B4/4K3 w - - 0 1';  // b2xc3 and Bd2xc3 both legal
  const PROMOTION = '8/P5k1/8/8/8/8/8/4K3 w - - 0 1';
  for (const [fen, typed, played, message] of [
    [START, 'nf3', '1. Nf3'],
    [START, 'G1F3', '1. Nf3'],
    [START, 'E4', '1. e4'],
    [START, 'e5', null, '“e5” is not a legal move here.'],
    [PAWN_OR_BISHOP, 'bxc3', '1. bxc3'],
    [PAWN_OR_BISHOP, 'Bxc3', '1. Bxc3'],
    ['4k3/8/8/8/8/2n5/3B4/4K3 w - - 0 1', 'bxc3', '1. Bxc3'],
    ['4k3/8/8/8/8/8/8/1N3N1K w - - 0 1', 'nd2', null, '“nd2” fits more than one move here: Nbd2, Nfd2.'],
    ['r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1', '0-0-0', '1... O-O-O'],
    [PROMOTION, 'a8', '1. a8=Q', '“a8” is taken as a8=Q, a queen; type a8=R, a8=B or a8=N for another piece.'],
    [PROMOTION, 'a7a8', '1. a8=Q', '“a7a8” is taken as a8=Q, a queen; type a8=R, a8=B or a8=N for another piece.'],
    [PROMOTION, 'A7A8N', '1. a8=N'],
  ]) {
    await enterFen(page, fen);
    await enterMove(page, typed);
    if (message) await page.getByText(message, { exact: true }).waitFor();
    if (played) {
      await page.waitForFunction(() => document.querySelectorAll('#move-list button').length > 0);
      assert.equal((await listed(page))[0], played, `${typed} in ${fen}`);
      assert.equal(await page.getByLabel('Move', { exact: true }).inputValue(), '');
    } else {
      assert.deepEqual(await listed(page), [], `${typed} in ${fen}`);
    }
  }
});

test('an engine that answers a move not legal here, or nothing, gets a message and the turn goes back', async () => {
  // The first engine's bestmove is replaced by one that is not legal; the second never
  // writes one; the third is the engine as it is.
  const bestmoveAs = (answer) => `const post = self.postMessage.bind(self);
    self.postMessage = (message, transfer) => {
      if (message.type === 'output') {
        const text = new TextDecoder().decode(message.bytes);
        if (/^bestmove /m.test(text)) {
          return post({ type: 'output', bytes: new TextEncoder().encode(text.replace(/^bestmove .*\\n/m, ${answer})) });
        }
      }
      post(message, transfer);
    };`;
  const workers = changedWorkers([bestmoveAs("'bestmove a1a8\\n'"), bestmoveAs("''")]);
  page = await session.open(workers);
  await quickEngine();
  await enterMove(page, 'e4');
  await page.getByText(/^Orvex(?: \S+)? answered a1a8, which is not a legal move in this position\. A fresh engine was started and your move taken back\.$/).waitFor();
  await page.getByText('Your move (White).').waitFor();
  assert.deepEqual(await listed(page), []);

  await enterMove(page, 'e4');
  await page.getByText(/^Orvex(?: \S+)? gave no answer in time\. A fresh engine was started and your move taken back\.$/).waitFor({ timeout: 15000 });
  await page.getByText('Your move (White).').waitFor();
  assert.deepEqual(await listed(page), []);
  assert.ok((await logLines(page)).some((line) => line.startsWith('! no bestmove 3 s after stop')));

  await enterMove(page, 'e4');
  await page.waitForFunction(() => document.querySelectorAll('#move-list button').length === 2
    && document.getElementById('status').textContent === 'Your move (White).');
  assert.equal(workers.started(), 3);
});

test('Analyse during the engine\'s own move, then Stop: the engine plays the move it found, at once', async () => {
  page = await session.open();
  await page.getByLabel('Time per move: up to').selectOption({ label: '10 s' });
  await enterMove(page, 'e4');
  await page.getByText(/is thinking…$/).waitFor();
  await button(page, 'Analyse').click();
  await page.getByText('Analysing: Black to move.').waitFor();
  await page.waitForFunction(() => Number(document.getElementById('depth').textContent.split('/')[0]) >= 5);
  await button(page, 'Stop').click();
  await page.getByText('Your move (White).').waitFor();
  const best = await figure(page, 'Best move').textContent();
  assert.deepEqual(await listed(page), ['1. e4', `1... ${best}`]);
  // One search for the engine's move, one analysis; none started again after Stop.
  assert.deepEqual((await logLines(page)).filter((line) => line.startsWith('> go')), ['> go movetime 10000', '> go infinite']);
});

test('New game clears the analysis and the Move box; Play as follows the side a FEN gives the player', async () => {
  page = await session.open();
  await button(page, 'Analyse').click();
  await page.waitForFunction(() => Number(document.getElementById('depth').textContent.split('/')[0]) >= 5);
  await button(page, 'Stop').click();
  await page.locator('.arrow').first().waitFor();
  await page.getByLabel('Move', { exact: true }).fill('Nf3 perhaps');
  await button(page, 'New game').click();
  for (const name of ['Depth', 'Score', 'Nodes', 'Speed', 'Line', 'Best move']) {
    assert.equal(await figure(page, name).textContent(), '–', name);
  }
  assert.equal(await page.locator('.arrow').count(), 0);
  assert.equal(await page.getByLabel('Move', { exact: true }).inputValue(), '');

  await enterFen(page, '4k3/8/8/8/8/8/4P3/4K3 b - - 0 1');
  await page.getByText('Your move (Black).').waitFor();
  assert.equal(await page.getByLabel('Play as').inputValue(), 'b');
  // The next New game keeps that side: the engine opens as White.
  await quickEngine();
  await button(page, 'New game').click();
  await page.waitForFunction(() => document.querySelectorAll('#move-list button').length === 1
    && document.getElementById('status').textContent === 'Your move (Black).');
});

test('the promotion dialog lies on the promotion square and closes when the page is clicked elsewhere', async () => {
  page = await session.open({ viewport: PHONE });
  // Once the engine is up: its start draws the board again, which calls off a dialog open then.
  await page.getByText('Your move (White).').waitFor();
  const near = (a, b) => Math.abs(a - b) <= 1.5;
  for (const [fen, from, to, flip] of [
    ['8/k3P3/8/8/8/8/8/4K3 w - - 0 1', 'e7', 'e8', false],
    ['8/k6P/8/8/8/8/8/4K3 w - - 0 1', 'h7', 'h8', false],
    ['8/k3P3/8/8/8/8/8/4K3 w - - 0 1', 'e7', 'e8', true],
  ]) {
    await enterFen(page, fen);
    if (flip) {
      await button(page, 'Flip').click();
      // The board has turned once the eighth rank is drawn below the first.
      await page.waitForFunction(() => {
        const y = (name) => document.querySelector(`#board rect.square[data-square="${name}"]`).getBoundingClientRect().y;
        return y('e8') > y('e1');
      });
    }
    await square(page, from).click();
    await square(page, to).click();
    const queen = page.getByRole('button', { name: 'Queen', exact: true });
    await queen.waitFor();
    // The dialog is drawn in the frame after the click: measured once it stands still.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const target = await square(page, to).boundingBox();
    const dialog = await page.locator('.promotion-dialog').boundingBox();
    const piece = await queen.boundingBox();
    assert.ok(near(piece.x, target.x) && near(piece.y, target.y), `queen ${JSON.stringify(piece)} on ${to} ${JSON.stringify(target)}`);
    // Four squares high, from the promotion square towards the middle of the board.
    assert.ok(near(dialog.x, target.x - 0.5) && near(dialog.height, 4 * target.height + 1), JSON.stringify(dialog));
    assert.ok(flip ? near(dialog.y + dialog.height, target.y + target.height + 0.5) : near(dialog.y, target.y - 0.5), JSON.stringify(dialog));
    if (flip) {
      // A click elsewhere on the page calls it off: the pawn is back.
      await page.getByRole('heading', { name: 'Orvex' }).click();
      await queen.waitFor({ state: 'detached' });
      await page.locator(`.pieces-layer g[data-square="${from}"] use.piece[href="#wp"]`).waitFor();
      assert.deepEqual(await listed(page), []);
    } else {
      // A tap on the promotion square itself takes the queen.
      await page.mouse.click(target.x + target.width / 2, target.y + target.height / 2);
      await page.waitForFunction(() => document.querySelectorAll('#move-list button').length > 0);
      assert.equal((await listed(page))[0], `1. ${to}=Q`);
    }
  }
});

test('the board by keyboard: it takes the focus with a visible mark, moves by keys, and Stop leaves the focus on Analyse', async () => {
  page = await session.open();
  // The board is the first stop of the Tab key after Load a game.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Load a game');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.closest('#board') !== null), true);
  assert.equal(await page.evaluate(() => document.activeElement.matches(':focus-visible')), true);
  // From a1 to e2, pick it, up two squares to e4, pick it.
  for (const key of ['ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowUp', 'Enter']) await page.keyboard.press(key);
  const frame = await page.locator('.keyboard-focus').boundingBox();
  const e2 = await square(page, 'e2').boundingBox();
  const centre = (box) => [box.x + box.width / 2, box.y + box.height / 2];
  assert.deepEqual(centre(frame).map(Math.round), centre(e2).map(Math.round), 'the square walked to is framed');
  for (const key of ['ArrowUp', 'ArrowUp', 'Enter']) await page.keyboard.press(key);
  await page.waitForFunction(() => document.querySelectorAll('#move-list button').length === 2
    && document.getElementById('status').textContent === 'Your move (White).');
  assert.equal((await listed(page))[0], '1. e4');

  await button(page, 'Analyse').focus();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Number(document.getElementById('depth').textContent.split('/')[0]) >= 3);
  await button(page, 'Stop').focus();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('best').textContent !== '–');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'analyse');
});

test('on a phone the score and the line stay near the board while analysing', async () => {
  page = await session.open({ viewport: PHONE });
  await button(page, 'Analyse').click();
  await page.waitForFunction(() => Number(document.getElementById('depth').textContent.split('/')[0]) >= 6);
  await button(page, 'Stop').click();
  await page.waitForFunction(() => document.getElementById('best').textContent !== '–');
  await page.evaluate(() => window.scrollTo(0, 0));
  const score = await figure(page, 'Score').textContent();
  const line = await figure(page, 'Line').textContent();
  // The analysis card is a screen below; the line under the board repeats it.
  assert.ok((await figure(page, 'Line').boundingBox()).y > PHONE.height, 'the Analysis card is below the first screen');
  const near = page.locator('#live-line');
  const box = await near.boundingBox();
  const board = await page.locator('#board').boundingBox();
  assert.ok(box.y > board.y + board.height && box.y + box.height <= PHONE.height, JSON.stringify(box));
  const text = await near.textContent();
  assert.ok(text.startsWith(`${score} · depth `) && text.endsWith(` · ${line}`), text);
  assert.equal(await page.locator('#eval-bar').getAttribute('aria-label'), `Evaluation ${score}`);
});

test('a loaded game shows its PGN from the first header', async () => {
  page = await session.open();
  const moves = '1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8 ' +
    '10. d4 Nbd7 11. c4 c6 12. cxb5 axb5 13. Nc3 Bb7 14. Bg5 b4 15. Nb1 h6 16. Bh4 c5 17. dxe5 Nxe4 *';
  const box = page.getByLabel('PGN', { exact: true });
  await button(page, 'Load a game').click();
  await box.fill(`[Event "Club game"]\n[White "Anna"]\n[Black "Boris"]\n\n${moves.replace(/ (?=\d+\.)/g, '\n')}\n`);
  await button(page, 'Load').click();
  await page.getByText('White to move.').waitFor();
  // The box closes once the game is on the board, and opens again on the game's text.
  assert.equal(await box.isHidden(), true);
  await button(page, 'Load a game').click();
  assert.match(await box.inputValue(), /^\[Event "Club game"\]/);
  assert.equal(await box.evaluate((element) => element.scrollTop), 0);
  assert.ok(await box.evaluate((element) => element.scrollHeight > element.clientHeight), 'the text is longer than the box');
});
