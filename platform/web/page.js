// The page around the game: sets up the game's module (canvas, output, end of the
// program, storage messages) before kalven.js loads, and runs the buttons.
'use strict';

const $ = id => document.getElementById(id);
const canvas = $('canvas');
const outputLines = [];  // the program's latest output, shown on the end page

function remember(text) {
  outputLines.push(text);
  if (outputLines.length > 12)
    outputLines.shift();
}

function status(text) {
  $('status').textContent = text || '';
}

// The names of imported files, kept so that the end page can take them out again when
// the game cannot read them. The browser may refuse local storage: then there is no list.
const IMPORTED = 'kalven-imported', DROP = 'kalven-drop';
function stored(key) {
  try {
    return JSON.parse(localStorage.getItem(key) || '[]');
  } catch {
    return [];
  }
}
function store(key, list) {
  try {
    if (list.length)
      localStorage.setItem(key, JSON.stringify(list));
    else
      localStorage.removeItem(key);
  } catch {
    // no local storage: nothing to remember
  }
}

// The end page: what happened, the last lines the program printed, a way to start again
// and, after an error, one without the imported files.
function showEnd(title, error) {
  $('end-title').textContent = title;
  $('end-lines').textContent = error ? outputLines.join('\n') : '';
  $('restart-clean').hidden = !error || stored(IMPORTED).length === 0;
  $('end').hidden = false;
  $('restart').focus();
}

var Module = {
  canvas: canvas,
  uncapped: new URLSearchParams(location.search).has('uncapped'),
  print: text => { console.log(text); remember(text); },
  printErr: text => { console.warn(text); remember(text); },
  onExit: code => code === 0 ? showEnd('You have left the game.', false)
                             : showEnd('The game stopped with an error (status ' + code + '):', true),
  onAbort: what => showEnd('The game crashed (' + what + '):', true),
  onStorage: message => { $('storage').textContent = message || ''; },
  dropFiles: stored(DROP),
};
store(DROP, []);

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

// A click anywhere on the page is enough to play: the keys go to the window, and buttons
// give the focus back after use so that Enter and Space do not press them again.
canvas.addEventListener('click', () => canvas.focus());
for (const b of document.querySelectorAll('button'))
  b.addEventListener('click', () => { if (b.id !== 'restart') canvas.focus(); });
window.addEventListener('load', () => canvas.focus());

function toggleFullscreen() {
  if (document.fullscreenElement)
    document.exitFullscreen();
  else
    $('screen').requestFullscreen().catch(() => status('Full screen was refused by the browser.'));
}
$('fullscreen').addEventListener('click', toggleFullscreen);
// F11 is the game's full-screen key, as on the desktop: the page takes it first.
window.addEventListener('keydown', e => {
  if (e.code === 'F11') {
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat)
      toggleFullscreen();
  }
}, true);
window.addEventListener('keyup', e => {
  if (e.code === 'F11')
    e.stopImmediatePropagation();
}, true);

$('uncapped').checked = Module.uncapped;
$('uncapped').addEventListener('change', () => {
  const url = new URL(location.href);
  if ($('uncapped').checked)
    url.searchParams.set('uncapped', '');
  else
    url.searchParams.delete('uncapped');
  location.href = url.toString();
});

// --- Export: the player's files as one ZIP archive (stored, no compression) -----------

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k)
    c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes)
    c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

function zip(files) {
  const parts = [], central = [];
  let offset = 0;
  for (const [name, data] of files) {
    const nameBytes = new TextEncoder().encode(name);
    const crc = crc32(data);
    const header = (signature, extra) => {
      const h = new DataView(new ArrayBuffer(extra ? 46 : 30));
      let p = 0;
      const u16 = v => { h.setUint16(p, v, true); p += 2; };
      const u32 = v => { h.setUint32(p, v, true); p += 4; };
      u32(signature);
      if (extra)
        u16(20);              // made by
      u16(20); u16(0); u16(0); // version needed, flags, stored
      u16(0); u16(0x21);       // time, date (1980-01-01)
      u32(crc); u32(data.length); u32(data.length);
      u16(nameBytes.length); u16(0);
      if (extra) {
        u16(0); u16(0); u16(0); u32(0); u32(offset);
      }
      return new Uint8Array(h.buffer);
    };
    const local = header(0x04034B50, false);
    parts.push(local, nameBytes, data);
    central.push(header(0x02014B50, true), nameBytes);
    offset += local.length + nameBytes.length + data.length;
  }
  const centralSize = central.reduce((n, a) => n + a.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054B50, true);
  end.setUint16(8, files.length, true);
  end.setUint16(10, files.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, new Uint8Array(end.buffer)], {type: 'application/zip'});
}

// The player's own files: high scores and edited courses of the game directory, and the
// recorded flights behind the high scores (as replays/COURSE-NN.flight, where the desktop
// game keeps them), which the desktop's kalven-tool verifies and turns into GIFs.
const playerFile = name => /\.(HI|OBJ)$/i.test(name);

$('export').addEventListener('click', () => {
  const files = Module.kalven ? [...Module.kalven.listFiles().filter(([name]) => playerFile(name)),
                                 ...Module.kalven.listRecordings()] : [];
  if (files.length === 0) {
    status('There are no high scores, recorded flights or edited courses to export yet.');
    return;
  }
  const a = document.createElement('a');
  a.href = URL.createObjectURL(zip(files));
  a.download = 'kalven-files.zip';
  a.click();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  const recordings = files.some(([name]) => name.startsWith('replays/'));
  status('Exported ' + files.map(([name]) => name).join(', ') + '.' +
         (recordings ? ' Unpacked in a game directory with the same course files, a recorded ' +
                       'flight is checked by "kalven-tool replay replays/FILE.flight --verify" ' +
                       'and made into a GIF by "--gif OUT.gif".' : ''));
});

// --- Import: a course designer's files into the game directory ------------------------

// The kinds of file a course is made of; a name must also be a plain file name, as the
// game demands of the course names in "levels".
const courseFile = name => /^(levels|OBJECTS|COLORS|[^/\\]+\.(TRN|COL|OBJ))$/.test(name);
const plainName = name => name !== '.' && name !== '..' && !/[\/\\\x00-\x1f\x7f]/.test(name);

$('import').addEventListener('change', async () => {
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
  canvas.focus();
});
