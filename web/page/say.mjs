// SPDX-License-Identifier: GPL-3.0-or-later
// A line of text on the page: the status line, or a message under a box (a note, not an
// error, in the muted colour). Every part of the page speaks the same way.
export function say(text, element = document.getElementById('status'), note = false) {
  element.textContent = text;
  element.classList.toggle('note', note);
}
