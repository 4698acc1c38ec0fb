// The game's confirmation (the reset of all progress) as an overlay on the
// page. "No" holds the focus and is what Enter, Escape and the browser's Back
// give; only a deliberate press of "Yes" answers yes. The answer goes back
// through _halcyra_dialog_answer. While the overlay is open no key or touch
// reaches the game: keys are caught on the window before any other listener.
(function () {
  'use strict';
  const page = (window.HalcyraPage = window.HalcyraPage || {});

  let Module = null;
  let open = null; // { root, yes, no }

  function answer(yes) {
    if (!open) return;
    const current = open;
    open = null;
    current.root.remove();
    const canvas = document.querySelector('canvas');
    if (canvas && canvas.focus) canvas.focus({ preventScroll: true });
    if (Module && Module._halcyra_dialog_answer) Module._halcyra_dialog_answer(yes ? 1 : 0);
  }

  function onKey(event) {
    if (!open) return;
    event.stopImmediatePropagation();
    if (event.type !== 'keydown') return;
    if (event.key === 'Escape' || event.key === 'Backspace') {
      event.preventDefault();
      answer(false);
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      answer(document.activeElement === open.yes);
    } else if (event.key === 'Tab' || event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
      event.preventDefault();
      (document.activeElement === open.no ? open.yes : open.no).focus();
    }
  }
  // Registered at load, before the game's own listeners, in the capture phase.
  for (const type of ['keydown', 'keyup', 'keypress']) window.addEventListener(type, onKey, true);

  function button(text) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    Object.assign(b.style, {
      font: 'inherit', minWidth: '6em', padding: '10px 18px', borderRadius: '6px',
      border: '1px solid #3cf', background: '#123', color: '#e8f4ff', cursor: 'pointer',
    });
    return b;
  }

  function show(title, message) {
    if (open) answer(false); // one question at a time; an unanswered one is a no
    const root = document.createElement('div');
    root.id = 'halcyra-dialog';
    Object.assign(root.style, {
      position: 'fixed', inset: '0', zIndex: '30', display: 'flex', alignItems: 'center', justifyContent: 'center',
      background: 'rgba(0, 0, 0, 0.6)', font: '17px/1.4 sans-serif', touchAction: 'none',
    });
    const box = document.createElement('div');
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-labelledby', 'halcyra-dialog-title');
    box.setAttribute('aria-describedby', 'halcyra-dialog-message');
    Object.assign(box.style, {
      background: '#0a1428', color: '#e8f4ff', border: '1px solid #3cf', borderRadius: '10px',
      padding: '18px 22px', maxWidth: '26em', margin: '12px',
    });
    const heading = document.createElement('h2');
    heading.id = 'halcyra-dialog-title';
    heading.textContent = String(title);
    heading.style.margin = '0 0 8px';
    heading.style.fontSize = '1.2em';
    const text = document.createElement('p');
    text.id = 'halcyra-dialog-message';
    text.textContent = String(message);
    text.style.margin = '0 0 16px';
    const row = document.createElement('div');
    Object.assign(row.style, { display: 'flex', gap: '12px', justifyContent: 'flex-end' });
    const yes = button('Yes');
    const no = button('No');
    no.style.borderWidth = '2px';
    yes.addEventListener('click', () => answer(true));
    no.addEventListener('click', () => answer(false));
    row.append(yes, no);
    box.append(heading, text, row);
    root.appendChild(box);
    // A touch beside the box is not an answer, and never reaches the game.
    for (const type of ['pointerdown', 'touchstart', 'mousedown']) {
      root.addEventListener(type, (event) => {
        event.stopPropagation();
        if (event.target === root) event.preventDefault();
      });
    }
    document.body.appendChild(root);
    open = { root, yes, no };
    no.focus({ preventScroll: true });
  }

  function attach(module) {
    Module = module;
    Module.halcyra = Module.halcyra || {};
    Module.halcyra.confirm = show;
  }

  page.dialog = { attach, show, isOpen: () => !!open, cancel: () => answer(false) };
  if (window.HalcyraBoot) window.HalcyraBoot.beforeMain(attach);
})();
