// SPDX-License-Identifier: GPL-3.0-or-later
// The raw protocol lines, as engine users like to see them: lines sent to the engine begin
// with "> ", the engine's own stand as they came (its blank lines left out). Only the last
// lines are kept, and they are drawn only while the log is open, once a frame at most.
const KEEP = 2000;

export class ProtocolLog {
  // details: the collapsible <details> element; text: the <pre> inside it.
  constructor(details, text) {
    this.details = details;
    this.text = text;
    this.lines = [];
    this.frame = 0;
    details.addEventListener('toggle', () => this.schedule());
  }

  // `source`: '' for the page's own engine, "[2] " for the review's second engine.
  add(line, direction, source = '') {
    if (direction === 'in' && line.trim() === '') return;
    this.lines.push(source + (direction === 'out' ? `> ${line}` : direction === 'error' ? `! ${line}` : line));
    if (this.lines.length > 2 * KEEP) this.lines = this.lines.slice(-KEEP);
    this.schedule();
  }

  schedule() {
    if (this.details.open && !this.frame) this.frame = requestAnimationFrame(() => this.draw());
  }

  draw() {
    this.frame = 0;
    const atBottom = this.text.scrollTop + this.text.clientHeight >= this.text.scrollHeight - 4;
    this.text.textContent = this.lines.slice(-KEEP).join('\n');
    if (atBottom) this.text.scrollTop = this.text.scrollHeight;
  }
}
