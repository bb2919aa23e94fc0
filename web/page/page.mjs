// SPDX-License-Identifier: GPL-3.0-or-later
// The page: a game against the engine (play.mjs), a game loaded to study and review
// (review-view.mjs), analysis of the position shown (analysis.mjs) and the lesson (lesson.mjs).
// This file creates the parts, connects them and owns the one question they share: who moves
// now. A loaded game is studied: either side may move, and a move at an earlier position
// starts a side line. "Analyse" pauses a game against the engine until "Stop".
import { Engine } from './engine.mjs';
import { Game } from './game.mjs';
import { BoardView } from './board-view.mjs';
import { AnalysisPanel } from './analysis-panel.mjs';
import { ProtocolLog } from './protocol-log.mjs';
import { MoveList } from './move-list.mjs';
import { EvalGraph } from './eval-graph.mjs';
import { EvalBar } from './eval-bar.mjs';
import { ReviewPanel } from './review-panel.mjs';
import { ReviewStore, Reviewer, poolSize } from './review.mjs';
import { winPercent, scoreText, whiteView } from './judgement.mjs';
import { loadGame } from './saved-game.mjs';
import { WhyPanel } from './why-panel.mjs';
import { loadOpenings } from './openings.mjs';
import { Lesson } from './lesson.mjs';
import { ThreatFinder } from './threat.mjs';
import { say } from './say.mjs';
import { Play } from './play.mjs';
import { Analysis } from './analysis.mjs';
import { ReviewView } from './review-view.mjs';
import { WhyView } from './why-view.mjs';
import { Loading } from './loading.mjs';
import { exportPgn, showPgn, wireExport } from './export.mjs';
import { stepThrough } from './keys.mjs';
import { MyGames } from './my-games.mjs';
import { wireMoveForm, wireFenForm } from './forms.mjs';
import { keepFocus } from './focus.mjs';
import { BoardEditor } from './board-editor.mjs';

const $ = (id) => document.getElementById(id);
const COLOUR_NAME = { w: 'White', b: 'Black' };

// What the parts share: the game on the board and how it is played ('play': against the
// engine; 'study': a loaded game, either side moves), the number of the search whose reports
// are shown (older ones are ignored), and the engine's last choice, drawn as an arrow until
// the next move.
const session = {
  game: new Game(),
  mode: 'play',
  search: 0,
  bestArrow: null,
  engineName: 'the engine',
  pgnEdited: false,  // the PGN box holds text typed or pasted and not loaded yet
};
let engineReady = false;
let engineProblem = null;  // why no engine can run here

