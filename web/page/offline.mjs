// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page for use offline: registers the service worker that the build writes beside
// index.html (web/offline/service-worker.js). index.html loads this module apart from the
// page's own, which need nothing from it. It registers once the page has loaded, so that the
// worker's fetching of every file comes after the page's own. When a new build's worker takes
// over a page that an older one served, the page loads again, so that no part of it (the
// engine least of all) stays from the older build.
if ('serviceWorker' in navigator) {
  const updating = navigator.serviceWorker.controller !== null;
  let reloaded = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!updating || reloaded) return;
    reloaded = true;
    location.reload();
  });
  const register = () => {
    // Offline, the check for a newer worker fails; the page is served from what is kept.
    navigator.serviceWorker.register(new URL('../service-worker.js', import.meta.url), { updateViaCache: 'none' })
      .catch(() => {});
  };
  if (document.readyState === 'complete') register();
  else addEventListener('load', register, { once: true });
}
