// SPDX-License-Identifier: GPL-3.0-or-later
// The game as PGN text: in the PGN box as it stands, copied, or downloaded as a file named
// after its players and date.
import { writePgn } from './pgn-writer.mjs';

// The text exported: the game with the review's annotations, each side's accuracy, and the
// opening the main line reaches where the game names none. judged: the main line's judgement,
// or null; openingOf(node): the opening of the position after `node`, or null.
export function exportPgn(game, judged, openingOf) {
  const annotations = new Map((judged?.moves ?? []).map((entry) => [entry.node, entry]));
  const headers = {};
  for (const [side, name] of [['w', 'WhiteAccuracy'], ['b', 'BlackAccuracy']]) {
    const accuracy = judged?.summary[side].accuracy;
    if (accuracy != null) headers[name] = accuracy.toFixed(1);
  }
  const mainline = game.mainline;
  const opening = mainline.length && openingOf(mainline.at(-1));
  if (opening && !game.headers.ECO && !game.headers.Opening) Object.assign(headers, { ECO: opening.eco, Opening: opening.name });
  return writePgn(game, annotations, headers);
}

export function downloadName(game) {
  const words = [game.headers.White, game.headers.Black, game.headers.Date]
    .filter((word) => word && !/^\?/.test(word))
    .map((word) => word.replace(/[^\p{L}\p{N}.]+/gu, '-'));
  return `${words.join('_') || 'game'}.pgn`;
}

// The PGN box shows the game from its first header, wherever a paste left it scrolled.
export function showPgn(box, text) {
  if (box.value === text) return;
  box.value = text;
  if (document.activeElement !== box) box.scrollTop = 0;
}

// Copy and Download. fields: {copy, download, pgn}; text(): the PGN text; game(): the game.
export function wireExport(fields, text, game) {
  fields.copy.addEventListener('click', async () => {
    const pgn = text();
    try {
      await navigator.clipboard.writeText(pgn);
      fields.copy.textContent = 'Copied';
    } catch {
      fields.pgn.value = pgn;
      fields.pgn.select();
      fields.copy.textContent = 'Press Ctrl+C';
    }
    setTimeout(() => (fields.copy.textContent = 'Copy'), 1500);
  });
  fields.download.addEventListener('click', () => {
    const url = URL.createObjectURL(new Blob([text()], { type: 'application/x-chess-pgn' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = downloadName(game());
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  });
}
