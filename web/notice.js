// Short messages to the player above the game (storage refused, a second tab,
// a blocked link). Each kind is shown at most once per page; the player can
// close it, and the game keeps its touches everywhere else.
(function () {
  'use strict';
  const page = (window.HalcyraPage = window.HalcyraPage || {});
  const shown = new Map();

  function area() {
    let box = document.getElementById('halcyra-notices');
    if (!box) {
      box = document.createElement('div');
      box.id = 'halcyra-notices';
      box.setAttribute('role', 'status');
      box.setAttribute('aria-live', 'polite');
      Object.assign(box.style, {
        position: 'fixed', top: '0', left: '0', right: '0', zIndex: '20',
        display: 'flex', flexDirection: 'column', alignItems: 'center', gap: '6px',
        padding: '8px', pointerEvents: 'none', font: '15px/1.35 sans-serif',
      });
      document.body.appendChild(box);
    }
    return box;
  }

  // kind: a stable name ('storage', 'tabs', ...); the first message of a kind
  // wins, later ones of the same kind are dropped. `link` adds an address the
  // player can open themselves (a new tab, no opener).
  function show(kind, text, link) {
    if (shown.has(kind)) return shown.get(kind);
    const note = document.createElement('div');
    note.className = 'halcyra-notice';
    note.dataset.kind = kind;
    Object.assign(note.style, {
      maxWidth: '36em', background: 'rgba(10, 20, 40, 0.92)', color: '#e8f4ff',
      border: '1px solid #3cf', borderRadius: '6px', padding: '8px 12px',
      pointerEvents: 'auto', display: 'flex', gap: '10px', alignItems: 'flex-start',
    });
    const words = document.createElement('span');
    words.textContent = text;
    note.appendChild(words);
    if (link) {
      const a = document.createElement('a');
      a.href = link;
      a.target = '_blank';
      a.rel = 'noopener noreferrer';
      a.textContent = link;
      a.style.color = '#7ef';
      words.appendChild(document.createTextNode(' '));
      words.appendChild(a);
    }
    const close = document.createElement('button');
    close.type = 'button';
    close.textContent = '\u00d7';
    close.setAttribute('aria-label', 'Close');
    Object.assign(close.style, { background: 'none', border: '0', color: '#e8f4ff', font: 'inherit', cursor: 'pointer' });
    close.addEventListener('click', () => note.remove());
    note.appendChild(close);
    area().appendChild(note);
    shown.set(kind, note);
    return note;
  }

  page.notice = { show, shown: (kind) => shown.has(kind) };
})();
