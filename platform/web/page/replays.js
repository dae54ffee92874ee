// The recordings behind the halls of fame: a list with "Watch" and "Race this ghost",
// and a recording file opened to watch. Each starts the page again with the request for
// the game's next run (a watched flight is a run of its own, as on the desktop).
import { $, status } from './util.js';

const START = 'kalven-start', SAID = 'kalven-said';
const FILE_IN_TMP = '/tmp/kalven-watch.flight';
const LARGEST_FILE = 3 << 20;  // what the page can hand to its next run

function startAgainWith(request) {
  try {
    sessionStorage.setItem(START, JSON.stringify(request));
  } catch {
    status('The browser keeps nothing for the page\'s next start: the recording cannot be opened.');
    return;
  }
  location.reload();
}

// Called before the game loads: this run's request, if the page made one, for the game.
export function takeStartRequest() {
  let request = null;
  try {
    request = JSON.parse(sessionStorage.getItem(START) || 'null');
    sessionStorage.removeItem(START);
    const said = sessionStorage.getItem(SAID);
    sessionStorage.removeItem(SAID);
    if (said)
      status(said);
  } catch {
    // no session storage: no request
  }
  if (!request)
    return;
  if (request.file) {
    const bytes = Uint8Array.from(atob(request.file), c => c.charCodeAt(0));
    Module.preRun = [() => FS.writeFile(FILE_IN_TMP, bytes)];
    Module.start = { watch: FILE_IN_TMP };
    status('Watching ' + request.name + ': Space pauses, cursor left and right change the speed, Esc stops.');
  } else if (request.watch) {
    Module.start = { watch: request.watch };
    status('Watching ' + request.watch + ': Space pauses, cursor left and right change the speed, Esc stops.');
  } else if (request.race) {
    Module.start = { race: request.race };
    status('Racing the ghost of ' + request.race + ': Enter flies the course. A reload flies without it.');
  }
}

// After a watched flight the page starts again, with what the game said about it.
export function watchEnded(lines) {
  if (!Module.start || !Module.start.watch)
    return false;
  const said = lines.filter(l => /^(Replay:|kalven:)/.test(l)).join(' ');
  try {
    sessionStorage.setItem(SAID, said || 'The recording was watched.');
  } catch {
    // nothing kept: the page starts again all the same
  }
  location.reload();
  return true;
}

export function showReplays() {
  const rows = Module.kalven.listReplays();
  const body = $('replay-list').tBodies[0];
  body.replaceChildren(...rows.map(r => {
    const tr = document.createElement('tr');
    for (const text of [r.course, r.entry, r.name, r.time]) {
      const td = document.createElement('td');
      td.textContent = text;
      tr.append(td);
    }
    const td = document.createElement('td');
    const button = (label, request) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.setAttribute('aria-label', `${label}: ${r.course}, entry ${r.entry}, ${r.name}`);
      b.addEventListener('click', () => startAgainWith(request));
      td.append(b, ' ');
    };
    button('Watch', { watch: `${r.course}:${r.entry}` });
    button('Race this ghost', { race: `${r.course}:${r.entry}` });
    tr.append(td);
    return tr;
  }));
  $('replay-list').hidden = rows.length === 0;
  $('no-replays').hidden = rows.length > 0;
}

export function setUpReplays() {
  $('open-flight').addEventListener('click', () => $('flight-file').click());
  $('flight-file').addEventListener('change', async () => {
    const f = $('flight-file').files[0];
    $('flight-file').value = '';
    if (!f)
      return;
    if (f.size > LARGEST_FILE) {
      status(`${f.name} is too large for a recording (${Math.round(f.size / 1024)} KB).`);
      return;
    }
    const bytes = new Uint8Array(await f.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    startAgainWith({ file: btoa(text), name: f.name });
  });
}
