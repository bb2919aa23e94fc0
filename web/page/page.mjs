// SPDX-License-Identifier: GPL-3.0-or-later
// The page: a game against the engine, a game loaded to study and review, and analysis of
// the position shown. It ties the board, the game, the engines and the panels together and
// owns the one question they share: who moves now. In a game against the engine the person
// moves their own side and the engine answers with "go movetime" (or "go depth" at a Level);
// a loaded game is studied: either side may move, and a move at an earlier position starts a
// side line. "Analyse" pauses for "go infinite" on the position shown, until "Stop".
// "Review game" searches every position of the main line in a pool of engines of its own.
import { Engine } from './engine.mjs';
import { Game, checkFen, lineEnd, sanLine } from './game.mjs';
import { readMove } from './move-text.mjs';
import { BoardView } from './board-view.mjs';
import { AnalysisPanel } from './analysis-panel.mjs';
import { ProtocolLog } from './protocol-log.mjs';
import { MoveList } from './move-list.mjs';
import { EvalGraph } from './eval-graph.mjs';
import { EvalBar } from './eval-bar.mjs';
import { ReviewPanel } from './review-panel.mjs';
import { DEPTHS, ReviewStore, Reviewer, poolSize } from './review.mjs';
import { judge, whiteView, winPercent, scoreText } from './judgement.mjs';
import { parseInfo } from './info-line.mjs';
import { writePgn } from './pgn-writer.mjs';
import { saveGame, loadGame, readGame } from './saved-game.mjs';
import { WhyPanel } from './why-panel.mjs';
import { bookMoves, loadOpenings, openingAt } from './openings.mjs';
import { keyMoments, nextMoment } from './key-moments.mjs';
import { Lesson } from './lesson.mjs';
import { costText } from './cost.mjs';
import { ThreatFinder } from './threat.mjs';
import { Library } from './library.mjs';
import { LibraryPanel } from './library-panel.mjs';
import { forgetLink, offerLink, readLink, shareLink } from './share.mjs';

const $ = (id) => document.getElementById(id);
const COLOUR_NAME = { w: 'White', b: 'Black' };

let game = new Game();
let mode = 'play';         // 'play': against the engine; 'study': a loaded game, either side moves
let human = 'w';           // the side the person plays against the engine
let analysing = false;     // "Analyse" is on: the engine searches until "Stop"
let search = 0;            // the number of the search whose reports are shown; older ones are ignored
let engineName = 'the engine';
let engineReady = false;
let bestArrow = null;      // the engine's last choice, drawn as an arrow until the next move
let engineProblem = null;  // why no engine can run here
let liveScore = null;      // {fen, white} of the last analysis, shown whenever the board shows its position
let judged = null;         // the main line's judgement (judgement.mjs), from the results known
let pgnEdited = false;     // the PGN box holds text typed or pasted and not loaded yet
let chosenGames = [];      // the games of a file of many, while the person chooses
let replying = 0;          // the number of the search that is the engine's own move, or 0
let reviewFrame = 0;       // a drawing of the review's progress is due at the next frame
let liveLine = null;       // {fen, pv}: the engine's latest line, from the position it searches
let whyFrame = 0;          // the Why panel is due at the next frame
let openings = null;       // the openings table, once fetched
let engineAsked = false;   // the person asked for the engine's view of this game (Analyse)

