// SPDX-License-Identifier: GPL-3.0-or-later
// A button that is disabled while it has the focus would drop it to the page's body: it goes
// to the button that takes over (Stop to Analyse, Cancel to Review game), else to the board.
const FOCUS_HEIRS = { stop: 'analyse', analyse: 'stop', cancel: 'review', review: 'cancel', 'take-back': 'new-game' };

// board: the BoardView, the focus's last place.
export function keepFocus(board) {
  const focused = document.activeElement;
  if (!(focused instanceof HTMLButtonElement) || !focused.disabled) return;
  const heir = document.getElementById(FOCUS_HEIRS[focused.id] ?? '');
  if (heir && !heir.disabled) heir.focus();
  else board.focus();
}
