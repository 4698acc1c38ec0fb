// The page's life cycle as the game's: a hidden page is the background (the
// game stops its frames and its level clock and pauses the music), a visible
// one the foreground. The browser's Back button reaches the game's back
// handler through one guard entry in the page's history, so it never leaves
// the page by surprise. Escape and Backspace already reach the game through
// SDL's keyboard handler, so they are not sent a second time here. Audio
// starts suspended in browsers: the first touch or key resumes it. Addresses
// the game opens go to a new tab with no opener.
(function () {
  'use strict';
  const page = (window.HalcyraPage = window.HalcyraPage || {});

  // The player's messages (notice.js) and the offline copy (offline.js) come
  // with the page; a page that does not list them gets them from here.
  for (const name of ['notice', 'offline']) {
    if (page[name] || document.querySelector(`script[src$="${name}.js"]`)) continue;
    const script = document.createElement('script');
    script.src = name + '.js';
    document.head.appendChild(script);
  }

  // Every audio context the game makes, so that a gesture can resume it. This
  // runs before the game's script, which makes its contexts later.
  const contexts = new Set();
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Base = window[name];
    if (typeof Base !== 'function') continue;
    const Tracked = class extends Base {
      constructor(...args) {
        super(...args);
        contexts.add(this);
      }
    };
    try {
      window[name] = Tracked;
    } catch (e) {
      // a read-only global: contexts made through it are not resumed here
    }
  }

  function resumeAudio() {
    for (const context of contexts) if (context.state === 'suspended') context.resume().catch(() => {});
  }
  for (const type of ['pointerdown', 'touchstart', 'touchend', 'keydown', 'mousedown']) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  }

  let Module = null;
  let hidden = null;
  let ended = false;
  const counts = { back: 0, background: 0, foreground: 0 };

  function setBackground(now) {
    if (now === hidden || !Module || !Module._halcyra_set_background) return;
    hidden = now;
    counts[now ? 'background' : 'foreground']++;
    Module._halcyra_set_background(now ? 1 : 0);
  }
  function onVisibility() {
    setBackground(document.visibilityState === 'hidden');
  }

  // History: the page sits on a guard entry above its own. Back pops the
  // guard (popstate) and the game gets its back key; the guard is put back at
  // the next touch or key, since browsers skip entries pushed without a user
  // gesture when the player presses Back.
  const GUARD = { halcyra: 'guard' };
  let guarded = false;
  function pushGuard() {
    if (guarded || ended) return;
    guarded = true;
    history.pushState(GUARD, '');
  }
  function onPopState() {
    if (history.state && history.state.halcyra === 'guard') {
      guarded = true; // forward again onto the guard
      return;
    }
    guarded = false;
    if (ended) return;
    if (page.dialog && page.dialog.isOpen()) {
      page.dialog.cancel();
      return;
    }
    back();
  }
  function back() {
    if (!Module || !Module._halcyra_back) return;
    counts.back++;
    Module._halcyra_back();
  }

  function openUrl(address) {
    let url;
    try {
      url = new URL(String(address));
    } catch (e) {
      console.warn('Links: not an address: ' + address);
      return false;
    }
    if (!['http:', 'https:', 'mailto:'].includes(url.protocol)) {
      console.warn('Links: only http, https and mailto addresses are opened: ' + address);
      return false;
    }
    const opened = window.open(url.href, '_blank', 'noopener,noreferrer');
    // With noopener the result is always null, so a blocked window cannot be
    // told apart; the player gets the address to open if one was blocked.
    if (opened === null && url.protocol !== 'mailto:' && page.notice && navigator.userActivation && !navigator.userActivation.isActive) {
      page.notice.show('link:' + url.href, 'The browser blocked a new tab. Open it here:', url.href);
    }
    return true;
  }

  // The game has ended (Back on the title): the next Back leaves the page.
  function gameEnded() {
    ended = true;
    if (guarded) {
      guarded = false;
      history.back();
    }
  }

  // The hooks the game calls; set before main.
  function hook(module) {
    Module = module;
    Module.halcyra = Module.halcyra || {};
    Module.halcyra.openUrl = openUrl;
    Module.halcyra.ended = gameEnded;
    const stopped = Module.halcyra.onStop;
    Module.halcyra.onStop = (status, frame) => {
      gameEnded();
      if (stopped) stopped(status, frame);
    };
  }

  // The page's events, once the game runs.
  function listen() {
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('pagehide', () => setBackground(true));
    window.addEventListener('pageshow', onVisibility);
    window.addEventListener('popstate', onPopState);
    // Events that give the page a user activation (a touch's is its end).
    for (const type of ['pointerup', 'touchend', 'mousedown', 'keydown'])
      window.addEventListener(type, pushGuard, { capture: true, passive: true });
    history.replaceState({ halcyra: 'page' }, '');
    hidden = false;
    onVisibility();
  }

  function attach(module) {
    hook(module);
    listen();
  }

  if (window.HalcyraBoot) {
    window.HalcyraBoot.beforeMain(hook);
    window.HalcyraBoot.afterMain(() => {
      if (!ended) listen();
    });
  }

  page.lifecycle = {
    attach,
    openUrl,
    counts: () => Object.assign({}, counts),
    audioStates: () => Array.from(contexts, (c) => c.state),
  };
})();