const log = new ProtocolLog($('log'), $('log-text'));
const panel = new AnalysisPanel({
  title: $('engine-title'),
  depth: $('depth'),
  score: $('score'),
  nodes: $('nodes'),
  speed: $('speed'),
  line: $('line'),
  best: $('best'),
}, $('live-line'));
const board = new BoardView($('board'), {
  movesFrom: (square) => (whoMoves() === game.turn ? game.legalMoves(square) : []),
  play: (from, to, promotion) => (lesson.active ? lesson.attempt({ from, to, promotion }) && true : playMove({ from, to, promotion })),
  redraw: () => show(),
});
const engine = new Engine({
  onLine: (line, direction) => log.add(line, direction),
  onExit: (status, lastLine) => {
    engineReady = false;
    $('notice').textContent = `The engine ended (exit status ${status}${lastLine ? `: ${lastLine.trim()}` : ''}). ` +
      'A fresh one was started.';
    startEngine();
  },
  onStuck: () => engineFailed(`${engineName} gave no answer in time.`),
});
const store = new ReviewStore();
const reviewer = new Reviewer({
  size: poolSize(),
  store,
  // The review's engines write far more than the log keeps: their commands, answers and
  // iteration lines are shown, not the lines after each root move.
  onLine: (number, line, direction) => {
    if (direction === 'in' && line.startsWith('info') && !line.startsWith('info  nps')) return;
    log.add(line, direction, `[${number}] `);
  },
  onProgress: (progress) => {
    reviewPanel.progress(progress);
    // Results can come faster than frames: the list and the graph are drawn once a frame.
    if (!reviewFrame) {
      reviewFrame = requestAnimationFrame(() => {
        reviewFrame = 0;
        showReview();
      });
    }
  },
});
const moveList = new MoveList($('move-list'), (node) => goTo(node));
const graph = new EvalGraph($('graph'), $('graph-caption'), (ply) => goTo(ply === 0 ? game.start : game.mainline[ply - 1]));
const evalBar = new EvalBar($('eval-bar'));
const why = new WhyPanel({ table: $('why-table'), note: $('why-note'), more: $('why-more'), summary: $('why-summary') });
const reviewPanel = new ReviewPanel({
  progress: $('review-progress'),
  status: $('review-status'),
  summary: $('summary'),
  judgement: $('judgement'),
});
const lesson = new Lesson({
  box: $('lesson'),
  count: $('lesson-count'),
  task: $('lesson-task'),
  verdict: $('lesson-verdict'),
  hint: $('lesson-hint'),
  solution: $('lesson-solution'),
  skip: $('lesson-skip'),
  next: $('lesson-next'),
  end: $('lesson-end'),
}, {
  goTo: (node) => {
    goTo(node, true);
    show();
  },
  resultOf: (node) => resultOf(node),
  // A try is judged as the review judges: a fresh search of the position after it, to the review's depth.
  evaluate: async (fen) => {
    let last = null;
    try {
      await engine.command('ucinewgame');
      await engine.think(`position fen ${fen}`, `go depth ${reviewDepth()}`, (line) => {
        last = parseInfo(line) ?? last;
      });
    } catch {
      return null;
    }
    return last && { score: last.score, pv: last.pv };
  },
  show: () => show(),
  explain: () => showWhy(),
  finished: (summary) => {
    say(summary, $('review-status'), true);
    show();
  },
});
const threat = new ThreatFinder(engine, () => Math.min(reviewDepth(), 10), { button: $('show-threat'), text: $('threat') }, () => show());

// The key moments of the reviewed main line, for the side chosen under the board.
function moments() {
  return keyMoments(judged, $('mistakes-of').value, resultOf);
}

function mainlinePly() {
  let node = game.current;
  while (!node.isMainline) node = node.parent;
  return node.ply;
}

function showKeyMoments() {
  const all = moments();
  const ply = mainlinePly();
  $('previous-mistake').disabled = lesson.active || !nextMoment(all, ply, -1);
  $('next-mistake').disabled = lesson.active || !nextMoment(all, ply, 1);
  $('learn').disabled = lesson.active || reviewer.running || all.length === 0;
}

function goToMoment(direction) {
  const moment = nextMoment(moments(), mainlinePly(), direction);
  if (moment) goTo(moment.entry.node);
}

// On a phone the board is a screen above the buttons that lead to it.
function boardInView() {
  const top = document.querySelector('.board-column').getBoundingClientRect().top;
  if (top < 0 || top > window.innerHeight / 2) window.scrollBy({ top: top - 8 });
}

// The side whose pieces the person may move now, or null.
function whoMoves() {
  if (lesson.active) return lesson.mover;
  if (game.outcome) return null;
  if (analysing || mode === 'study') return game.turn;
  // Against the engine: the person's own turn, at the end of a line (not while it thinks).
  return game.turn === human ? human : null;
}

// A line of text on the page: the status line, or a message under a box (a note, not an
// error, in the muted colour).
function say(text, element = $('status'), note = false) {
  element.textContent = text;
  element.classList.toggle('note', note);
}

// The result known for the position after `node` at the review's depth, or null.
function resultOf(node) {
  return store.get(ReviewStore.key(game, node, reviewDepth()));
}

function reviewDepth() {
  return Number($('review-depth').value);
}

