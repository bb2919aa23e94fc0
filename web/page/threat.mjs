// SPDX-License-Identifier: GPL-3.0-or-later
// Show threat: what the other side would play if it were its move, found by the engine in the
// position with the turn passed (no en passant capture left, since the pawn that allowed it
// did not just move). A side in check has no such question: the threat is already on the board.
import { Chess } from 'chess.js';
import { sanLine } from './game.mjs';
import { formatScore } from './info-line.mjs';

const COLOUR_NAME = { w: 'White', b: 'Black' };

// The position with the other side to move, or null when the side to move is in check.
export function passedTurn(fen) {
  if (new Chess(fen).inCheck()) return null;
  const fields = fen.split(' ');
  fields[1] = fields[1] === 'w' ? 'b' : 'w';
  fields[3] = '-';
  return fields.join(' ');
}

export class ThreatFinder {
  // engine: the page's Engine; depth(): how deep to look; fields: {button, text}; onFound():
  // a threat was found for the position shown (draw the board again).
  constructor(engine, depth, fields, onFound) {
    Object.assign(this, { engine, depth, fields, onFound });
    this.on = false;
    this.found = null;  // {fen, arrow, text}
    this.asked = '';    // the FEN searched now
    fields.button.addEventListener('click', () => {
      this.on = !this.on;
      fields.button.setAttribute('aria-pressed', String(this.on));
      this.onFound();
    });
  }

  // The threat's arrow in the position `fen`, if it is shown and known.
  arrow(fen) {
    return this.on && this.found?.fen === fen ? this.found.arrow : null;
  }

  // The position shown is `game`'s; `free`: the engine may search for it now.
  update(game, { free }) {
    const fen = game.fen;
    this.fields.button.disabled = !free && !this.on;
    if (!this.on) {
      this.fields.text.textContent = '';
      return;
    }
    if (this.found?.fen === fen) {
      this.fields.text.textContent = this.found.text;
      return;
    }
    const passed = passedTurn(fen);
    if (!passed || game.outcome) {
      this.fields.text.textContent = passed ? '' : 'In check: the threat is on the board.';
      return;
    }
    this.fields.text.textContent = 'Looking for the threat…';
    if (free && this.asked !== fen) this.find(fen, passed);
  }

  async find(fen, passed) {
    this.asked = fen;
    let best = null;
    let last = null;
    try {
      ({ best, info: last } = await this.engine.searchDepth(passed, this.depth()));
    } catch {
      // The engine ended: asked again below, once a fresh one runs.
    } finally {
      if (this.asked === fen) this.asked = '';
    }
    const side = COLOUR_NAME[passed.split(' ')[1]];
    if (best === '0000') {
      this.found = { fen, arrow: null, text: `${side} would have no move.` };
      this.onFound();
      return;
    }
    // A search the page called off (a move, another search) is asked again for the position
    // then shown.
    if (!best || !last) {
      this.onFound();
      return;
    }
    const line = sanLine(passed, last.pv.length ? last.pv : [best]);
    this.found = {
      fen,
      arrow: { from: best.slice(0, 2), to: best.slice(2, 4) },
      text: `If it were ${side}'s move: ${line} (${formatScore(last.score)} for ${side}).`,
    };
    this.onFound();
  }
}
