// One tab of the game writes the store. The first tab takes an exclusive Web
// Lock for as long as it lives; a tab that finds the lock taken is a second
// tab: the player is told, and its storage stays read-only (it shows the saved
// progress but never writes its own copy back over the first tab's).
//
// Without Web Locks (an insecure context such as http://<address> on a phone,
// or an older browser) a BroadcastChannel does it: a starting tab asks who is
// there, and a tab already running answers. Two tabs that start in the same
// instant both wait, and the one with the later start gives way.
(function () {
  'use strict';
  const page = (window.HalcyraPage = window.HalcyraPage || {});

  const LOCK = 'halcyra-store';
  const CHANNEL = 'halcyra-tabs';
  const ANSWER_WAIT_MS = 300;
  const TOLD =
    'Halcyra is already open in another tab. Progress made in this tab will not be kept: ' +
    'play in the other tab, or close it and reload this one.';
  const FREED = 'The other tab of Halcyra has closed. Reload this page to keep your progress here.';

  const me = { id: Math.random().toString(36).slice(2), started: performance.timeOrigin + performance.now() };
  let result = null;

  function tell(text, kind) {
    if (page.notice) page.notice.show(kind, text);
    console.warn('Tabs: ' + text);
  }

  function viaLocks() {
    return new Promise((resolve) => {
      navigator.locks
        .request(LOCK, { ifAvailable: true }, (lock) => {
          if (!lock) {
            resolve(false);
            return undefined;
          }
          resolve(true);
          return new Promise(() => {}); // held until the page goes away
        })
        .catch(() => resolve(null));
    });
  }

  // The second tab learns when the first has gone, and says so; it stays
  // read-only, since its copy of the store is older than what the other wrote.
  function watchLockFree() {
    navigator.locks
      .request(LOCK, () => {
        tell(FREED, 'tabs-freed');
      })
      .catch(() => {});
  }

  function viaChannel() {
    return new Promise((resolve) => {
      const channel = new BroadcastChannel(CHANNEL);
      let primary = null;
      const senior = (message) => message.started < me.started || (message.started === me.started && message.id < me.id);
      channel.onmessage = (event) => {
        const message = event.data || {};
        if (message.kind === 'hello' && message.id !== me.id && primary !== false) {
          // An older tab (or one already playing) keeps the store.
          channel.postMessage({ kind: 'here', id: me.id, started: me.started, playing: primary === true });
          // An older tab still asking gives way to no one: this one does. Its
          // hello may be the only word from it (its channel opened after our
          // hello went out, so it never answers ours).
          if (primary === null && senior(message)) {
            primary = false;
            resolve(false);
          }
        } else if (message.kind === 'here' && message.id !== me.id) {
          const older = message.playing || senior(message);
          if (older && primary !== false) {
            const was = primary;
            primary = false;
            if (was === null) resolve(false);
            else {
              // Demoted after a simultaneous start: stop writing from here on.
              tell(TOLD, 'tabs');
              if (page.storage) page.storage.stopWriting();
            }
            if (result) result.primary = false;
          }
        }
      };
      channel.postMessage({ kind: 'hello', id: me.id, started: me.started });
      setTimeout(() => {
        if (primary === null) {
          primary = true;
          resolve(true);
        }
      }, ANSWER_WAIT_MS);
    });
  }

  // Resolves { primary, via }. Ask once; later calls give the same answer.
  async function claim() {
    if (result) return result;
    let primary = null;
    let via = 'none';
    if (navigator.locks && navigator.locks.request) {
      primary = await viaLocks();
      via = 'locks';
      if (primary === false) watchLockFree();
    }
    if (primary === null && typeof BroadcastChannel === 'function') {
      primary = await viaChannel();
      via = 'channel';
    }
    if (primary === null) primary = true; // nothing to ask: the only tab we can know of
    result = { primary, via };
    if (!primary) tell(TOLD, 'tabs');
    return result;
  }

  page.tabs = { claim, result: () => result };
})();
