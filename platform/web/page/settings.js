// The settings panel: detail, view distance, frame rate, ghost and dead zone, kept in
// kalven.cfg as the desktop game writes it. The game's own reader checks the file before
// it is kept (its reports shown, nothing kept) and reads it back for the panel.
import { $, status } from './util.js';

const OURS = ['detail', 'view-distance', 'fps', 'ghost', 'deadzone'];
const UNCAPPED = 1000;  // the largest rate the file takes: as good as no cap

// The file's text with the panel's lines in place of the ones it had: every other line
// (keys, a server, comments) kept as it was.
function withSettings(old, lines) {
  const key = line => line.split('#')[0].split('=')[0].trim();
  const kept = old.split('\n').filter(line => !OURS.includes(key(line)));
  while (kept.length && kept[kept.length - 1].trim() === '')
    kept.pop();
  return [...kept, ...lines].join('\n') + '\n';
}

function currentFile() {
  try {
    return new TextDecoder().decode(FS.readFile('/game/kalven.cfg'));
  } catch {
    return '';
  }
}

export function showSettings() {
  const s = Module.kalven.settingsNow();
  $('set-detail').value = String(s.detail);
  $('set-view').value = s.viewDistance;
  $('set-fps-mode').value = s.fps < 0 ? 'refresh' : s.fps >= UNCAPPED ? 'uncapped' : 'cap';
  $('set-fps').value = s.fps > 0 && s.fps < UNCAPPED ? s.fps : 60;
  $('set-fps').disabled = $('set-fps-mode').value !== 'cap';
  $('set-ghost').checked = s.ghost;
  $('set-deadzone').value = s.deadZone;
}

// A settings file (the panel's, or one imported) checked and kept; the reports of the
// game's reader when it is refused.
export async function keepSettings(bytes) {
  const reports = Module.kalven.checkSettings(bytes);
  if (reports.length)
    return reports;
  await Module.kalven.writeFile('kalven.cfg', bytes);
  Module.kalven.applySettings();
  showSettings();
  return [];
}

async function save(e) {
  e.preventDefault();
  const mode = $('set-fps-mode').value;
  const lines = [`detail = ${$('set-detail').value}`, `view-distance = ${$('set-view').value}`];
  if (mode !== 'refresh')
    lines.push(`fps = ${mode === 'uncapped' ? UNCAPPED : $('set-fps').value}`);
  if ($('set-ghost').checked)
    lines.push('ghost = yes');
  lines.push(`deadzone = ${$('set-deadzone').value}`);
  const reports = await keepSettings(new TextEncoder().encode(withSettings(currentFile(), lines)));
  const said = reports.length ? 'Not saved: ' + reports.join(' ') : 'Saved in kalven.cfg: they hold from the next flight on.';
  $('settings-said').textContent = said;
  status(said);
}

export function setUpSettings() {
  $('settings-form').addEventListener('submit', save);
  $('set-fps-mode').addEventListener('change', () => { $('set-fps').disabled = $('set-fps-mode').value !== 'cap'; });
}