function show() {
  const entry = judged?.moves.find((move) => move.node === game.current) ?? null;
  const better = entry?.better ? { from: entry.better.uci.slice(0, 2), to: entry.better.uci.slice(2, 4) } : null;
  if (lesson.board) board.show({ ...lesson.board, mover: null });
  else board.show({ fen: game.fen, lastMove: game.lastMove, check: game.checkSquare, arrow: bestArrow, better, threat: threat.arrow(game.fen), mover: whoMoves() });
  // What the engine thinks is hidden while the person plays it, until they ask (Analyse, Show engine).
  document.body.classList.toggle('engine-hidden', mode === 'play' && !engineAsked && !$('show-engine').checked && !game.outcome && !lesson.active);
  const fenBox = $('fen');
  if (document.activeElement !== fenBox) fenBox.value = game.fen;
  if (!pgnEdited) showPgn(exportPgn());
  moveList.highlight(game.current);
  reviewPanel.judgement(entry);
  showOpening(entry);
  // The breakdown's worker (a second engine module) starts once the engine rests or analyses,
  // so that it never competes with the engine's own move for the processor.
  if (engineReady && (replying !== search || analysing)) why.enable();
  showWhy();
  showEvaluation();
  showGraphPoint();
  $('back').disabled = $('first').disabled = !game.current.parent;
  $('forward').disabled = $('last').disabled = game.current.children.length === 0;
  $('take-back').disabled = !game.current.parent;
  const outcome = game.outcome;
  // Stop ends an analysis, or makes the engine play its move now.
  $('stop').disabled = !engineReady || !!outcome || (!analysing && replying !== search);
  $('analyse').disabled = !engineReady || !!outcome;
  $('review').disabled = !!engineProblem || reviewer.running || game.mainline.length === 0;
  $('cancel').disabled = !reviewer.running;
  $('review-depth').disabled = reviewer.running;
  showKeyMoments();
  threat.update(game, { free: engineReady && !analysing && replying !== search && !lesson.active });
  keepFocus();
  if (engineProblem) say(engineProblem);
  else if (outcome) say(outcome.text);
  else if (!engineReady) say(`Starting ${engineName}…`);
  else if (lesson.active) say(`Lesson: ${COLOUR_NAME[game.turn]} to move.`);
  else if (analysing) say(`Analysing: ${COLOUR_NAME[game.turn]} to move.`);
  else if (mode === 'study') say(`${COLOUR_NAME[game.turn]} to move.`);
  else if (replying === search) say(`${engineName} is thinking…`);
  else if (game.turn === human) say(`Your move (${COLOUR_NAME[human]}).`);
  else say(`${COLOUR_NAME[game.turn]} to move (you play ${COLOUR_NAME[human]}).`);
}

// A button that is disabled while it has the focus would drop it to the page's body: it goes
// to the button that takes over (Stop to Analyse, Cancel to Review game), else to the board.
const FOCUS_HEIRS = { stop: 'analyse', analyse: 'stop', cancel: 'review', review: 'cancel', 'take-back': 'new-game' };

function keepFocus() {
  const focused = document.activeElement;
  if (!(focused instanceof HTMLButtonElement) || !focused.disabled) return;
  const heir = $(FOCUS_HEIRS[focused.id] ?? '');
  if (heir && !heir.disabled) heir.focus();
  else board.focus();
}

// The Why panel, once a frame at most: for a judged move of the review, the ends of its better
// line and of the line after it; else the board and the end of the engine's line there (the
// running search's, or the review's).
function showWhy() {
  if (whyFrame) return;
  whyFrame = requestAnimationFrame(() => {
    whyFrame = 0;
    why.show(whyView());
  });
}

function whyView() {
  const explained = lesson.state === 'done' ? lesson.moment : null;
  const node = explained?.entry.node ?? game.current;
  const entry = explained?.entry ?? judged?.moves.find((move) => move.node === node);
  const better = explained?.better ?? entry?.better;
  if (better) {
    const played = resultOf(node)?.pv ?? [];
    const name = `${node.number} ${node.move.san}${entry.mark?.sign ?? ''}`;
    const after = sanLine(node.fen, played);
    const resultBefore = resultOf(node.parent);
    const before = resultBefore && whiteView(resultBefore, node.move.color);
    return {
      order: 'change',
      summary: costText(entry, before, played, better),
      columns: [
        { title: `Better ${better.san}`, ...lineEnd(node.parent.fen, better.pv), line: better.line },
        { title: `Played ${name}`, ...lineEnd(node.fen, played), line: after ? `${name} ${after}` : name },
      ],
    };
  }
  const columns = [{ title: 'Board', ...lineEnd(game.fen, []), line: '' }];
  const pv = liveLine?.fen === game.fen ? liveLine.pv : resultOf(node)?.pv;
  if (pv?.length) columns.push({ title: "Line's end", ...lineEnd(game.fen, pv), line: sanLine(game.fen, pv) });
  return { order: 'sides', columns };
}

