// SPDX-License-Identifier: GPL-3.0-or-later
// The players' clocks of a game: the [%clk h:mm:ss] comments the servers write after each
// move (the time the mover had left), the TimeControl header ("180+2": 180 s and 2 s a move),
// and the time each move took, which is what a person reading a game wants to see.

const CLOCK = /^(\d+):([0-5]?\d):([0-5]?\d(?:\.\d+)?)$/;

// Seconds left from "1:02:03" or "0:00:59.5", or null.
export function parseClock(text) {
  const match = CLOCK.exec(String(text ?? '').trim().split(/\s+/)[0]);
  if (!match) return null;
  return Number(match[1]) * 3600 + Number(match[2]) * 60 + Number(match[3]);
}

// The [%clk] form again: h:mm:ss, with the tenths a clock had ("0:02:59.5").
export function clockText(seconds) {
  const tenths = Math.round(seconds * 10);
  const whole = Math.floor(tenths / 10);
  const two = (number) => String(number).padStart(2, '0');
  const text = `${Math.floor(whole / 3600)}:${two(Math.floor(whole / 60) % 60)}:${two(whole % 60)}`;
  return tenths % 10 ? `${text}.${tenths % 10}` : text;
}

// {base, increment} in seconds from a TimeControl header ("180+2", "300", "40/7200:3600"),
// or null when it gives none ("-", "?"). The first period's base is the clock at the start.
export function timeControl(header) {
  const match = /^(?:\d+\/)?(\d+)(?:\+(\d+(?:\.\d+)?))?/.exec(String(header ?? '').trim());
  return match ? { base: Number(match[1]), increment: Number(match[2] ?? 0) } : null;
}

// The seconds the move of `node` took: the mover's clock before it (after their previous
// move, or the time control's base at their first) less the clock after it, plus the
// increment the move earned. Null when a clock is missing. A side's first move earns no
// increment: most servers start the clock only then. A game from a set-up position has
// no base to count from.
export function timeSpent(node, control) {
  if (node.clock == null) return null;
  const previous = node.parent?.parent;
  if (previous?.move && previous.clock != null) {
    return Math.max(0, previous.clock - node.clock + (control?.increment ?? 0));
  }
  if (previous?.move || !control || node.move.before.split(' ')[5] !== '1') return null;
  return Math.max(0, control.base - node.clock);
}

// A short duration beside a move: "4s", "1.5s", "2:05", "1:02:03".
export function durationText(seconds) {
  if (seconds < 10 && !Number.isInteger(Math.round(seconds * 10) / 10)) return `${(Math.round(seconds * 10) / 10).toFixed(1)}s`;
  const whole = Math.round(seconds);
  if (whole < 60) return `${whole}s`;
  const two = (number) => String(number).padStart(2, '0');
  if (whole < 3600) return `${Math.floor(whole / 60)}:${two(whole % 60)}`;
  return `${Math.floor(whole / 3600)}:${two(Math.floor(whole / 60) % 60)}:${two(whole % 60)}`;
}
