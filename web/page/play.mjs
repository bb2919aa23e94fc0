// SPDX-License-Identifier: GPL-3.0-or-later
// The game against the engine: the person moves their own side and the engine answers with
// "go movetime" (or "go depth" at a Level). It owns the side the person plays and the number
// of the search that is the engine's own move; the rest of the page asks it whose turn it is.
// Levels 1 to 3 vary the engine's choice among nearly equal moves (variety.mjs).
import { Chess } from 'chess.js';
import { variedMove } from './variety.mjs';

const COLOUR_NAME = { w: 'White', b: 'Black' };

export class Play {
  // session: {game, mode, search, bestArrow, engineName} shared with the page; engine: the
  // page's Engine; panel: the AnalysisPanel; fields: {movetime, level, side, notice};
  // host: {turnBoard(colour), show(), afterMove(fresh), noteLine(fen, line), analysing(),
  //        stopAnalysis() (its score forgotten), restart() (a fresh engine, the game saved)}.
  constructor(session, engine, panel, fields, host) {
    Object.assign(this, { session, engine, panel, fields, host });
    this.human = 'w';   // the side the person plays against the engine
    this.replying = 0;  // the number of the search that is the engine's own move, or 0
  }

  // The engine's own move is being searched now.
  get thinking() {
    return this.replying === this.session.search;
  }

  // In a game against the engine, the engine is to move at the end of the line.
  get engineTurn() {
    const { game, mode } = this.session;
    return mode === 'play' && game.turn !== this.human && game.current.children.length === 0;
  }

  // The side the person plays against the engine; "Play as" shows it, the board turns to it.
  takeSide(colour) {
    this.human = colour;
    this.fields.side.value = colour;
    this.host.turnBoard(colour);
  }

  // The PGN's White and Black.
  namePlayers() {
    const { game, mode, engineName } = this.session;
    if (mode === 'play') game.setPlayers(this.human === 'w' ? 'Player' : engineName, this.human === 'w' ? engineName : 'Player');
  }

  // The status line in a game against the engine.
  status() {
    const { game } = this.session;
    if (this.thinking) return `${this.session.engineName} is thinking…`;
    if (game.turn === this.human) return `Your move (${COLOUR_NAME[this.human]}).`;
    return `${COLOUR_NAME[game.turn]} to move (you play ${COLOUR_NAME[this.human]}).`;
  }

  // The engine's limits for a move of its own: Level 1 to 5 search to a fixed depth (within
  // the time per move), Full only by the time.
  goCommand() {
    const movetime = Number(this.fields.movetime.value);
    const depth = this.fields.level.value;
    return depth ? `go depth ${depth} movetime ${movetime}` : `go movetime ${movetime}`;
  }

  async reply() {
    const session = this.session;
    const game = session.game;
    const number = ++session.search;
    const asked = game.current;
    this.replying = number;
    this.panel.begin('Engine thinking', game);
    let best;
    const fen = game.fen;
    const thinking = this.engine.think(game.positionCommand, this.goCommand(), (line) => {
      if (number !== session.search) return;
      this.panel.info(line);
      this.host.noteLine(fen, line);
    }, { limit: Number(this.fields.movetime.value) });
    this.host.show();
    try {
      best = await thinking;
      if (best && best !== '0000' && number === session.search) {
        best = await variedMove({
          chosen: best,
          moves: new Chess(fen).moves({ verbose: true }),
          depth: Number(this.fields.level.value),
          search: (after, depth) => this.scoreOf(after, depth),
          wanted: () => number === session.search,
        });
      }
    } catch {
      return;  // the engine ended; a fresh one answers once it is ready
    } finally {
      if (this.replying === number) this.replying = 0;
    }
    if (number !== session.search || best === null) return;
    this.panel.best(best);
    session.bestArrow = null;
    // The reply belongs to the position it was asked for, wherever the person looked meanwhile.
    session.game.goTo(asked);
    this.playEngineMove(best);
  }

  // The engine's score for the side to move in `fen` at `depth`, or null.
  async scoreOf(fen, depth) {
    const { best, info } = await this.engine.searchDepth(fen, depth);
    return best === null ? null : info?.score ?? null;
  }

  // The engine's own move, once it has chosen: played, or, when it is not legal here (the
  // engine sees another position than the page), said, and the person's turn given back.
  playEngineMove(best) {
    if (this.session.game.play(best)) this.host.afterMove(false);
    else this.engineFailed(`${this.session.engineName} answered ${best}, which is not a legal move in this position.`);
  }

  // The engine failed the page (no legal move where one exists, no answer in time): a fresh
  // engine is started, and in a game against it the person gets the turn back, so that
  // nothing waits for the failed answer.
  engineFailed(text) {
    const session = this.session;
    const game = session.game;
    ++session.search;
    this.host.stopAnalysis();
    this.replying = 0;
    session.bestArrow = null;
    let taken = false;
    if (session.mode === 'play' && !game.outcome && game.current.children.length === 0) {
      while (game.turn !== this.human && game.current.parent) {
        game.undo();
        taken = true;
      }
      // A position where the engine was to move from the start: the person plays that side.
      if (game.turn !== this.human) this.takeSide(game.turn);
    }
    this.fields.notice.textContent = `${text} A fresh engine was started${taken ? ' and your move taken back' : ''}.`;
    this.host.restart();
  }

  takeBack() {
    const session = this.session;
    ++session.search;
    session.bestArrow = null;
    this.engine.cancel();
    if (!session.game.undo()) return;
    // In a game the person gets their own turn back: the engine's reply goes with their move.
    if (!this.host.analysing() && session.mode === 'play') {
      while (session.game.turn !== this.human && session.game.current.parent) session.game.undo();
    }
    this.host.afterMove(false);
  }
}
