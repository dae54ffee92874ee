// The game by touch: on a touch screen, keys to press with the fingers beside or over the
// picture, the ones that fit what the game waits for (a flight: Keyboard 1's keys and
// Esc, and the editor's on demand; the menus: the cursor keys, Enter, Esc, E, H, F1; the
// name entry: the system's keyboard, Enter and Backspace; a yes/no question: Y and N).
// Each is a key held while touched, taken exactly as the keyboard's, several at once. The
// controls hide when a key or a gamepad is used and come back at the next touch. While
// they show, a touch on the game neither scrolls nor zooms the page.
import { $ } from './util.js';

// USB HID usage ids, as the game's key path takes them.
const HID = { up: 82, down: 81, left: 80, right: 79, enter: 40, esc: 41, backspace: 42,
              slash: 56, period: 55, f1: 58 };
const letter = ch => 4 + ch.charCodeAt(0) - 65;

// [label, usage id, spoken name, modes, cluster]. The left cluster is a cross of the
// cursor keys; the right one holds the rest.
const KEYS = [
  ['\u2191', HID.up, 'cursor up (in a flight: sink)', 'flight menu', 'up'],
  ['\u2190', HID.left, 'cursor left (turn left)', 'flight menu', 'left'],
  ['\u2192', HID.right, 'cursor right (turn right)', 'flight menu', 'right'],
  ['\u2193', HID.down, 'cursor down (in a flight: climb)', 'flight menu', 'down'],
  ['+', HID.slash, 'thrust up', 'flight', 'side'],
  ['\u2212', HID.period, 'thrust down', 'flight', 'side'],
  ['Enter', HID.enter, 'Enter', 'menu name', 'side'],
  ['\u232B', HID.backspace, 'Backspace', 'name', 'side'],
  ['Y', letter('Y'), 'Y (yes)', 'answer', 'side'],
  ['N', letter('N'), 'N (no)', 'answer', 'side'],
  ['E', letter('E'), 'E: an editing flight', 'menu', 'side'],
  ['H', letter('H'), 'H: the hall of fame', 'menu', 'side'],
  ['F1', HID.f1, 'F1: help', 'menu', 'side'],
  ['Esc', HID.esc, 'Esc', 'flight menu answer', 'side'],
  // The editor's keys, shown by the Edit switch in a flight.
  ...[...'NKMPLHO'].map(ch => [ch, letter(ch), 'editor key ' + ch, 'editor', 'editor']),
];

let touch, input;
let mode = 'menu';

function send(hid, pressed) {
  if (Module._kalven_touch_key) {
    Module._kalven_touch_key(hid, pressed ? 1 : 0);
    Module.kalven.keyCame();
  }
}

function tap(hid) {
  send(hid, true);
  send(hid, false);
}

// A button of the controls: its label, its name for screen readers, the modes it shows in
// and its place.
function makeButton(label, name, modes, place) {
  const key = document.createElement('div');
  key.className = 'key';
  key.dataset.place = place;
  key.dataset.modes = modes;
  key.setAttribute('role', 'button');
  key.setAttribute('aria-label', name);
  key.textContent = label;
  return key;
}

// A key held while any finger is on it; a finger that slides off still holds it.
function makeKey([label, hid, name, modes, place]) {
  const key = makeButton(label, name, modes, place);
  const fingers = new Set();
  key.addEventListener('pointerdown', e => {
    e.preventDefault();
    key.setPointerCapture(e.pointerId);
    if (fingers.size === 0) {
      send(hid, true);
      key.classList.add('down');
    }
    fingers.add(e.pointerId);
  });
  const lift = e => {
    if (!fingers.delete(e.pointerId) || fingers.size > 0)
      return;
    send(hid, false);
    key.classList.remove('down');
  };
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
    key.addEventListener(type, lift);
  // Hidden, the controls let go of every key they hold.
  key.letGo = () => {
    if (fingers.size === 0)
      return;
    fingers.clear();
    send(hid, false);
    key.classList.remove('down');
  };
  return key;
}

function makeSwitch(label, name, modes, place, action) {
  const key = makeButton(label, name, modes, place);
  key.addEventListener('pointerdown', e => {
    e.preventDefault();
    action(key);
  });
  return key;
}

// The system's keyboard types into a hidden field; what it types goes to the game, and
// the field keeps only a filler, so that Backspace always has something to take.
const FILLER = '  ';
function setUpTyping() {
  input = document.createElement('input');
  input.id = 'touch-text';
  Object.assign(input, { autocomplete: 'off', spellcheck: false, enterKeyHint: 'done' });
  input.setAttribute('autocapitalize', 'characters');
  input.setAttribute('aria-label', 'Your name');
  input.value = FILLER;
  input.addEventListener('input', () => {
    const typed = input.value;
    if (typed.length < FILLER.length)
      tap(HID.backspace);
    else
      for (const ch of typed.slice(FILLER.length))
        if (Module._kalven_touch_text) {
          Module._kalven_touch_text(ch.codePointAt(0));
          Module.kalven.keyCame();
        }
    input.value = FILLER;
    input.setSelectionRange(FILLER.length, FILLER.length);
  });
  input.addEventListener('keydown', e => {
    if (e.key === 'Enter') {
      e.preventDefault();
      tap(HID.enter);
    }
  });
  document.body.appendChild(input);
}

function showKeyboard() {
  input.focus({ preventScroll: true });
  input.setSelectionRange(FILLER.length, FILLER.length);
}

function setMode(next) {
  mode = next;
  touch.dataset.mode = mode;
  if (mode === 'name' && touch.classList.contains('on'))
    showKeyboard();
  else if (document.activeElement === input)
    input.blur();
}

function show(on) {
  if (!on)
    for (const key of touch.querySelectorAll('.key'))
      if (key.letGo)
        key.letGo();
  document.body.classList.toggle('touching', on);
  touch.classList.toggle('on', on);
}

export function setUpTouch() {
  touch = document.createElement('div');
  touch.id = 'touch';
  touch.dataset.mode = mode;
  const cross = document.createElement('div');
  cross.className = 'cluster cross-keys';
  const side = document.createElement('div');
  side.className = 'cluster side-keys';
  const editor = document.createElement('div');
  editor.className = 'cluster editor-keys';
  for (const k of KEYS)
    (k[4] === 'side' ? side : k[4] === 'editor' ? editor : cross).appendChild(makeKey(k));
  side.appendChild(makeSwitch('\u2328', 'the keyboard, to type your name', 'name', 'side', showKeyboard));
  side.appendChild(makeSwitch('Edit', 'the editor\'s keys', 'flight', 'side',
                              key => key.classList.toggle('down', touch.classList.toggle('editing'))));
  touch.append(cross, editor, side);
  $('stage').after(touch);
  setUpTyping();

  Module.onInputMode = setMode;
  Module.onPadUsed = () => show(false);
  window.addEventListener('keydown', e => { if (e.target !== input) show(false); }, true);
  window.addEventListener('pointerdown', e => { if (e.pointerType === 'touch') show(true); }, true);
  // No scrolling, zooming or long-press menus from a touch on the game while it is touched.
  for (const el of [$('stage'), touch])
    el.addEventListener('touchstart', e => { if (touch.classList.contains('on')) e.preventDefault(); },
                        { passive: false });
  show(navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches);
}
