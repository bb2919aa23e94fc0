// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation bar beside the board: White's share of it is White's winning chance in the
// position shown (from the review, or from the analysis running on it), White's end toward
// White's side of the board; the score is written at the end of the side ahead.
export class EvalBar {
  constructor(element) {
    this.element = element;
    this.fill = element.querySelector('.eval-fill');
    this.label = element.querySelector('.eval-label');
    this.show(null);
  }

  // white: {percent, text} for the position shown, or null when nothing is known of it.
  // whiteAtBottom: the board's orientation.
  show(white, whiteAtBottom = true) {
    this.element.classList.toggle('flipped', !whiteAtBottom);
    this.element.classList.toggle('unknown', !white);
    const percent = white ? white.percent : 50;
    this.fill.style.height = `${percent}%`;
    this.label.textContent = white ? white.text : '';
    this.label.classList.toggle('black-ahead', !!white && percent < 50);
    this.element.setAttribute('aria-label', white ? `Evaluation ${white.text}` : 'Evaluation: not known yet');
  }
}
