// The player's files: "Export my files" downloads them as one ZIP; "Import course files"
// brings a course designer's files, or course packs, into the game directory.
import { DROP, IMPORTED } from './end.js';
import { keepSettings } from './settings.js';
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

// A course pack made by "kalven-tool pack", read, checked and installed by the game's own
// code as kalven-tool install does it; replacing a course's files or seed only when the
// player says so. What it says, and the files it wrote.
const MAX_PACK_BYTES = 16 << 20;  // the reader refuses anything larger, in its own words
async function importPack(f) {
  const bytes = new Uint8Array(await f.slice(0, MAX_PACK_BYTES + 1).arrayBuffer());
  const named = text => text.replaceAll('/tmp/kalven-pack.zip', f.name);
  let r = await Module.kalven.installPack(bytes, false);
  if (r.result === 'ask' && confirm(named(r.problem) + '. Install the pack\'s course over it?'))
    r = await Module.kalven.installPack(bytes, true);
  if (r.result !== 'installed')
    return { said: 'Course pack ' + f.name + ' refused: ' + named(r.problem) + '; nothing was changed.', written: [] };
  if (r.written.length === 0)
    return { said: r.name + ' ("' + r.title + '") from the course pack ' + f.name + ' is installed already: nothing changed.',
             written: [] };
  return { said: 'Installed ' + r.name + ' ("' + r.title + '") from the course pack ' + f.name +
                 '; reload the page to play it.', written: r.written };
}

async function importFiles() {
  const picked = Array.from($('import').files);
  $('import').value = '';
  const done = [], refused = [], kept = [], refusedWhy = [], packs = [];
  let settings = false;
  const existing = new Map(Module.kalven.listFiles());
  for (const f of picked) {
    // Settings as the desktop keeps them: kept only when the game's reader takes them.
    if (f.name === 'kalven.cfg') {
      const reports = f.size > 65536 ? ['kalven.cfg is too large for a settings file.']
                                     : await keepSettings(new Uint8Array(await f.arrayBuffer()));
      if (reports.length)
        refusedWhy.push('kalven.cfg refused, nothing changed: ' + reports.join(' '));
      else
        settings = true;
      continue;
    }
    if (/\.zip$/i.test(f.name)) {
      const pack = await importPack(f);
      packs.push(pack.said);
      store(IMPORTED, [...new Set([...stored(IMPORTED), ...pack.written])]);
      continue;
    }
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
  if (settings)
    text += (text ? ' ' : '') + 'Settings taken from kalven.cfg: they hold from the next flight on.';
  for (const why of [...packs, ...refusedWhy])
    text += (text ? ' ' : '') + why;
  status(text);
}

// The imported course files out again, those of course packs with the list of the courses
// they added (the course list as shipped back); the player's scores and recordings stay.
function removeImported() {
  const names = stored(IMPORTED);
  if (names.length === 0) {
    status('No imported course files to remove.');
    return;
  }
  if (!confirm('Remove the imported course files (' + names.join(', ') + ')? Your scores and recordings stay.'))
    return;
  store(DROP, names);
  store(IMPORTED, []);
  location.reload();
}

export function setUpFiles() {
  $('remove-imported').addEventListener('click', removeImported);
  $('export').addEventListener('click', exportFiles);
  $('import-button').addEventListener('click', () => $('import').click());
  $('import').addEventListener('change', importFiles);
}
