// SPDX-License-Identifier: GPL-3.0-or-later
// My games and Share, in the system's chromium as a person uses them: games loaded and played
// go into the list and stay there through a reload, open again (a reviewed one with its marks,
// without a search), go when deleted; New game and Load ask first only where the browser
// refuses to keep the game; a link made by Share loads the same game in another browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';

import { KASPAROV_TOPALOV, MINIATURE, MOVES, browserSession, button, enterMove, listed, loadPgn, logLines, reviewGame } from './browser.mjs';

const session = browserSession();
const DATED = MINIATURE.replace('[Result', '[Date "2024.01.20"]\n[Result');

function kept(page, name) {
  return page.getByRole('list', { name: 'My games' }).getByRole('listitem').filter({ hasText: name });
}

// Every question the page asks through the browser's dialog, answered `answer` (true: OK).
function answerQuestions(page, answer) {
  const asked = [];
  page.on('dialog', (dialog) => {
    asked.push(dialog.message());
    return answer() ? dialog.accept() : dialog.dismiss();
  });
  return asked;
}

async function sans(page) {
  return (await listed(page)).map((name) => name.split(' ')[1]);
}

async function reload(page, waitFor) {
  await page.reload();
  await page.getByText(waitFor).first().waitFor({ timeout: 30000 });
}

test('a loaded game is kept with its players, date and result, survives a reload, opens again, is kept once however often loaded, and Delete removes it', async () => {
  const page = await session.open();
  let answer = true;
  const asked = answerQuestions(page, () => answer);
  await loadPgn(page, DATED);
  await page.getByText('White to move.').waitFor();
  const item = kept(page, 'Anna – Boris');
  await item.getByText('1-0 · 2024.01.20 · 4 moves · Club game · on the board').waitFor();
  await item.getByText('Not reviewed').waitFor();

  await reload(page, 'White to move.');
  await item.getByText('1-0 · 2024.01.20 · 4 moves · Club game · on the board').waitFor();
  await button(page, 'New game').click();
  await page.getByText(/^Your move/).waitFor();
  assert.deepEqual(await sans(page), []);
  await item.getByText('1-0 · 2024.01.20 · 4 moves · Club game').waitFor();
  await item.getByRole('button', { name: 'Open Anna – Boris, 2024.01.20' }).click();
  await page.getByText('White to move.').waitFor();
  assert.deepEqual(await sans(page), MOVES);
  // The list drawn anew keeps the keyboard's place.
  await item.getByText('1-0 · 2024.01.20 · 4 moves · Club game · on the board').waitFor();
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Open Anna – Boris, 2024.01.20');

  await loadPgn(page, DATED);
  await page.getByText('White to move.').waitFor();
  assert.equal(await item.count(), 1);

  // Delete asks; Cancel keeps the game, OK deletes it, for good.
  answer = false;
  await item.getByRole('button', { name: /^Delete/ }).click();
  assert.equal(await item.count(), 1);
  answer = true;
  await item.getByRole('button', { name: /^Delete/ }).click();
  await item.waitFor({ state: 'detached' });
  await reload(page, 'White to move.');
  assert.equal(await item.count(), 0);
  await page.getByText('The games you load or play are kept here, in this browser.').waitFor();
  // The questions were the two about deleting: New game and Load asked nothing.
  assert.deepEqual(asked.map((text) => text.split(' ')[0]), ['Delete', 'Delete']);
});

test('a game against the engine is kept as it goes: New game asks nothing, and the game opens again where it was, the engine answering', async () => {
  const page = await session.open();
  const asked = answerQuestions(page, () => true);
  await enterMove(page, 'e4');
  await page.getByText('Your move (White).').waitFor();
  const [, reply] = await sans(page);
  await button(page, 'New game').click();
  await page.getByText(/^Your move/).waitFor();
  const item = kept(page, 'Player – ');
  await item.getByText(/^\* · \d{4}\.\d\d\.\d\d · 1 move · Casual game$/).waitFor();

  await item.getByRole('button', { name: /^Open/ }).click();
  await button(page, `1... ${reply}`).waitFor();
  await page.getByText('Your move (White).').waitFor();
  assert.deepEqual(await sans(page), ['e4', reply]);
  await enterMove(page, 'd4');
  await page.getByText('Your move (White).').waitFor();
  assert.equal((await sans(page)).length, 4);
  await item.getByText(/ · 2 moves · Casual game · on the board$/).waitFor();
  assert.equal(await page.getByRole('list', { name: 'My games' }).getByRole('listitem').count(), 1);
  assert.deepEqual(asked, []);
});

test('the game a page before My games kept on the board goes into My games at the first start, once', async () => {
  // What such a page left in the browser's storage: a game against the engine, White's turn.
  const old = { pgn: '[White "Player"]\n[Black "Orvex"]\n[Date "2025.03.01"]\n\n1. e4 e5 *\n', path: [0, 0], mode: 'play', human: 'w' };
  const page = await session.open({
    prepare: (page) => page.addInitScript((kept) => {
      if (!sessionStorage.getItem('visited')) localStorage.setItem('orvex-game', kept);
      sessionStorage.setItem('visited', 'yes');
    }, JSON.stringify(old)),
  });
  const item = kept(page, 'Player – Orvex');
  await item.getByText('* · 2025.03.01 · 1 move · on the board').waitFor();
  assert.deepEqual(await sans(page), ['e4', 'e5']);
  await reload(page, /^Your move/);
  await item.getByText('* · 2025.03.01 · 1 move · on the board').waitFor();
  assert.equal(await page.getByRole('list', { name: 'My games' }).getByRole('listitem').count(), 1);
});