// An engine's report on the position `fen`: its line, for the Why panel.
function noteLine(fen, line) {
  const info = parseInfo(line);
  if (!info?.pv.length) return;
  liveLine = { fen, pv: info.pv };
  if (fen === game.fen) showWhy();
}

// The evaluation bar: the analysis of the position shown while it runs, else the review's.
function showEvaluation() {
  let white = null;
  if (liveScore && liveScore.fen === game.fen) white = liveScore.white;
  else {
    const result = resultOf(game.current);
    if (result) white = whiteView(result, game.turn);
  }
  evalBar.show(white && { percent: winPercent(white), text: scoreText(white) }, board.bottom === 'w');
}

function showGraphPoint() {
  graph.mark(game.current.isMainline ? game.current.ply : null);
}

// After a change of the game's moves or of the results known: the list, the graph, the
// summary; then the position (show()).
function showReview() {
  const mainline = game.mainline;
  const book = openings ? bookMoves(openings, mainline) : new Set();
  judged = judge(game.start, mainline, resultOf, book);
  const marks = new Map(judged.moves.filter((entry) => entry.mark).map((entry) => [entry.node, entry.mark]));
  moveList.show(game, marks, book);
  const points = [game.start, ...mainline].map((node, ply) => {
    const result = resultOf(node);
    const turn = node.fen.split(' ')[1];
    const white = result ? whiteView(result, turn) : null;
    const entry = ply > 0 ? judged.moves[ply - 1] : null;
    const name = ply === 0 ? 'Start' : `${node.number} ${node.move.san}${entry?.mark ? entry.mark.sign : ''}`;
    return { value: white ? winPercent(white) : null, text: `${name}: ${white ? scoreText(white) : 'not reviewed'}`, mark: entry?.mark?.name, seconds: ply > 0 ? game.timeSpent(node) : null };
  });
  graph.show(points, game.current.isMainline ? game.current.ply : null);
  // Until a position has a score there is nothing to draw, nor any key moment to go to.
  const scored = points.some((point) => point.value !== null);
  document.querySelector('.graph-box').hidden = !scored && mode === 'play';
  document.querySelector('.key-moments').hidden = !scored;
  reviewPanel.summary(judged);
  show();
}

// The PGN box shows the game from its first header, wherever a paste left it scrolled.
function showPgn(text) {
  const box = $('pgn');
  if (box.value === text) return;
  box.value = text;
  if (document.activeElement !== box) box.scrollTop = 0;
}

// The opening of the position shown, and whether its move is book.
function showOpening(entry) {
  const opening = openings && openingAt(openings, game.current);
  $('opening').textContent = opening ? `${opening.eco} ${opening.name}${entry?.book ? ' (book move)' : ''}` : '';
}

// The text exported: the game with the review's annotations, each side's accuracy, and the
// opening the main line reaches where the game names none.
function exportPgn() {
  const annotations = new Map((judged?.moves ?? []).map((entry) => [entry.node, entry]));
  const headers = {};
  for (const [side, name] of [['w', 'WhiteAccuracy'], ['b', 'BlackAccuracy']]) {
    const accuracy = judged?.summary[side].accuracy;
    if (accuracy != null) headers[name] = accuracy.toFixed(1);
  }
  const mainline = game.mainline;
  const opening = openings && mainline.length && openingAt(openings, mainline.at(-1));
  if (opening && !game.headers.ECO && !game.headers.Opening) Object.assign(headers, { ECO: opening.eco, Opening: opening.name });
  return writePgn(game, annotations, headers);
}

// The game as it stands: on the board at the next visit, and in My games.
function save() {
  const kept = game;
  const accuracy = (depth) => {
    const book = openings ? bookMoves(openings, kept.mainline) : new Set();
    const { summary } = judge(kept.start, kept.mainline, (node) => store.get(ReviewStore.key(kept, node, depth)), book);
    return { w: summary.w.accuracy, b: summary.b.accuracy };
  };
  const pgn = writePgn(game);
  library.keep(game, { mode, human, store, depth: reviewDepth(), accuracy, loaded: mode === 'study', pgn });
  saveGame(game, { mode, human, id: library.idOf(game), pgn });
}

