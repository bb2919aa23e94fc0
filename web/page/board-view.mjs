// SPDX-License-Identifier: GPL-3.0-or-later
// The board on the page (cm-chessboard): shows a position with its last move and a king in
// check marked, takes a person's moves by drag, by two clicks or from the keyboard (the board
// takes the focus; the arrow keys walk the squares, Enter or Space picks one), asks for the
// promotion piece, and turns to the side the person plays. It knows no rules: the page
// answers which squares may start a move and whether a move is legal.
import { Chessboard, COLOR, INPUT_EVENT_TYPE, BORDER_TYPE } from 'cm-chessboard/Chessboard.js';
import { Markers, MARKER_TYPE } from 'cm-chessboard/extensions/markers/Markers.js';
import { PromotionDialog, PROMOTION_DIALOG_RESULT_TYPE } from 'cm-chessboard/extensions/promotion-dialog/PromotionDialog.js';
import { Arrows, ARROW_TYPE } from 'cm-chessboard/extensions/arrows/Arrows.js';
import { Accessibility } from 'cm-chessboard/extensions/accessibility/Accessibility.js';

const LAST_MOVE = { class: 'marker-last-move', slice: 'markerSquare' };
const CHECK = { class: 'marker-check', slice: 'markerCircleFilled' };

// The library draws its promotion dialog from the centre of the promotion square, half a
// square aside and below, so that a tap on the square itself can pick nothing or the wrong
// piece. Here the dialog covers the square and the three next to it towards the middle of
// the board, the queen on the promotion square, as the big sites draw it. It also closes,
// as called off, when the page is clicked outside it.
class PromotionOnSquare extends PromotionDialog {
  redrawDialog() {
    super.redrawDialog();
    const queen = this.promotionDialogGroup.querySelector('.promotion-dialog-button');
    if (!queen) return;
    const square = this.chessboard.view.squareToPoint(this.state.dialogParams.square);
    const dx = square.x - Number(queen.getAttribute('x'));
    const dy = square.y - Number(queen.getAttribute('y'));
    this.promotionDialogGroup.setAttribute('transform', `translate(${dx} ${dy})`);
  }

  cancel() {
    if (this.state.displayState !== 'shown') return;
    this.setDisplayState('hidden');
    this.state.callback?.({ type: PROMOTION_DIALOG_RESULT_TYPE.canceled });
  }
}

export class BoardView {
  // rules: {movesFrom(square) -> [{to, promotion}], play(from, to, promotion) -> bool,
  //         redraw() (a promotion was called off: show the position again)}
  constructor(element, rules) {
    this.rules = rules;
    this.mover = null;
    this.board = new Chessboard(element, {
      assetsUrl: new URL('../lib/cm-chessboard/assets/', import.meta.url).href,
      responsive: true,
      style: {
        cssClass: 'default',
        borderType: BORDER_TYPE.frame,
        pieces: { file: 'pieces/standard.svg' },
        animationDuration: 150,
      },
      extensions: [
        { class: Markers, props: { autoMarkers: MARKER_TYPE.frame } },
        { class: PromotionOnSquare, props: { language: 'en' } },
        { class: Arrows },
        // Only the keyboard's move input: the page has its own Move box and position texts.
        {
          class: Accessibility,
          props: { language: 'en', keyboardMoveInput: true, movePieceForm: false, boardAsTable: false, piecesAsList: false, brailleNotationInAlt: false },
        },
      ],
    });
    this.svg = this.board.view.svg;
    this.svg.setAttribute('aria-label', 'Board: arrow keys to a square, Enter to pick it');
    const dialog = this.board.getExtension(PromotionOnSquare);
    document.addEventListener('pointerdown', (event) => {
      if (!this.svg.contains(event.target)) dialog.cancel();
    }, true);
  }

  focus() {
    this.svg.focus();
  }

  // Shows a position: {fen, lastMove: {from, to} | null, check: square | null,
  // arrow: {from, to} | null (the engine's choice), better: {from, to} | null (the move the
  // review found better than the one played), mover: the colour the person may move, 'w',
  // 'b' or null}.
  // Called while the board completes a person's move, it waits for that move's own drawing.
  // threat: {from, to} | null (what the other side would play if it were its move).
  show({ fen, lastMove = null, check = null, arrow = null, better = null, threat = null, mover = null }, animated = true) {
    queueMicrotask(() => {
      this.allow(mover);
      const board = this.board;
      board.setPosition(fen, animated);
      board.removeMarkers(LAST_MOVE);
      board.removeMarkers(CHECK);
      if (lastMove) {
        board.addMarker(LAST_MOVE, lastMove.from);
        board.addMarker(LAST_MOVE, lastMove.to);
      }
      if (check) board.addMarker(CHECK, check);
      board.removeArrows();
      if (arrow) board.addArrow(ARROW_TYPE.info, arrow.from, arrow.to);
      if (better) board.addArrow(ARROW_TYPE.success, better.from, better.to);
      if (threat) board.addArrow(ARROW_TYPE.danger, threat.from, threat.to);
    });
  }

  // The side at the bottom: 'w' or 'b'.
  turn(colour) {
    const wanted = colour === 'w' ? COLOR.white : COLOR.black;
    if (this.board.getOrientation() !== wanted) this.board.setOrientation(wanted);
  }

  get bottom() {
    return this.board.getOrientation() === COLOR.white ? 'w' : 'b';
  }

  // Lets the person move the pieces of `colour` ('w' or 'b'), or none with null.
  allow(colour) {
    if (colour === this.mover) return;
    this.mover = colour;
    this.board.disableMoveInput();
    if (colour) this.board.enableMoveInput((event) => this.input(event), colour === 'w' ? COLOR.white : COLOR.black);
  }

  input(event) {
    const board = this.board;
    switch (event.type) {
      case INPUT_EVENT_TYPE.moveInputStarted: {
        const moves = this.rules.movesFrom(event.squareFrom);
        board.removeLegalMovesMarkers();
        board.addLegalMovesMarkers(moves);
        return moves.length > 0;
      }
      case INPUT_EVENT_TYPE.validateMoveInput: {
        board.removeLegalMovesMarkers();
        const { squareFrom: from, squareTo: to } = event;
        const promotion = this.rules.movesFrom(from).some((move) => move.to === to && move.promotion);
        if (!promotion) return this.rules.play(from, to);
        const colour = board.getPiece(from)[0] === 'w' ? COLOR.white : COLOR.black;
        board.showPromotionDialog(to, colour, (result) => {
          if (result.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
            if (this.rules.play(from, to, result.piece[1])) return;
          }
          this.rules.redraw();
        });
        return true;
      }
      case INPUT_EVENT_TYPE.moveInputCanceled:
        board.removeLegalMovesMarkers();
        return undefined;
      default:
        return undefined;
    }
  }
}