const log = new ProtocolLog($('log'), $('log-text'));
const panel = new AnalysisPanel({
  title: $('engine-title'), depth: $('depth'), score: $('score'), nodes: $('nodes'), speed: $('speed'), line: $('line'),
  best: $('best'),
}, $('live-line'));
const board = new BoardView($('board'), {
  movesFrom: (square) => (whoMoves() === session.game.turn ? session.game.legalMoves(square) : []),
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
  onStuck: () => play.engineFailed(`${session.engineName} gave no answer in time.`),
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
  onProgress: (progress) => review.progress(progress),
});
const evalBar = new EvalBar($('eval-bar'));
const reviewPanel = new ReviewPanel({
  progress: $('review-progress'), status: $('review-status'), summary: $('summary'), judgement: $('judgement'),
});
const review = new ReviewView(session, store, reviewer, {
  moveList: new MoveList($('move-list'), (node) => goTo(node)),
  graph: new EvalGraph($('graph'), $('graph-caption'), (ply) => goTo(ply === 0 ? session.game.start : session.game.mainline[ply - 1])),
  panel: reviewPanel,
}, {
  depth: $('review-depth'), mistakesOf: $('mistakes-of'), previous: $('previous-mistake'), next: $('next-mistake'),
  learn: $('learn'), opening: $('opening'), graphBox: document.querySelector('.graph-box'),
  keyMoments: document.querySelector('.key-moments'),
}, {
  show: () => show(),
  goTo: (node) => goTo(node),
  lessonActive: () => lesson.active,
  boardInView: () => boardInView(),
});
const lesson = new Lesson({
  box: $('lesson'), count: $('lesson-count'), task: $('lesson-task'), verdict: $('lesson-verdict'), hint: $('lesson-hint'),
  solution: $('lesson-solution'), skip: $('lesson-skip'), next: $('lesson-next'), end: $('lesson-end'),
}, {
  goTo: (node) => {
    goTo(node, true);
    show();
  },
  resultOf: (node) => review.resultOf(node),
  // A try is judged as the review judges: a fresh search of the position after it, to the review's depth.
  evaluate: (fen) => analysis.evaluate(fen, review.depth),
  show: () => show(),
  explain: () => why.show(),
  finished: (summary) => {
    say(summary, $('review-status'), true);
    show();
  },
});
const threat = new ThreatFinder(engine, () => Math.min(review.depth, 10), { button: $('show-threat'), text: $('threat') }, () => show());
const play = new Play(session, engine, panel, { movetime: $('movetime'), level: $('level'), side: $('side'), notice: $('notice') }, {
  turnBoard: (colour) => board.turn(colour),
  show: () => show(),
  afterMove: (fresh) => afterMove(fresh),
  noteLine: (fen, line) => analysis.noteLine(fen, line),
  analysing: () => analysis.on,
  stopAnalysis: () => analysis.stop(),
  // A fresh engine, the game kept and drawn again as it now stands.
  restart: () => {
    engineReady = false;
    engine.discard();
    myGames.save();
    review.draw();
    startEngine();
  },
});
const analysis = new Analysis(session, engine, panel, {
  show: () => show(),
  showEvaluation: () => showEvaluation(),
  showWhy: () => why.show(),
  afterMove: (fresh) => afterMove(fresh),
  engineTurn: () => play.engineTurn,
  playEngineMove: (best) => play.playEngineMove(best),
  engineFailed: (text) => play.engineFailed(text),
});
const why = new WhyView(new WhyPanel({ table: $('why-table'), note: $('why-note'), more: $('why-more'), summary: $('why-summary') }), session, review, analysis, lesson);
const loading = new Loading(session, {
  box: $('load-box'), open: $('load-game'), pgn: $('pgn'), load: $('load'), file: $('open-file'),
  drop: document.querySelector('.board-column'), message: $('pgn-message'), notice: $('notice'),
  choice: $('game-choice'), choiceTitle: $('game-choice-title'), list: $('game-list'), search: $('game-search'),
  none: $('game-search-none'),
}, {
  mayDrop: () => myGames.mayDrop(),
  take: (game) => {
    stopEverything();
    engine.command('ucinewgame').catch(() => {});
    Object.assign(session, { mode: 'study', game });
  },
  taken: () => {
    reviewPanel.clear();
    myGames.save();
    review.draw();
  },
});
const myGames = new MyGames(session, review, {
  list: $('library-list'), empty: $('library-empty'), refused: $('library-refused'), message: $('library-message'),
  notice: $('notice'), share: $('share'), shareLink: $('share-link'), shareMessage: $('share-message'),
}, {
  human: () => play.human,
  takeSide: (colour) => play.takeSide(colour),
  afterMove: () => afterMove(),
  takeGame: (read, buildGame) => loading.takeGame(read, buildGame),
  loadText: (text) => loading.loadText(text),
});

// On a phone the board is a screen above the buttons that lead to it.
function boardInView() {
  const top = document.querySelector('.board-column').getBoundingClientRect().top;
  if (top < 0 || top > window.innerHeight / 2) window.scrollBy({ top: top - 8 });
}

// The side whose pieces the person may move now, or null.
function whoMoves() {
  const game = session.game;
  if (lesson.active) return lesson.mover;
  if (game.outcome) return null;
  if (analysis.on || session.mode === 'study') return game.turn;
  // Against the engine: the person's own turn, at the end of a line (not while it thinks).
  return game.turn === play.human ? play.human : null;
}