// A person's move from the board or the Move box; false when it is not legal now.
function playMove(move) {
  if (!whoMoves()) return false;
  if (!game.play(move)) return false;
  bestArrow = null;
  pgnEdited = false;
  $('move-message').textContent = '';
  afterMove();
  return true;
}

// After every change of the position: the engine answers, analyses again, or rests. `fresh`:
// a person's move (the engine answers one at the end of its line, never its own reply).
function afterMove(fresh = true) {
  if (game.outcome) {
    ++search;
    analysing = false;
    engine.cancel();
  }
  save();
  showReview();
  if (game.outcome) {
    // The game is over: nothing to search.
  } else if (analysing) {
    analyse();
  } else if (mode === 'play' && game.turn !== human && fresh && game.current.children.length === 0) {
    reply();
  } else {
    ++search;
    engine.cancel();
    show();
  }
}

// Shows another position of the game (the list, the keys, the graph).
// During a lesson only the lesson moves the board.
function goTo(node, byLesson = false) {
  if (!node || node === game.current || (lesson.active && !byLesson)) return;
  game.goTo(node);
  bestArrow = null;
  save();
  if (analysing) analyse();
  else show();
}

// The engine's limits for a move of its own: Level 1 to 5 search to a fixed depth (within
// the time per move), Full only by the time.
function goCommand() {
  const movetime = Number($('movetime').value);
  const depth = $('level').value;
  return depth ? `go depth ${depth} movetime ${movetime}` : `go movetime ${movetime}`;
}

async function reply() {
  const number = ++search;
  const asked = game.current;
  replying = number;
  panel.begin('Engine thinking', game);
  let best;
  const fen = game.fen;
  const thinking = engine.think(game.positionCommand, goCommand(), (line) => {
    if (number !== search) return;
    panel.info(line);
    noteLine(fen, line);
  }, { limit: Number($('movetime').value) });
  show();
  try {
    best = await thinking;
  } catch {
    return;  // the engine ended; a fresh one answers once it is ready
  } finally {
    if (replying === number) replying = 0;
  }
  if (number !== search || best === null) return;
  panel.best(best);
  bestArrow = null;
  // The reply belongs to the position it was asked for, wherever the person looked meanwhile.
  game.goTo(asked);
  playEngineMove(best);
}

// The engine's own move, once it has chosen: played, or, when it is not legal here (the
// engine sees another position than the page), said, and the person's turn given back.
function playEngineMove(best) {
  if (game.play(best)) afterMove(false);
  else engineFailed(`${engineName} answered ${best}, which is not a legal move in this position.`);
}

// The engine failed the page (no legal move where one exists, no answer in time): a fresh
// engine is started, and in a game against it the person gets the turn back, so that
// nothing waits for the failed answer.
function engineFailed(text) {
  ++search;
  analysing = false;
  replying = 0;
  liveScore = null;
  bestArrow = null;
  let taken = false;
  if (mode === 'play' && !game.outcome && game.current.children.length === 0) {
    while (game.turn !== human && game.current.parent) {
      game.undo();
      taken = true;
    }
    // A position where the engine was to move from the start: the person plays that side.
    if (game.turn !== human) takeSide(game.turn);
  }
  $('notice').textContent = `${text} A fresh engine was started${taken ? ' and your move taken back' : ''}.`;
  engineReady = false;
  engine.discard();
  save();
  showReview();
  startEngine();
}

async function analyse() {
  const number = ++search;
  analysing = true;
  engineAsked = true;
  bestArrow = null;
  panel.begin('Analysis', game);
  const fen = game.fen;
  const turn = game.turn;
  show();
  let best;
  try {
    best = await engine.think(game.positionCommand, 'go infinite', (line) => {
      if (number !== search) return;
      panel.info(line);
      noteLine(fen, line);
      const info = parseInfo(line);
      if (info) {
        liveScore = { fen, white: whiteView(info, turn) };
        showEvaluation();
      }
    });
  } catch {
    return;
  }
  if (number !== search || best === null) return;
  panel.best(best);
  analysing = false;
  if (game.fen !== fen) {
    afterMove(false);
  } else if (best === '0000' ? !game.outcome : !game.legalMoves().some((move) => move.lan === best)) {
    engineFailed(`${engineName}'s best move, ${best}, is not a legal move in this position.`);
  } else if (mode === 'play' && game.turn !== human && game.current.children.length === 0) {
    // Analysed on the engine's own turn: its choice is its move, played at once.
    playEngineMove(best);
  } else {
    if (best !== '0000') bestArrow = { from: best.slice(0, 2), to: best.slice(2, 4) };
    afterMove(false);
  }
}

