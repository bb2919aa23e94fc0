// SPDX-License-Identifier: GPL-3.0-or-later
// The page: a game against the engine, and analysis of the position on the board. It ties
// the board, the game, the engine and the panels together and owns the one question they
// share: who moves now. In a game the person moves their own side and the engine answers
// with "go movetime"; "Analyse" pauses the game for "go infinite" on the board's position,
// with moves for either side, until "Stop" shows the engine's choice and the game goes on.
import { Engine } from './engine.mjs';
import { Game, checkFen } from './game.mjs';
import { BoardView } from './board-view.mjs';
import { AnalysisPanel } from './analysis-panel.mjs';
import { ProtocolLog } from './protocol-log.mjs';

const $ = (id) => document.getElementById(id);
const COLOUR_NAME = { w: 'White', b: 'Black' };

const game = new Game();
let human = 'w';           // the side the person plays
let analysing = false;     // "Analyse" is on: the engine searches until "Stop"
let search = 0;            // the number of the search whose reports are shown; older ones are ignored
let engineName = 'the engine';
let engineReady = false;
let bestArrow = null;      // the engine's last choice, drawn as an arrow until the next move
let engineProblem = null;  // why no engine can run here

const log = new ProtocolLog($('log'), $('log-text'));
const panel = new AnalysisPanel({
  title: $('engine-title'),
  depth: $('depth'),
  score: $('score'),
  nodes: $('nodes'),
  speed: $('speed'),
  line: $('line'),
  best: $('best'),
});
const board = new BoardView($('board'), {
  movesFrom: (square) => (whoMoves() === game.turn ? game.legalMoves(square) : []),
  play: (from, to, promotion) => playMove({ from, to, promotion }),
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
});

// The side whose pieces the person may move now, or null.
function whoMoves() {
  if (game.outcome) return null;
  if (analysing) return game.turn;
  return game.turn === human ? human : null;
}

function say(text) {
  $('status').textContent = text;
}

function show() {
  board.show({ fen: game.fen, lastMove: game.lastMove, check: game.checkSquare, arrow: bestArrow, mover: whoMoves() });
  const fenBox = $('fen');
  if (document.activeElement !== fenBox) fenBox.value = game.fen;
  const pgn = $('pgn');
  pgn.value = game.pgn;
  pgn.scrollTop = pgn.scrollHeight;  // the moves, below the headers
  $('take-back').disabled = game.history.length === 0;
  const outcome = game.outcome;
  // Stop ends an analysis, or makes the engine play its move now.
  $('stop').disabled = !engineReady || !!outcome || (!analysing && game.turn === human);
  $('analyse').disabled = !engineReady || !!outcome;
  if (engineProblem) say(engineProblem);
  else if (outcome) say(outcome.text);
  else if (!engineReady) say(`Starting ${engineName}…`);
  else if (analysing) say(`Analysing: ${COLOUR_NAME[game.turn]} to move.`);
  else if (game.turn === human) say(`Your move (${COLOUR_NAME[human]}).`);
  else say(`${engineName} is thinking…`);
}

// A person's move from the board or the Move box; false when it is not legal now.
function playMove(move) {
  if (!whoMoves() || !game.play(move)) return false;
  bestArrow = null;
  $('move-message').textContent = '';
  afterMove();
  return true;
}

// After every change of the position: the engine answers, analyses again, or rests.
function afterMove() {
  if (game.outcome) {
    ++search;
    analysing = false;
    engine.cancel();
  }
  show();
  if (game.outcome) {
    // The game is over: nothing to search.
  } else if (analysing) {
    analyse();
  } else if (game.turn !== human) {
    reply();
  } else {
    ++search;
    engine.cancel();
  }
}

async function reply() {
  const number = ++search;
  panel.begin('Engine thinking', game);
  const movetime = Number($('movetime').value);
  let best;
  try {
    best = await engine.think(game.positionCommand, `go movetime ${movetime}`, (line) => {
      if (number === search) panel.info(line);
    });
  } catch {
    return;  // the engine ended; a fresh one answers once it is ready
  }
  if (number !== search || best === null) return;
  panel.best(best);
  bestArrow = null;
  if (best !== '0000' && game.play(best)) afterMove();
}

async function analyse() {
  const number = ++search;
  analysing = true;
  bestArrow = null;
  panel.begin('Analysis', game);
  const fen = game.fen;
  show();
  let best;
  try {
    best = await engine.think(game.positionCommand, 'go infinite', (line) => {
      if (number === search) panel.info(line);
    });
  } catch {
    return;
  }
  if (number !== search || best === null) return;
  panel.best(best);
  analysing = false;
  if (best !== '0000' && game.fen === fen) bestArrow = { from: best.slice(0, 2), to: best.slice(2, 4) };
  afterMove();
}

// The PGN's White and Black.
function namePlayers() {
  game.setPlayers(human === 'w' ? 'Player' : engineName, human === 'w' ? engineName : 'Player');
}

function newGame(fen) {
  ++search;
  analysing = false;
  bestArrow = null;
  engine.cancel();
  engine.command('ucinewgame').catch(() => {});
  game.reset(fen);
  if (fen) human = game.turn;
  else human = $('side').value;
  namePlayers();
  board.turn(human);
  for (const id of ['move-message', 'fen-message', 'notice']) $(id).textContent = '';
  afterMove();
}

function takeBack() {
  ++search;
  bestArrow = null;
  engine.cancel();
  if (!game.undo()) return;
  // In a game the person gets their own turn back: the engine's reply goes with their move.
  if (!analysing) while (game.turn !== human && game.history.length > 0) game.undo();
  afterMove();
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
  afterMove();
}

$('new-game').addEventListener('click', () => newGame());
$('take-back').addEventListener('click', takeBack);
$('analyse').addEventListener('click', analyse);
$('stop').addEventListener('click', () => engine.stop());

$('move-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const box = $('move');
  const text = box.value.trim();
  if (!text) return;
  if (!whoMoves()) {
    $('move-message').textContent = game.outcome ? 'The game is over.' : `Wait for ${engineName}'s move.`;
  } else if (playMove(text)) {
    box.value = '';
  } else {
    $('move-message').textContent = `“${text}” is not a legal move here.`;
  }
});

$('fen-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const verdict = checkFen($('fen').value);
  if (verdict.error) {
    $('fen-message').textContent = `Not a position: ${verdict.error}.`;
    return;
  }
  $('fen').blur();
  newGame(verdict.fen);
});

$('copy-pgn').addEventListener('click', async () => {
  try {
    await navigator.clipboard.writeText($('pgn').value);
    $('copy-pgn').textContent = 'Copied';
  } catch {
    $('pgn').select();
    $('copy-pgn').textContent = 'Press Ctrl+C';
  }
  setTimeout(() => ($('copy-pgn').textContent = 'Copy PGN'), 1500);
});

if (!window.crossOriginIsolated) {
  engineProblem = 'The engine needs shared memory, which this page only gets when it is served ' +
    'with the headers Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: ' +
    'require-corp, over HTTPS or from this machine.';
  show();
} else {
  startEngine();
}
