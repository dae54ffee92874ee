// Another tab of this browser plays: this one waits (the game's module holds back until
// it may play) and offers to take over.
import { $ } from './util.js';

export function setUpTabs() {
  Module.onOtherTab = waiting => {
    $('other-tab').hidden = !waiting;
    if (waiting)
      $('play-here').focus();
    else if ([$('play-here'), document.body, null].includes(document.activeElement))
      $('canvas').focus();
  };
  $('play-here').addEventListener('click', () => {
    $('play-here').disabled = true;
    $('play-here').textContent = 'Waiting for the other tab to hand over…';
    Module.kalven.takeOver();
  });
}