function show() {
  const game = session.game;
  const entry = review.entryOf(game.current);
  const better = entry?.better ? { from: entry.better.uci.slice(0, 2), to: entry.better.uci.slice(2, 4) } : null;
  if (lesson.board) board.show({ ...lesson.board, mover: null });
  else board.show({ fen: game.fen, lastMove: game.lastMove, check: game.checkSquare, arrow: session.bestArrow, better, threat: threat.arrow(game.fen), mover: whoMoves() });
  // What the engine thinks is hidden while the person plays it, until they ask (Analyse, Show engine).
  document.body.classList.toggle('engine-hidden', session.mode === 'play' && !analysis.asked && !$('show-engine').checked && !game.outcome && !lesson.active);
  const fenBox = $('fen');
  if (document.activeElement !== fenBox) fenBox.value = game.fen;
  if (!session.pgnEdited) showPgn($('pgn'), pgnText());
  review.showPosition(entry);
  // The breakdown's worker (a second engine module) starts once the engine rests or analyses,
  // so that it never competes with the engine's own move for the processor.
  if (engineReady && (!play.thinking || analysis.on)) why.panel.enable();
  why.show();
  showEvaluation();
  $('back').disabled = $('first').disabled = !game.current.parent;
  $('forward').disabled = $('last').disabled = game.current.children.length === 0;
  $('take-back').disabled = !game.current.parent;
  const outcome = game.outcome;
  // Stop ends an analysis, or makes the engine play its move now.
  $('stop').disabled = !engineReady || !!outcome || (!analysis.on && !play.thinking);
  $('analyse').disabled = !engineReady || !!outcome;
  $('review').disabled = !!engineProblem || reviewer.running || game.mainline.length === 0;
  $('cancel').disabled = !reviewer.running;
  $('review-depth').disabled = reviewer.running;
  review.showKeyMoments();
  threat.update(game, { free: engineReady && !analysis.on && !play.thinking && !lesson.active });
  keepFocus(board);
  if (engineProblem) say(engineProblem);
  else if (outcome) say(outcome.text);
  else if (!engineReady) say(`Starting ${session.engineName}…`);
  else if (lesson.active) say(`Lesson: ${COLOUR_NAME[game.turn]} to move.`);
  else if (analysis.on) say(`Analysing: ${COLOUR_NAME[game.turn]} to move.`);
  else if (session.mode === 'study') say(`${COLOUR_NAME[game.turn]} to move.`);
  else say(play.status());
}

// The evaluation bar: the analysis of the position shown while it runs, else the review's.
function showEvaluation() {
  const game = session.game;
  let white = analysis.scoreAt(game.fen);
  if (!white) {
    const result = review.resultOf(game.current);
    if (result) white = whiteView(result, game.turn);
  }
  evalBar.show(white && { percent: winPercent(white), text: scoreText(white) }, board.bottom === 'w');
}

// The PGN text of the game with the review's annotations.
function pgnText() {
  return exportPgn(session.game, review.judged, (node) => review.openingOf(node));
}

// A person's move from the board or the Move box; false when it is not legal now.
function playMove(move) {
  if (!whoMoves()) return false;
  if (!session.game.play(move)) return false;
  session.bestArrow = null;
  session.pgnEdited = false;
  $('move-message').textContent = '';
  afterMove();
  return true;
}

// After every change of the position: the engine answers, analyses again, or rests. `fresh`:
// a person's move (the engine answers one at the end of its line, never its own reply).
function afterMove(fresh = true) {
  if (session.game.outcome) {
    ++session.search;
    analysis.on = false;
    engine.cancel();
  }
  myGames.save();
  review.draw();
  if (session.game.outcome) {
    // The game is over: nothing to search.
  } else if (analysis.on) {
    analysis.analyse();
  } else if (play.engineTurn && fresh) {
    play.reply();
  } else {
    ++session.search;
    engine.cancel();
    show();
  }
}

// Shows another position of the game (the list, the keys, the graph).
// During a lesson only the lesson moves the board.
function goTo(node, byLesson = false) {
  if (!node || node === session.game.current || (lesson.active && !byLesson)) return;
  session.game.goTo(node);
  session.bestArrow = null;
  myGames.save();
  if (analysis.on) analysis.analyse();
  else show();
}

