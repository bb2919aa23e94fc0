// SPDX-License-Identifier: GPL-3.0-or-later
// Show threat, as a person uses it: what the other side would play if it were its move, as a
// red arrow and a line, following the position shown; nothing to show for a side in check.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserSession, button, enterFen } from './browser.mjs';

const session = browserSession();

test('Show threat names the mate the other side threatens, follows the position shown, and says when the side to move is in check', async () => {
  const page = await session.open();
  await page.getByText('Your move (White).').waitFor();
  // The scholar's mate prepared: with White to move again, Qxf7 mates.
  await enterFen(page, 'r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3');
  await page.getByText('Your move (Black).').waitFor();
  const threat = page.locator('#threat');
  await button(page, 'Show threat').click();
  assert.equal(await button(page, 'Show threat').getAttribute('aria-pressed'), 'true');
  await threat.filter({ hasText: "If it were White's move: 3. Qxf7# (#1 for White)." }).waitFor();
  await page.locator('#board .arrow-danger').waitFor();

  // Black defends with 3... g6 and the engine answers: the threat is the new position's.
  await page.getByLabel('Move', { exact: true }).fill('g6');
  await page.getByLabel('Move', { exact: true }).press('Enter');
  await threat.filter({ hasText: /^If it were White's move: 4\. \S+/ }).waitFor();
  // A side in check: the threat is already on the board.
  await enterFen(page, '4k3/8/8/8/8/8/4q3/4K3 w - - 0 1');
  await threat.filter({ hasText: 'In check: the threat is on the board.' }).waitFor();
  assert.equal(await page.locator('#board .arrow-danger').count(), 0);

  // Off again: no line, no arrow.
  await enterFen(page, 'r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3');
  await threat.filter({ hasText: /Qxf7#/ }).waitFor();
  await button(page, 'Show threat').click();
  await threat.filter({ hasText: /^$/ }).waitFor({ state: 'attached' });
  assert.equal(await page.locator('#board .arrow-danger').count(), 0);
});
