// The page around the game: the game's module (canvas, output, end of the program,
// storage messages) set up before kalven.js loads, and the page's parts.
import { DROP, recentLines, remember, setUpEnd, showEnd } from './end.js';
import { setUpFiles } from './files.js';
import { setUpOnline } from './online.js';
import { loadProgram } from './loading.js';
import { afterFirstPicture, newerBuildFirst } from './offline.js';
import { setUpReplays, showReplays, takeStartRequest, watchEnded } from './replays.js';
import { setUpSettings, showSettings } from './settings.js';
import { setUpScreen } from './screen.js';
import { browserCanPlay } from './support.js';
import { setUpTabs } from './tabs.js';
import { setUpTouch } from './touch.js';
import { $, store, stored } from './util.js';

window.Module = {
  canvas: $('canvas'),
  uncapped: new URLSearchParams(location.search).has('uncapped'),
  print: text => { console.log(text); remember(text); },
  printErr: text => { console.warn(text); remember(text); },
  onExit: code => code === 0 ? watchEnded(recentLines()) || showEnd('You have left the game.', false)
                             : showEnd('The game stopped with an error (status ' + code + '):', true),
  onAbort: what => showEnd('The game crashed (' + what + '):', true),
  onStorage: message => { $('storage').textContent = message || ''; },
  dropFiles: stored(DROP),
};
store(DROP, []);

setUpEnd();
setUpScreen();
setUpFiles();
setUpTabs();
setUpTouch();
setUpOnline();

setUpReplays();
setUpSettings();
takeStartRequest();

// Once the game runs, the lists that come from its files; again after each save.
function showFromFiles() {
  showReplays();
  showSettings();
}
Module.onFilesChanged = showFromFiles;
if (browserCanPlay())
  loadProgram(newerBuildFirst(), () => {
    showFromFiles();
    afterFirstPicture();
  });
