// The game's screen on the page: the focus (the game takes keys only while its canvas
// has it), full screen at 4:3, and the page's own keys on the canvas (F11, F12).
import { $, byPointer, status } from './util.js';

const canvas = $('canvas');

function toggleFullscreen() {
  if (document.fullscreenElement)
    document.exitFullscreen();
  else
    $('screen').requestFullscreen().catch(() => status('Full screen was refused by the browser.'));
}

// In full screen Esc is the browser's way out. Where the browser lets the page keep it
// (the keyboard lock), Esc reaches the game and holding it leaves full screen; elsewhere
// the page says that the first Esc leaves full screen.
async function onFullscreenChange() {
  const lock = navigator.keyboard && navigator.keyboard.lock;
  if (!document.fullscreenElement) {
    if (lock)
      navigator.keyboard.unlock();
    return;
  }
  canvas.focus();
  try {
    if (!lock)
      throw new Error('no keyboard lock');
    await navigator.keyboard.lock(['Escape']);
    status('Full screen: Esc reaches the game; hold Esc to leave full screen.');
  } catch {
    status('Full screen: the first Esc leaves full screen, the next reaches the game.');
  }
}

// The page's keys while the game has the focus; never the game's.
const PAGE_KEYS = {
  F11: toggleFullscreen,
  F12: () => Module.kalven && Module.kalven.screenshot && Module.kalven.screenshot(),
};

export function setUpScreen() {
  // Each load begins with the whole game in sight, also after a reload from further down.
  history.scrollRestoration = 'manual';
  window.scrollTo(0, 0);
  canvas.addEventListener('focus', () => {
    const box = canvas.getBoundingClientRect();
    if (box.top < 0 || box.bottom > window.innerHeight)
      $('game').scrollIntoView({ block: 'start' });
  });
  canvas.addEventListener('click', () => canvas.focus());
  // A button pressed with the pointer gives the game its keys back; from the keyboard the
  // focus stays on the button, so Tab goes on from there.
  for (const b of document.querySelectorAll('#bar button'))
    b.addEventListener('click', e => { if (byPointer(e) && b.id !== 'import-button') canvas.focus(); });
  // The game has the keys from the start, unless the player already went to a control of
  // the page while the last of it was still loading.
  window.addEventListener('load', () => {
    if ([document.body, null].includes(document.activeElement))
      canvas.focus({ preventScroll: true });
  });

  $('fullscreen').addEventListener('click', toggleFullscreen);
  $('screenshot').addEventListener('click', PAGE_KEYS.F12);
  document.addEventListener('fullscreenchange', onFullscreenChange);
  canvas.addEventListener('keydown', e => {
    const action = PAGE_KEYS[e.code];
    if (!action || e.ctrlKey || e.altKey || e.metaKey)
      return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat)
      action();
  }, true);
}
