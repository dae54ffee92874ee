// The Online panel, only on a page served by kalven-server (its index.html says so with a
// meta tag; a page served by anything else never touches the network): register a
// player, send each new record's flight as the game keeps it, the course's online table,
// and the online record's ghost to race (--ghost online: the records fetched into the
// game directory's online-ghosts/ at every start).
import { $ } from './util.js';

const ACCOUNT = 'kalven-online', SENT = 'kalven-online-sent', SEND = 'kalven-online-send';
const GHOST_LINE = /^\s*ghost\s*=\s*online\s*(#.*)?$/;
let api = '', account = null, courses = [];

function load(key, fallback) {
  try {
    return JSON.parse(localStorage.getItem(key)) ?? fallback;
  } catch {
    return fallback;
  }
}
function save(key, value) {
  try {
    localStorage.setItem(key, JSON.stringify(value));
  } catch {
    // no local storage: remembered until the page closes
  }
}

async function call(path, options = {}) {
  try {
    const r = await fetch(api + path, options);
    const type = r.headers.get('Content-Type') || '';
    return { status: r.status, body: type.startsWith('application/json') ? await r.json() : new Uint8Array(await r.arrayBuffer()) };
  } catch (e) {
    return { status: 0, body: { reason: 'no answer from the server' } };
  }
}
const says = text => { $('online-says').textContent = text; };

// A recording's key, to send each flight once: FNV-1a over its bytes.
function key(bytes) {
  let h = 0x811c9dc5;
  for (const b of bytes)
    h = Math.imul(h ^ b, 0x01000193) >>> 0;
  return bytes.length + '-' + h.toString(16);
}

function showWho() {
  $('online-who').textContent = account ? 'Playing online as ' + account.name + '.' : 'Register a name to list your times.';
  $('online-join').hidden = !!account;
}

async function register() {
  const name = $('online-name').value.trim();
  const r = await call('players', { method: 'POST', headers: { 'Content-Type': 'application/json' },
                                    body: JSON.stringify({ name }) });
  if (r.status !== 201) {
    says('Not registered: ' + (r.body.reason || 'status ' + r.status));
    return;
  }
  account = { name: r.body.name, token: r.body.token };
  save(ACCOUNT, account);
  showWho();
  says('Registered as ' + account.name + '.');
  sendNew();
}

// Every flight the game keeps behind its hall of fame that was not sent yet.
let sending = false;
async function sendNew() {
  if (sending || !account || !$('online-send').checked || !Module.kalven)
    return;
  sending = true;
  const sent = new Set(load(SENT, []));
  for (const [name, bytes] of Module.kalven.listRecordings()) {
    const k = key(bytes);
    if (sent.has(k))
      continue;
    let r = await call('submissions', { method: 'POST', body: bytes,
                                        headers: { 'Content-Type': 'application/octet-stream',
                                                   Authorization: 'Bearer ' + account.token } });
    // A service with verification workers queues the flight: its verdict is asked for
    // until it comes.
    if (r.status === 202 && typeof r.body.poll === 'string') {
      says(r.body.course + ': verifying ...');
      const poll = r.body.poll.slice(r.body.poll.indexOf('submissions/'));
      for (let i = 0; i < 480 && (r.status === 202 || r.status === 0 || r.status >= 500); ++i) {
        await new Promise(resolve => setTimeout(resolve, i < 20 ? 50 : 250));
        r = await call(poll);
      }
    }
    // No answer, a busy server: tried again later.
    if (r.status === 0 || r.status === 429 || r.status >= 500)
      break;
    sent.add(k);
    save(SENT, [...sent]);
    says(r.status === 200   ? r.body.course + ': listed, rank ' + r.body.rank + ' (' + r.body.time_text + ' s)'
         : r.status === 202 ? name + ': still verifying at the server'
                            : name + ' refused: ' + r.body.reason);
    if (r.status === 200)
      showTable(r.body.course_id);
  }
  sending = false;
}

async function showTable(id) {
  if (id)
    $('online-course').value = id;
  id = $('online-course').value;
  if (!id)
    return;
  const r = await call('courses/' + id);
  const rows = $('online-table').tBodies[0];
  rows.textContent = '';
  for (const e of r.status === 200 ? r.body.table : []) {
    const tr = rows.insertRow();
    for (const text of [e.rank, e.name, e.time_text, Math.round(e.frame_rate) + ' fps'])
      tr.insertCell().textContent = text;
  }
}

// The game reads "ghost = online" from its kalven.cfg as it starts: set or taken out, then
// the page starts again.
async function setGhost() {
  const cfg = Module.kalven.listFiles().find(([name]) => name === 'kalven.cfg');
  const lines = (cfg ? new TextDecoder().decode(cfg[1]) : '').split('\n').filter(l => l && !GHOST_LINE.test(l));
  if ($('online-ghost').checked)
    lines.push('ghost = online');
  await Module.kalven.writeFile('kalven.cfg', new TextEncoder().encode(lines.join('\n') + '\n'));
  location.reload();
}

// The online record of each course, where the game's ghost looks for it.
async function fetchGhosts() {
  const done = new Set();
  for (const c of courses) {
    if (done.has(c.name) || !c.record)
      continue;
    done.add(c.name);
    const r = await call('courses/' + c.id + '/record.flight');
    if (r.status === 200)
      await Module.kalven.writeFile('online-ghosts/' + c.name + '.flight', r.body);
  }
}

async function whenGameReady() {
  while (!Module.kalven || !Module.kalven.filesReady)
    await new Promise(resolve => setTimeout(resolve, 100));
}

export async function setUpOnline() {
  const meta = document.querySelector('meta[name="kalven-server"]');
  if (!meta)
    return;
  api = meta.content;
  $('online').hidden = false;
  account = load(ACCOUNT, null);
  $('online-send').checked = load(SEND, true);
  showWho();
  $('online-register').addEventListener('click', register);
  $('online-send').addEventListener('change', () => { save(SEND, $('online-send').checked); sendNew(); });
  $('online-course').addEventListener('change', () => showTable());
  const r = await call('courses');
  courses = r.status === 200 ? r.body : [];
  for (const c of courses)
    $('online-course').add(new Option(c.name + ' - ' + c.title + (c.shipped ? '' : ' (by ' + c.author + ')'), c.id));
  showTable();
  await whenGameReady();
  const cfg = Module.kalven.listFiles().find(([name]) => name === 'kalven.cfg');
  $('online-ghost').checked = !!cfg && new TextDecoder().decode(cfg[1]).split('\n').some(l => GHOST_LINE.test(l));
  $('online-ghost').addEventListener('change', setGhost);
  if ($('online-ghost').checked)
    fetchGhosts();
  sendNew();
  setInterval(sendNew, 2000);
}