test('a reviewed game opens again with its marks and accuracy, without a new search, even once the review\'s own store has let its results go', async () => {
  const page = await session.open();
  await loadPgn(page, DATED);
  await reviewGame(page, '8');
  const accuracy = await page.locator('#summary tr[data-side="w"] td[data-name="accuracy"]').textContent();
  const item = kept(page, 'Anna – Boris');
  await item.getByText(new RegExp(`^Accuracy: White ${accuracy.replace('.', '\\.')}, Black \\d+\\.\\d \\(depth 8\\)$`)).waitFor();

  await button(page, 'New game').click();
  await page.getByText(/^Your move/).waitFor();
  // A game that shares its first positions with the reviewed one is not reviewed for that.
  await enterMove(page, 'e4');
  await page.getByText('Your move (White).').waitFor();
  await kept(page, 'Player – ').getByText('Not reviewed').waitFor();
  // The review's store keeps the latest results of all games only: here it has lost them all.
  await page.evaluate(() => localStorage.removeItem('orvex-review-results-4'));
  await reload(page, /^Your move/);
  await item.getByRole('button', { name: /^Open/ }).click();
  await page.getByText('White to move.').waitFor();
  assert.ok((await listed(page)).includes('3... Nf6??'));
  assert.equal(await page.locator('#summary tr[data-side="w"] td[data-name="accuracy"]').textContent(), accuracy);
  assert.deepEqual((await logLines(page)).filter((line) => line.includes('go depth')), []);

  // Results kept by a page whose searches had another form (keys without it) are not read back:
  // the review searches again.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('orvex-library');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const transaction = opening.result.transaction('games', 'readwrite');
      const games = transaction.objectStore('games');
      const all = games.getAll();
      all.onsuccess = () => {
        for (const kept of all.result) games.put({ ...kept, results: kept.results.map(([key, result]) => [key.slice(key.indexOf('|') + 1), result]) });
      };
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
    };
  }));
  await page.evaluate(() => localStorage.removeItem('orvex-review-results-4'));
  await reload(page, /to move/);
  await reviewGame(page, '8');
  assert.ok((await logLines(page)).some((line) => line.includes('go depth 8')));
});

test('where the browser refuses to keep games, New game and Load ask before the game on the board goes, and Cancel keeps it', async () => {
  const page = await session.open({
    prepare: (page) => page.addInitScript(() => Object.defineProperty(window, 'indexedDB', { get: () => undefined })),
  });
  let answer = false;
  const asked = answerQuestions(page, () => answer);
  await page.getByText('This browser refused to keep games: the list holds this visit\'s only.').waitFor();
  // Nothing to lose yet: no question.
  await button(page, 'New game').click();
  assert.equal(asked.length, 0);

  await enterMove(page, 'e4');
  await page.getByText('Your move (White).').waitFor();
  const played = await sans(page);
  await button(page, 'New game').click();
  await loadPgn(page, MINIATURE);
  assert.equal(asked.length, 2);
  assert.match(asked[0], /would be lost/);
  assert.deepEqual(await sans(page), played);

  answer = true;
  await loadPgn(page, MINIATURE);
  await page.getByText('White to move.').waitFor();
  assert.deepEqual(await sans(page), MOVES);
  assert.equal(asked.length, 3);
});

test('Share copies a short link that loads the same game in another browser, which keeps it in its own My games; a link cut short says so', async () => {
  const page = await session.open();
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  // 80 moves each side: Kasparov – Topalov's 40, then 40 more of legal moves picked in turn.
  const chess = new Chess();
  chess.loadPgn(KASPAROV_TOPALOV);
  while (chess.history().length < 160) {
    const legal = chess.moves();
    chess.move(legal[(chess.history().length * 7) % legal.length]);
  }
  assert.ok(!chess.isGameOver());
  chess.setHeader('White', 'Garry Kasparov');
  chess.setHeader('Black', 'Veselin Topalov');
  await loadPgn(page, chess.pgn());
  await page.getByText(/to move\.$/).waitFor();
  const moves = await sans(page);
  assert.equal(moves.length, chess.history().length);

  await button(page, 'Share').click();
  await page.getByText('Link copied. It carries the game itself: nothing is sent anywhere.').waitFor();
  const link = await page.getByLabel('Link to this game').inputValue();
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
  assert.ok(link.startsWith(`${session.url}#pgn=`) && link.length < 2000, `${link.length} characters`);

  // The link pasted into the address bar of a page already open, after a New game.
  await button(page, 'New game').click();
  await page.getByText(/^Your move/).waitFor();
  await page.goto(link);
  await button(page, '1. e4').waitFor();
  assert.deepEqual(await sans(page), moves);

  // Another browser, whose first visit is the link.
  const context = await session.browser.newContext();
  const other = await context.newPage();
  const problems = [];
  other.on('pageerror', (error) => problems.push(error.message));
  try {
    await sharedLinkOpened(other, link, chess, moves);
  } finally {
    await context.close();
  }
  assert.deepEqual(problems, []);
});

async function sharedLinkOpened(other, link, chess, moves) {
  await other.goto(link);
  await other.getByText(/to move\.$/).waitFor({ timeout: 30000 });
  assert.deepEqual(await sans(other), moves);
  await kept(other, 'Garry Kasparov – Veselin Topalov').waitFor();
  // The address drops the game: a reload shows the game as it is now, not the link's again.
  assert.equal(other.url(), session.url);
  await button(other, 'Last move').click();
  await enterMove(other, chess.moves()[0]);
  await reload(other, /to move\.$/);
  assert.equal((await sans(other)).length, moves.length + 1);

  // A link pasted into the address bar of the page already open, but cut short: the game stays.
  await other.goto(link.slice(0, -12));
  await other.getByText('The link’s game could not be read: it may have been cut short when it was copied.').waitFor();
  assert.equal((await sans(other)).length, moves.length + 1);
}
