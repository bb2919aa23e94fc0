// SPDX-License-Identifier: GPL-3.0-or-later
// Analyse: the engine searches the position shown with "go infinite" until Stop, and its
// score and line stay with that position (the bar and the Why card show them whenever the
// board shows it again). A game against the engine pauses meanwhile. Also the search of one
// position to a fixed depth that the lesson judges a try by.
import { parseInfo } from './info-line.mjs';
import { whiteView } from './judgement.mjs';

export class Analysis {
  // session: {game, mode, search, bestArrow, engineName}; engine: the page's Engine; panel:
  // the AnalysisPanel; host: {show(), showEvaluation(), showWhy(), afterMove(fresh),
  //   engineTurn() (the engine is to move in a game against it), playEngineMove(best),
  //   engineFailed(text)}.
  constructor(session, engine, panel, host) {
    Object.assign(this, { session, engine, panel, host });
    this.on = false;          // "Analyse" is on: the engine searches until "Stop"
    this.asked = false;       // the person asked for the engine's view of this game
    this.liveScore = null;    // {fen, white} of the last analysis
    this.liveLine = null;     // {fen, pv}: the engine's latest line, from the position it searches
  }

  // The analysis's score of the position `fen` from White's side, if it is the one analysed.
  scoreAt(fen) {
    return this.liveScore && this.liveScore.fen === fen ? this.liveScore.white : null;
  }

  // The engine's latest line from the position `fen`, if it searched there.
  lineAt(fen) {
    return this.liveLine?.fen === fen ? this.liveLine.pv : undefined;
  }

  // An engine's report on the position `fen`: its line, for the Why panel.
  noteLine(fen, line) {
    const info = parseInfo(line);
    if (!info?.pv.length) return;
    this.liveLine = { fen, pv: info.pv };
    if (fen === this.session.game.fen) this.host.showWhy();
  }

  // The analysis ends and its score is forgotten (a failed engine); `all`: its line too (another game).
  stop(all = false) {
    this.on = false;
    this.liveScore = null;
    if (all) this.liveLine = null;
  }

  // A fresh search of the position `fen` to `depth`: its last result ({score, pv}), or null.
  async evaluate(fen, depth) {
    try {
      await this.engine.command('ucinewgame');
      const { info } = await this.engine.searchDepth(fen, depth);
      return info && { score: info.score, pv: info.pv };
    } catch {
      return null;
    }
  }

  async analyse() {
    const session = this.session;
    const game = session.game;
    const number = ++session.search;
    this.on = true;
    this.asked = true;
    session.bestArrow = null;
    this.panel.begin('Analysis', game);
    const fen = game.fen;
    const turn = game.turn;
    this.host.show();
    let best;
    try {
      best = await this.engine.think(game.verdictCommandFor(game.current), 'go infinite', (line) => {
        if (number !== session.search) return;
        this.panel.info(line);
        this.noteLine(fen, line);
        const info = parseInfo(line);
        if (info) {
          this.liveScore = { fen, white: whiteView(info, turn) };
          this.host.showEvaluation();
        }
      });
    } catch {
      return;
    }
    if (number !== session.search || best === null) return;
    this.panel.best(best);
    this.on = false;
    const now = session.game;
    if (now.fen !== fen) {
      this.host.afterMove(false);
    } else if (best === '0000' ? !now.outcome : !now.legalMoves().some((move) => move.lan === best)) {
      this.host.engineFailed(`${session.engineName}'s best move, ${best}, is not a legal move in this position.`);
    } else if (this.host.engineTurn()) {
      // Analysed on the engine's own turn: its choice is its move, played at once.
      this.host.playEngineMove(best);
    } else {
      if (best !== '0000') session.bestArrow = { from: best.slice(0, 2), to: best.slice(2, 4) };
      this.host.afterMove(false);
    }
  }
}