// Before another game takes the board: no search of the old one goes on.
function stopEverything() {
  lesson.stop();
  reviewer.cancel();
  ++session.search;
  analysis.stop(true);
  session.bestArrow = null;
  engine.cancel();
  panel.clear();
}

function newGame(fen) {
  if (!myGames.mayDrop()) return;
  stopEverything();
  engine.command('ucinewgame').catch(() => {});
  session.mode = 'play';
  analysis.asked = false;
  session.game = new Game(fen);
  play.takeSide(fen ? session.game.turn : $('side').value);
  play.namePlayers();
  for (const id of ['move-message', 'fen-message', 'notice', 'pgn-message']) $(id).textContent = '';
  $('move').value = '';
  session.pgnEdited = false;
  afterMove();
}

async function startEngine() {
  show();
  try {
    session.engineName = await engine.start();
  } catch {
    return;  // onExit has said why and started another
  }
  engineReady = true;
  $('engine-name').textContent = session.engineName;
  play.namePlayers();
  afterMove(!session.game.current.children.length);
}

$('new-game').addEventListener('click', () => newGame());
$('take-back').addEventListener('click', () => play.takeBack());
$('analyse').addEventListener('click', () => analysis.analyse());
$('stop').addEventListener('click', () => engine.stop());
// The review's results go into My games with the game.
$('review').addEventListener('click', () => review.review().then(() => myGames.save()));
$('cancel').addEventListener('click', () => reviewer.cancel());
$('previous-mistake').addEventListener('click', () => review.goToMoment(-1));
$('next-mistake').addEventListener('click', () => review.goToMoment(1));
$('mistakes-of').addEventListener('change', () => show());
$('learn').addEventListener('click', () => {
  stopEverything();
  lesson.start(review.moments());
  boardInView();
});
$('show-engine').addEventListener('change', () => show());
stepThrough({ first: $('first'), back: $('back'), forward: $('forward'), last: $('last') }, () => session.game, (node) => goTo(node));
$('flip').addEventListener('click', () => {
  board.turn(board.bottom === 'w' ? 'b' : 'w');
  show();
});

wireMoveForm({ form: $('move-form'), box: $('move'), message: $('move-message') }, {
  game: () => session.game,
  whoMoves,
  engineName: () => session.engineName,
  playMove,
});
wireFenForm({ form: $('fen-form'), box: $('fen'), message: $('fen-message') }, newGame);
// Set up a position by hand: the editor's position, once checked, starts a game from it.
const editor = new BoardEditor({
  box: $('editor'),
  board: $('editor-board'),
  palette: $('editor-palette'),
  side: $('editor-side'),
  castling: { K: $('castle-K'), Q: $('castle-Q'), k: $('castle-k'), q: $('castle-q') },
  message: $('editor-message'),
  use: $('editor-use'),
  close: $('editor-close'),
  empty: $('editor-empty'),
  start: $('editor-start'),
}, (fen, notes) => {
  newGame(fen);
  say(notes.join(' '), $('fen-message'), true);
});
$('set-up').addEventListener('click', () => editor.open(session.game.fen, board.bottom));

wireExport({ copy: $('copy'), download: $('download'), pgn: $('pgn') }, pgnText, () => session.game);

// The openings table comes when it comes: nothing waits for it, and until then no move is book
// (a game with no move yet has nothing to name, and the board is not drawn again for it).
loadOpenings().then((table) => {
  review.openings = table;
  if (session.game.mainline.length) review.draw();
}).catch(() => {});

// The game of the last visit, as it was left; one kept before My games goes into it now.
const library = myGames.library;
const [saved] = await Promise.all([loadGame(), library.open()]);
if (saved) {
  ({ game: session.game, mode: session.mode } = saved);
  play.takeSide(saved.human);
  if (saved.id) {
    await library.restoreResults(saved.id, store);
    library.resume(session.game, saved.id, { mode: session.mode, human: play.human, store });
  }
}
await myGames.openLink(true);
myGames.save();
review.draw();

if (!window.crossOriginIsolated) {
  engineProblem = 'The engine needs shared memory, which this page only gets when it is served ' +
    'with the headers Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: ' +
    'require-corp, over HTTPS or from this machine.';
  show();
} else {
  startEngine();
}
