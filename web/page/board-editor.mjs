// SPDX-License-Identifier: GPL-3.0-or-later
// Set up a position by hand: a board of its own where pieces are dragged, placed from a
// palette with a click, or taken off; the side to move and the castling rights beside it. The
// position is checked as the FEN box checks it (game.mjs's checkFen) before it takes the
// page's board, so that the engine never sees a position it cannot play.
import { Chessboard, BORDER_TYPE, INPUT_EVENT_TYPE, COLOR } from 'cm-chessboard/Chessboard.js';
import { checkFen } from './game.mjs';

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR';
const EMPTY = '8/8/8/8/8/8/8/8';
const NAMES = { k: 'king', q: 'queen', r: 'rook', b: 'bishop', n: 'knight', p: 'pawn' };
const FIGURINES = { wk: '♔', wq: '♕', wr: '♖', wb: '♗', wn: '♘', wp: '♙', bk: '♚', bq: '♛', br: '♜', bb: '♝', bn: '♞', bp: '♟' };

// The placement, side and castling fields as a FEN (no en passant square: a set-up position
// has no last move).
export function editedFen(placement, side, castling) {
  return `${placement} ${side} ${castling || '-'} - 0 1`;
}

export class BoardEditor {
  // fields: {box, board, palette, side, castling (the four checkboxes by letter K, Q, k, q),
  // message, use, close, empty, start}; onUse(fen, notes): a position that passed the check.
  constructor(fields, onUse) {
    this.fields = fields;
    this.onUse = onUse;
    this.board = null;
    this.tool = 'move';   // 'move', 'remove' or a piece such as 'wq'
    this.palette();
    fields.use.addEventListener('click', () => this.use());
    fields.close.addEventListener('click', () => this.close());
    fields.empty.addEventListener('click', () => this.place(EMPTY));
    fields.start.addEventListener('click', () => this.place(START, 'w', 'KQkq'));
  }

  // The tools as toggle buttons: Move (drag), each piece (a click places it), Remove.
  palette() {
    const tools = [['move', 'Move'], ...Object.keys(FIGURINES).map((piece) => [piece, FIGURINES[piece]]), ['remove', 'Remove']];
    this.buttons = tools.map(([tool, text]) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'quiet editor-tool';
      button.textContent = text;
      if (FIGURINES[tool]) button.setAttribute('aria-label', `${tool[0] === 'w' ? 'White' : 'Black'} ${NAMES[tool[1]]}`);
      button.dataset.tool = tool;
      button.addEventListener('click', () => this.choose(tool));
      return button;
    });
    this.fields.palette.replaceChildren(...this.buttons);
    this.choose('move');
  }

  choose(tool) {
    this.tool = tool;
    for (const button of this.buttons) button.setAttribute('aria-pressed', String(button.dataset.tool === tool));
  }

  open(fen, orientation = 'w') {
    const [placement, side, castling] = fen.split(' ');
    this.fields.box.hidden = false;
    this.fields.message.textContent = '';
    if (!this.board) this.build();
    this.board.setOrientation(orientation === 'w' ? COLOR.white : COLOR.black);
    this.place(placement, side, castling);
    this.fields.box.scrollIntoView({ block: 'nearest' });
  }

  close() {
    this.fields.box.hidden = true;
  }

  place(placement, side = null, castling = null) {
    this.board.setPosition(placement);
    if (side) this.fields.side.value = side;
    if (castling !== null) for (const [letter, box] of Object.entries(this.fields.castling)) box.checked = castling.includes(letter);
  }

  build() {
    this.board = new Chessboard(this.fields.board, {
      assetsUrl: new URL('../lib/cm-chessboard/assets/', import.meta.url).href,
      responsive: true,
      style: { cssClass: 'default', borderType: BORDER_TYPE.frame, pieces: { file: 'pieces/standard.svg' }, animationDuration: 0 },
    });
    // With Move, pieces are dragged anywhere (a piece dropped on another takes its place).
    this.board.enableMoveInput((event) => {
      if (event.type === INPUT_EVENT_TYPE.moveInputStarted) return this.tool === 'move';
      return event.type === INPUT_EVENT_TYPE.validateMoveInput;
    });
    // With a piece or Remove, a click on a square places or takes off; a click with a piece on
    // the same piece takes it off, so that a slip needs no other tool.
    this.board.enableSquareSelect('pointerdown', ({ square }) => {
      if (!square || this.tool === 'move') return;
      const here = this.board.getPiece(square);
      this.board.setPiece(square, this.tool === 'remove' || here === this.tool ? null : this.tool);
    });
  }

  fen() {
    const castling = Object.entries(this.fields.castling).filter(([, box]) => box.checked).map(([letter]) => letter).join('');
    return editedFen(this.board.getPosition(), this.fields.side.value, castling);
  }

  use() {
    const verdict = checkFen(this.fen());
    if (verdict.error) {
      this.fields.message.textContent = `Not a position to play: ${verdict.error}.`;
      return;
    }
    this.close();
    this.onUse(verdict.fen, verdict.notes);
  }
}
