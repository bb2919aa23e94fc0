// SPDX-License-Identifier: GPL-3.0-or-later
// Share: a link to the page that carries the game itself in its fragment (#pgn=...), the PGN
// compressed (deflate) and written in base64url. The fragment never leaves the browser: the
// server is asked for the page only. A game of 80 moves a side takes about 800 characters.
const PREFIX = '#pgn=';

async function squeeze(bytes, stream) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

function toBase64Url(bytes) {
  let text = '';
  for (const byte of bytes) text += String.fromCharCode(byte);
  return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (char) => char.charCodeAt(0));
}

// The page's address (without its own fragment) with the game's PGN in the fragment.
export async function shareLink(pgn, location = globalThis.location) {
  const packed = await squeeze(new TextEncoder().encode(pgn), new CompressionStream('deflate-raw'));
  return `${location.origin}${location.pathname}${location.search}${PREFIX}${toBase64Url(packed)}`;
}

// The PGN a fragment carries: {pgn}, null when the fragment is no game's, or {error} when
// it is one but cannot be read (cut short when copied, say).
export async function readLink(hash = globalThis.location.hash) {
  if (!hash.startsWith(PREFIX)) return null;
  try {
    const bytes = await squeeze(fromBase64Url(hash.slice(PREFIX.length)), new DecompressionStream('deflate-raw'));
    return { pgn: new TextDecoder('utf-8', { fatal: true }).decode(bytes) };
  } catch {
    return { error: 'The link’s game could not be read: it may have been cut short when it was copied.' };
  }
}

// The address without the game, so that a reload shows the game as it was left, not the
// link's game again.
export function forgetLink(location = globalThis.location, history = globalThis.history) {
  if (location.hash.startsWith(PREFIX)) history.replaceState(null, '', `${location.pathname}${location.search}`);
}

// Copies the link and shows it (selected, for a browser that refuses the clipboard).
export async function offerLink(link, { box, message }) {
  box.value = link;
  box.hidden = false;
  try {
    await navigator.clipboard.writeText(link);
    message.textContent = 'Link copied. It carries the game itself: nothing is sent anywhere.';
  } catch {
    box.select();
    message.textContent = 'Copy the link below (Ctrl+C). It carries the game itself: nothing is sent anywhere.';
  }
}
