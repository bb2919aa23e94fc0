// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping through the game: the first, back, forward and last buttons, and the arrow keys
// with Home and End, unless a text box has the focus. Forward and End follow the first child:
// the main line, or the side line the person is in.

// The end of the line through `node`.
function lineEndNode(node) {
  while (node.children.length) node = node.children[0];
  return node;
}

// buttons: {first, back, forward, last}; game(): the game shown; goTo(node): shows it (none: no step).
export function stepThrough(buttons, game, goTo) {
  const steps = {
    Home: () => game().start,
    ArrowLeft: () => game().current.parent,
    ArrowRight: () => game().current.children[0],
    End: () => lineEndNode(game().current),
  };
  buttons.first.addEventListener('click', () => goTo(steps.Home()));
  buttons.back.addEventListener('click', () => goTo(steps.ArrowLeft()));
  buttons.forward.addEventListener('click', () => goTo(steps.ArrowRight()));
  buttons.last.addEventListener('click', () => goTo(steps.End()));
  document.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const target = event.target;
    if (target instanceof HTMLElement && (target.closest('input, textarea, select') || target.isContentEditable)) return;
    // The board walks its squares with the arrow keys.
    if (target instanceof Element && target.closest('#board')) return;
    if (!(event.key in steps)) return;
    event.preventDefault();
    goTo(steps[event.key]());
  });
}
