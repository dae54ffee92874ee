// The player's files: "Export my files" downloads them as one ZIP; "Import course files"
// brings a course designer's files into the game directory.
import { IMPORTED } from './end.js';
import { $, download, status, store, stored } from './util.js';
import { zip } from './zip.js';

// The player's own files: high scores and edited courses of the game directory, and the
// recorded flights behind the high scores (as replays/COURSE-NN.flight, where the desktop
// game keeps them), which the desktop's kalven-tool verifies and turns into GIFs.
const playerFile = name => /\.(HI|OBJ)$/i.test(name);

function exportFiles() {
  const files = Module.kalven ? [...Module.kalven.listFiles().filter(([name]) => playerFile(name)),
                                 ...Module.kalven.listRecordings()] : [];
  if (files.length === 0) {
    status('There are no high scores, recorded flights or edited courses to export yet.');
    return;
  }
  download(zip(files), 'kalven-files.zip');
  const recordings = files.some(([name]) => name.startsWith('replays/'));
  status('Exported ' + files.map(([name]) => name).join(', ') + '.' +
         (recordings ? ' Unpacked in a game directory with the same course files, a recorded ' +
                       'flight is checked by "kalven-tool replay replays/FILE.flight --verify" ' +
                       'and made into a GIF by "--gif OUT.gif".' : ''));
}

// The kinds of file a course is made of; a name must also be a plain file name, as the
// game demands of the course names in "levels".
const courseFile = name => /^(levels|OBJECTS|COLORS|[^/\\]+\.(TRN|COL|OBJ))$/.test(name);
const plainName = name => name !== '.' && name !== '..' && !/[\/\\\x00-\x1f\x7f]/.test(name);

async function importFiles() {
  const picked = Array.from($('import').files);
  $('import').value = '';
  const done = [], refused = [], kept = [];
  const existing = new Map(Module.kalven.listFiles());
  for (const f of picked) {
    if (!plainName(f.name) || !courseFile(f.name)) {
      refused.push(f.name);
      continue;
    }
    const bytes = new Uint8Array(await f.arrayBuffer());
    // A file of the game directory (an edited course) is replaced only when the player says so.
    const old = existing.get(f.name);
    const same = old && old.length === bytes.length && old.every((b, i) => b === bytes[i]);
    if (old && !same && !confirm('Replace your ' + f.name + ' with the imported one?')) {
      kept.push(f.name);
      continue;
    }
    await Module.kalven.writeFile(f.name, bytes);
    done.push(f.name);
  }
  store(IMPORTED, [...new Set([...stored(IMPORTED), ...done])]);
  let text = done.length ? 'Imported ' + done.join(', ') + '; reload the page to play them.' : '';
  if (kept.length)
    text += (text ? ' ' : '') + 'Kept your own ' + kept.join(', ') + '.';
  if (refused.length)
    text += (text ? ' ' : '') + 'Refused (not a course file): ' + refused.join(', ') + '.';
  status(text);
}

export function setUpFiles() {
  $('export').addEventListener('click', exportFiles);
  $('import-button').addEventListener('click', () => $('import').click());
  $('import').addEventListener('change', importFiles);
}