// The PGN's White and Black.
function namePlayers() {
  if (mode === 'play') game.setPlayers(human === 'w' ? 'Player' : engineName, human === 'w' ? engineName : 'Player');
}

// Before another game takes the board: no search of the old one goes on.
function stopEverything() {
  lesson.stop();
  reviewer.cancel();
  ++search;
  analysing = false;
  bestArrow = null;
  liveScore = null;
  liveLine = null;
  engine.cancel();
  panel.clear();
}

// The side the person plays against the engine; "Play as" shows it, the board turns to it.
function takeSide(colour) {
  human = colour;
  $('side').value = colour;
  board.turn(colour);
}

function newGame(fen) {
  if (!library.mayDrop(game)) return;
  stopEverything();
  engine.command('ucinewgame').catch(() => {});
  mode = 'play';
  engineAsked = false;
  game = new Game(fen);
  takeSide(fen ? game.turn : $('side').value);
  namePlayers();
  for (const id of ['move-message', 'fen-message', 'notice', 'pgn-message']) $(id).textContent = '';
  $('move').value = '';
  pgnEdited = false;
  afterMove();
}

// The PGN reader, with its parser the largest file of the page, is fetched when a text is
// first read, not before the first move.
const reader = () => import('./pgn-reader.mjs');

// The box to load a game, at the top of the page: opened by "Load a game", closed once a game
// has been loaded, so that the board and its verdict are in view.
function openLoadBox(open) {
  $('load-box').hidden = !open;
  $('load-game').setAttribute('aria-expanded', String(open));
  if (open) {
    // The text selected, so that a paste replaces it; shown from its first header.
    $('pgn').focus();
    $('pgn').select();
    $('pgn').scrollTop = 0;
  }
}

// A game read from PGN takes the board: it is studied from its first position.
function takeGame(read, buildGame) {
  const built = buildGame(read);
  if (built.error) {
    say(built.error, $('pgn-message'));
    if ($('load-box').hidden) openLoadBox(true);
    return false;
  }
  stopEverything();
  engine.command('ucinewgame').catch(() => {});
  mode = 'study';
  game = built.game;
  pgnEdited = false;
  // The box closes: what the reader has to say about the game goes under the board.
  say('', $('pgn-message'));
  say(built.notes.join(' '), $('notice'), true);
  $('game-choice').hidden = true;
  openLoadBox(false);
  window.scrollTo({ top: 0 });
  reviewPanel.clear();
  save();
  showReview();
  return true;
}

// Loads the PGN text: one game at once, a file of many after the person chooses one, from a
// list that a search box filters as they type. A text that cannot be read leaves the board as
// it was.
async function loadText(text) {
  const { readPgn, buildGame, describe, matches } = await reader();
  const read = readPgn(text);
  if (read.error) {
    say(read.error, $('pgn-message'));
    if ($('load-box').hidden) openLoadBox(true);
    return;
  }
  // Each game must be playable before it is offered.
  if (read.games.length === 1) {
    takeGame(read.games[0], buildGame);
    return;
  }
  chosenGames = read.games;
  const list = $('game-list');
  list.replaceChildren(...chosenGames.map((one, index) => {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'quiet';
    button.textContent = describe(one, index);
    button.addEventListener('click', () => {
      $('pgn').value = text;
      pgnEdited = true;
      if (takeGame(chosenGames[index], buildGame)) chosenGames = [];
    });
    item.append(button);
    return item;
  }));
  const search = $('game-search');
  search.value = '';
  search.oninput = () => {
    let shown = 0;
    [...list.children].forEach((item, index) => {
      item.hidden = !matches(chosenGames[index], search.value);
      if (!item.hidden) shown += 1;
    });
    $('game-search-none').hidden = shown > 0;
  };
  $('game-search-none').hidden = true;
  say('', $('pgn-message'));
  $('game-choice-title').textContent = `This text holds ${chosenGames.length} games. Choose one:`;
  $('game-choice').hidden = false;
  openLoadBox(true);
}

