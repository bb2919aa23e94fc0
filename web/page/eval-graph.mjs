// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation across the game (uPlot): White's winning chance at every position of the
// main line, from 0 to 100 (so that large scores and mates lie at the edge, not off it),
// the position shown as a vertical line, the judged moves as coloured dots. Pointing at the
// graph names the position under the pointer; a click goes to it. uPlot is fetched after the
// page has started (the board and the engine come first); until then the graph is empty.
// Where the game has clocks, the time each move took stands as thin bars on a scale of their
// own (the longest move reaches two fifths of the height), under the evaluation's line.

const HEIGHT = 110;
// The drawing's range reaches a little past 0 and 100, so that a dot at the edge shows whole.
const RANGE = [-4, 104];
const COLOURS = { inaccuracy: '#d6a100', mistake: '#e06c00', blunder: '#d0201a' };
const TIME_COLOUR = 'rgba(47, 111, 208, 0.55)';

export class EvalGraph {
  // onSelect(ply): a click on the graph; caption: the element that names the position pointed at.
  constructor(element, caption, onSelect) {
    this.element = element;
    this.caption = caption;
    this.points = [];  // [{value: Win% or null, text, mark, seconds}] by ply
    this.shown = 0;
    this.plot = null;
    import('../lib/uplot/uPlot.esm.js').then(({ default: uPlot }) => this.build(uPlot, onSelect));
  }

  build(uPlot, onSelect) {
    const element = this.element;
    this.plot = new uPlot({
      width: Math.max(200, element.clientWidth),
      height: HEIGHT,
      legend: { show: false },
      scales: {
        x: { time: false },
        y: { range: RANGE },
        time: { range: (plot, min, max) => [0, Math.max(1, max) * 2.5] },
      },
      axes: [{ show: false }, { show: false }],
      cursor: { drag: { x: false, y: false }, points: { size: 7 } },
      series: [
        {},
        { stroke: '#7a5230', width: 1.5, fill: 'rgba(255, 255, 255, 0.85)', fillTo: RANGE[0], spanGaps: false, points: { show: false } },
        { label: 'Time', scale: 'time', stroke: TIME_COLOUR, fill: TIME_COLOUR, width: 0, paths: uPlot.paths.bars({ size: [0.5, 6] }), points: { show: false } },
      ],
      hooks: {
        drawClear: [(plot) => this.background(plot)],
        draw: [(plot) => this.marks(plot)],
        setCursor: [(plot) => this.name(plot.cursor.idx)],
      },
    }, [[0], [null], [null]], element);
    this.show(this.points, this.shown);
    this.plot.over.addEventListener('click', () => {
      const ply = this.plot.cursor.idx;
      if (ply !== null && ply !== undefined && ply < this.points.length) onSelect(ply);
    });
    this.plot.over.addEventListener('mouseleave', () => this.name(null));
    new ResizeObserver(() => {
      const width = Math.max(200, Math.floor(element.clientWidth));
      if (width !== this.plot.width) this.plot.setSize({ width, height: HEIGHT });
    }).observe(element);
  }

  // points: [{value, text, mark}] for the positions of the main line; shown: the ply shown
  // (null: a position off the main line).
  show(points, shown) {
    this.points = points;
    this.shown = shown;
    if (!this.plot) return;
    const xs = points.map((_, ply) => ply);
    const times = points.map((point) => point.seconds ?? null);
    this.plot.setData([xs.length ? xs : [0], xs.length ? points.map((point) => point.value) : [null], xs.length ? times : [null]]);
    const timed = times.filter((seconds) => seconds !== null).length;
    this.element.setAttribute('aria-label', `Evaluation graph: ${points.filter((p) => p.value !== null).length} of ${points.length} positions evaluated`
      + (timed ? `; the time of ${timed} moves` : ''));
    this.name(null);
  }

  // The position shown moved along the main line (null: off it).
  mark(shown) {
    this.shown = shown;
    this.name(null);
    this.plot?.redraw(false, false);
  }

  // The caption: the position under the pointer, else the one shown.
  name(ply) {
    const point = this.points[ply ?? this.shown];
    this.caption.textContent = point ? point.text : '';
  }

  background(plot) {
    // Black's half dark, White's light, as a board's two colours.
    const { ctx, bbox } = plot;
    const middle = plot.valToPos(50, 'y', true);
    ctx.save();
    ctx.fillStyle = '#3b3026';
    ctx.fillRect(bbox.left, bbox.top, bbox.width, bbox.height);
    ctx.fillStyle = '#6d5d4b';
    ctx.fillRect(bbox.left, middle, bbox.width, 1);
    ctx.restore();
  }

  marks(plot) {
    const { ctx, bbox } = plot;
    ctx.save();
    if (this.shown !== null && this.shown < this.points.length) {
      const x = Math.round(plot.valToPos(this.shown, 'x', true));
      ctx.fillStyle = '#2f6fd0';
      ctx.fillRect(x - 1, bbox.top, 2 * devicePixelRatio, bbox.height);
    }
    for (const [ply, point] of this.points.entries()) {
      if (!point.mark || point.value === null) continue;
      ctx.beginPath();
      ctx.fillStyle = COLOURS[point.mark];
      ctx.arc(plot.valToPos(ply, 'x', true), plot.valToPos(point.value, 'y', true), 4 * devicePixelRatio, 0, 2 * Math.PI);
      ctx.fill();
    }
    ctx.restore();
  }
}
