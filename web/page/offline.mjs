// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page for use offline: registers the service worker that the build writes beside
// index.html (web/offline/service-worker.js). index.html loads this module apart from the
// page's own, which need nothing from it. When a new build's worker takes over a page that an
// older one served, the page loads again, so that no part of it (the engine least of all)
// stays from the older build.
if ('serviceWorker' in navigator) {
  const updating = navigator.serviceWorker.controller !== null;
  let reloaded = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!updating || reloaded) return;
    reloaded = true;
    location.reload();
  });
  afterStart(() => {
    // Offline, the check for a newer worker fails; the page is served from what is kept.
    navigator.serviceWorker.register(new URL('../service-worker.js', import.meta.url), { updateViaCache: 'none' })
      .catch(() => {});
  });
}

// Runs `then` once the page has started: once an engine has said "uciok" (engine.mjs marks
// it), so that the worker's fetching of every file does not slow the first visit. A page
// without shared memory starts no engine, and the kept files are what can mend it: at once.
// An engine that is not ready in 10 s does not hold the worker back either.
function afterStart(then) {
  if (!window.crossOriginIsolated) {
    then();
    return;
  }
  let timer;
  const observer = new PerformanceObserver((marks) => {
    if (marks.getEntriesByName('orvex-uciok').length === 0) return;
    observer.disconnect();
    clearTimeout(timer);
    then();
  });
  observer.observe({ type: 'mark', buffered: true });
  timer = setTimeout(() => {
    observer.disconnect();
    then();
  }, 10000);
}