async function loadFile(file) {
  if (!file) return;
  const text = await file.text();
  $('pgn').value = text;
  pgnEdited = true;
  loadText(text);
}

function takeBack() {
  ++search;
  bestArrow = null;
  engine.cancel();
  if (!game.undo()) return;
  // In a game the person gets their own turn back: the engine's reply goes with their move.
  if (!analysing && mode === 'play') while (game.turn !== human && game.current.parent) game.undo();
  afterMove(false);
}

async function review() {
  if (reviewer.running) return;
  const reviewed = game;
  const run = reviewer.run(game, reviewDepth());
  show();
  const outcome = await run;
  if (game === reviewed) reviewPanel.finished(outcome);
  else reviewPanel.clear();
  showReview();
  if (game === reviewed && !outcome.cancelled && !lesson.active) {
    const first = moments()[0];
    if (first) {
      goTo(first.entry.node);
      boardInView();
    }
  }
}

async function startEngine() {
  show();
  try {
    engineName = await engine.start();
  } catch {
    return;  // onExit has said why and started another
  }
  engineReady = true;
  $('engine-name').textContent = engineName;
  namePlayers();
  afterMove(!game.current.children.length);
}

function downloadName() {
  const words = [game.headers.White, game.headers.Black, game.headers.Date]
    .filter((word) => word && !/^\?/.test(word))
    .map((word) => word.replace(/[^\p{L}\p{N}.]+/gu, '-'));
  return `${words.join('_') || 'game'}.pgn`;
}

$('new-game').addEventListener('click', () => newGame());
$('take-back').addEventListener('click', takeBack);
$('analyse').addEventListener('click', analyse);
$('stop').addEventListener('click', () => engine.stop());
// The review's results go into My games with the game.
$('review').addEventListener('click', () => review().then(save));
// Another depth shows what is known at that depth: marks never mix results of two depths.
$('review-depth').replaceChildren(...DEPTHS.map((depth) => new Option(String(depth), String(depth))));
$('review-depth').value = String(store.depth);
$('review-depth').addEventListener('change', () => {
  store.depth = reviewDepth();
  reviewPanel.clear();
  showReview();
});
$('cancel').addEventListener('click', () => reviewer.cancel());
$('previous-mistake').addEventListener('click', () => goToMoment(-1));
$('next-mistake').addEventListener('click', () => goToMoment(1));
$('mistakes-of').addEventListener('change', () => show());
$('learn').addEventListener('click', () => {
  stopEverything();
  lesson.start(moments());
  boardInView();
});
$('show-engine').addEventListener('change', () => show());
$('load-game').addEventListener('click', () => openLoadBox($('load-box').hidden));
$('first').addEventListener('click', () => goTo(game.start));
$('back').addEventListener('click', () => goTo(game.current.parent));
$('forward').addEventListener('click', () => goTo(game.current.children[0]));
$('last').addEventListener('click', () => {
  let node = game.current;
  while (node.children.length) node = node.children[0];
  goTo(node);
});
$('flip').addEventListener('click', () => {
  board.turn(board.bottom === 'w' ? 'b' : 'w');
  show();
});

// The arrow keys and Home and End step through the game, unless a text box has the focus.
document.addEventListener('keydown', (event) => {
  if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
  const target = event.target;
  if (target instanceof HTMLElement && (target.closest('input, textarea, select') || target.isContentEditable)) return;
  // The board walks its squares with the arrow keys.
  if (target instanceof Element && target.closest('#board')) return;
  const steps = {
    ArrowLeft: () => game.current.parent,
    ArrowRight: () => game.current.children[0],
    Home: () => game.start,
    End: () => {
      let node = game.current;
      while (node.children.length) node = node.children[0];
      return node;
    },
  };
  if (!(event.key in steps)) return;
  event.preventDefault();
  goTo(steps[event.key]());
});

$('move-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const box = $('move');
  const text = box.value.trim();
  if (!text) return;
  if (!whoMoves()) {
    say(game.outcome ? 'The game is over.' : `Wait for ${engineName}'s move.`, $('move-message'));
    return;
  }
  const read = readMove(text, game.legalMoves());
  if (read.error) {
    say(read.error, $('move-message'));
  } else if (playMove(read.move)) {
    box.value = '';
    say(read.note, $('move-message'), true);
  }
});

