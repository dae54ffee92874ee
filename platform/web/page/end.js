// The end page over the game's screen: what happened, the last lines the program printed,
// a way to start again and, after an error, one without the imported files.
import { $, store, stored } from './util.js';

export const IMPORTED = 'kalven-imported', DROP = 'kalven-drop';
const outputLines = [];  // the program's latest output, shown on the end page

export function remember(text) {
  outputLines.push(text);
  if (outputLines.length > 12)
    outputLines.shift();
}

export const recentLines = () => outputLines.slice();

export function showEnd(title, error) {
  $('end-title').textContent = title;
  $('end-lines').textContent = error ? outputLines.join('\n') : '';
  $('restart-clean').hidden = !error || stored(IMPORTED).length === 0;
  $('end').hidden = false;
  $('restart').focus();
}

export function setUpEnd() {
  window.addEventListener('error', e => {
    if ($('end').hidden)
      showEnd('The page failed: ' + e.message, true);
  });
  $('restart').addEventListener('click', () => location.reload());
  $('restart-clean').addEventListener('click', () => {
    store(DROP, stored(IMPORTED));
    store(IMPORTED, []);
    location.reload();
  });
}