$('fen-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const verdict = checkFen($('fen').value);
  if (verdict.error) {
    say(`Not a position: ${verdict.error}.`, $('fen-message'));
    return;
  }
  $('fen').blur();
  newGame(verdict.fen);
  say(verdict.notes.join(' '), $('fen-message'), true);
});

$('pgn').addEventListener('input', () => {
  pgnEdited = true;
});
$('load').addEventListener('click', () => library.mayDrop(game) && loadText($('pgn').value));
$('open-file').addEventListener('change', (event) => {
  if (library.mayDrop(game)) loadFile(event.target.files[0]);
  event.target.value = '';
});
// A .pgn file dropped onto the board loads as one opened.
const boardColumn = document.querySelector('.board-column');
boardColumn.addEventListener('dragover', (event) => {
  if ([...event.dataTransfer.types].includes('Files')) event.preventDefault();
});
boardColumn.addEventListener('drop', (event) => {
  const file = event.dataTransfer.files[0];
  if (!file) return;
  event.preventDefault();
  if (library.mayDrop(game)) loadFile(file);
});

$('copy').addEventListener('click', async () => {
  const text = exportPgn();
  try {
    await navigator.clipboard.writeText(text);
    $('copy').textContent = 'Copied';
  } catch {
    $('pgn').value = text;
    $('pgn').select();
    $('copy').textContent = 'Press Ctrl+C';
  }
  setTimeout(() => ($('copy').textContent = 'Copy'), 1500);
});
$('download').addEventListener('click', () => {
  const url = URL.createObjectURL(new Blob([exportPgn()], { type: 'application/x-chess-pgn' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = downloadName();
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
});

// The openings table comes when it comes: nothing waits for it, and until then no move is book
// (a game with no move yet has nothing to name, and the board is not drawn again for it).
loadOpenings().then((table) => {
  openings = table;
  if (game.mainline.length) showReview();
}).catch(() => {});

// My games, and Share.
const library = new Library();
const libraryPanel = new LibraryPanel({ list: $('library-list'), empty: $('library-empty'), refused: $('library-refused') }, {
  open: openKept,
  remove: (id) => library.remove(id),
});
library.onChange = () => libraryPanel.show(library.list(), library.current, library.failing);

// A game of My games takes the board as it was kept: a game against the engine goes on from
// its last move, a game to study opens at its start as a loaded one does.
async function openKept(id) {
  if (!library.mayDrop(game)) return;
  const kept = await library.read(id, store);
  if (!kept) {
    say('This game could not be read from My games.', $('library-message'));
    return;
  }
  say('', $('library-message'));
  takeGame(kept, () => ({ game: kept.game, notes: [] }));
  if (kept.mode === 'play') {
    mode = 'play';
    takeSide(kept.human);
    game.goTo(game.mainline.at(-1) ?? game.start);
    afterMove();
  }
}

// A link made by Share: its game takes the board (the one there stays in My games). At the
// start, before the engine runs, the game is simply put on the board.
async function openLink(starting = false) {
  const link = await readLink();
  forgetLink();
  if (link?.error) say(link.error, $('notice'));
  if (!link?.pgn || !library.mayDrop(game)) return;
  if (!starting) {
    await loadText(link.pgn);
    return;
  }
  const read = await readGame(link.pgn);
  if (read.error) say(read.error, $('notice'));
  else ({ game, mode } = { game: read.game, mode: 'study' });
}

$('share').addEventListener('click', async () => {
  offerLink(await shareLink(writePgn(game)), { box: $('share-link'), message: $('share-message') });
});
window.addEventListener('hashchange', () => openLink());

// The game of the last visit, as it was left; one kept before My games goes into it now.
const [saved] = await Promise.all([loadGame(), library.open()]);
if (saved) {
  ({ game, mode } = saved);
  takeSide(saved.human);
  if (saved.id) {
    await library.restoreResults(saved.id, store);
    library.resume(game, saved.id, { mode, human, store });
  }
}
await openLink(true);
save();
showReview();

if (!window.crossOriginIsolated) {
  engineProblem = 'The engine needs shared memory, which this page only gets when it is served ' +
    'with the headers Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: ' +
    'require-corp, over HTTPS or from this machine.';
  show();
} else {
  startEngine();
}
