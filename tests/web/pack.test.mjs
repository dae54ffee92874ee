// A course pack made by kalven-tool pack, imported through the page's button: its course
// joins the six shipped ones in the menu and flies; hostile packs are refused in the
// desktop's words (those kalven-tool install prints for the same file) and change
// nothing; one that would change a shipped course asks first; "Remove imported courses"
// takes the packs' courses out and keeps their scores.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { GREY, fail, run, sourceDir, startGame, waitFor } from './lib.mjs';
import { zip } from '../../platform/web/page/zip.js';

const tool = path.join(process.env.KALVEN_BUILD || path.join(sourceDir, 'build'), 'kalven-tool');
const scratch = mkdtempSync(path.join(os.tmpdir(), 'kalven-pack-'));
const at = name => path.join(scratch, name);
const runTool = (args, cwd) => spawnSync(tool, args, { cwd, encoding: 'utf8' });

// KIT: the test land without gates (Esc finishes it at once), packed by the tool.
writeFileSync(at('levels'), 'KIT\nMade With The Kit\n42\n');
copyFileSync(path.join(sourceDir, 'tests/data/game/EMPTY.TRN'), at('KIT.TRN'));
writeFileSync(at('KIT.OBJ'), 'EOF\n');
let made = runTool(['pack', 'KIT', '-o', 'kit.zip'], scratch);
if (made.status !== 0)
  fail('kalven-tool pack: ' + made.stderr);
// A pack over the shipped MEADOW with another seed: install wants --replace, the page asks.
writeFileSync(at('levels'), 'MEADOW\nAnother Meadow\n4242\n');
copyFileSync(at('KIT.TRN'), at('MEADOW.TRN'));
copyFileSync(at('KIT.OBJ'), at('MEADOW.OBJ'));
made = runTool(['pack', 'MEADOW', '-o', 'meadow.zip'], scratch);
if (made.status !== 0)
  fail('kalven-tool pack: ' + made.stderr);

// Hostile packs, written as the page writes its own zips (stored entries).
const entries = (levels = 'KIT\nMade With The Kit\n42\n', trn = 'KIT.TRN') => [
  ['MANIFEST', 'kalven course pack 1\ncourse KIT\nfile KIT.TRN\nfile KIT.OBJ\n'],
  ['levels', levels],
  [trn, readFileSync(at('KIT.TRN'), 'utf8')],
  ['KIT.OBJ', 'EOF\n'],
].map(([name, text]) => [name, new TextEncoder().encode(text)]);
const hostile = {
  'outside.zip': entries(undefined, '../KIT.TRN'),
  'seed.zip': entries('KIT\nMade With The Kit\nseven\n'),
};
for (const [name, files] of Object.entries(hostile))
  writeFileSync(at(name), Buffer.from(await zip(files).arrayBuffer()));

// What kalven-tool install says of a pack, between the archive's name and "; nothing
// was changed" (a scratch game directory over the shipped data).
function desktopSays(name) {
  const r = runTool(['install', name, '--dir', at('desktop'), '--data-dir', path.join(sourceDir, 'data')], scratch);
  const said = /^kalven-tool install: (?:[^:]*\.zip: )?(.*); nothing was changed$/m.exec(r.stderr);
  if (r.status !== 1 || !said)
    fail(`kalven-tool install ${name} did not refuse it: ${r.stdout}${r.stderr}`);
  return said[1];
}

await run(async keep => {
  const game = keep(await startGame());
  const { page } = game;
  await game.waitForCell(5, 14, GREY, 'no menu');
  const importPack = name => game.importFiles('', [[name, readFileSync(at(name))]]);
  const before = await game.files();

  for (const name of Object.keys(hostile)) {
    const said = await importPack(name);
    const desktop = desktopSays(name);
    if (!said.includes(`Course pack ${name} refused: ${desktop}; nothing was changed.`))
      fail(`the page says "${said}", the desktop "${desktop}"`);
  }
  // Asked whether to replace the shipped MEADOW, the player says no.
  let asked = '';
  page.once('dialog', dialog => { asked = dialog.message(); dialog.dismiss(); });
  const meadow = await importPack('meadow.zip');
  if (!asked.includes('course MEADOW is listed in /data/levels with seed') || !asked.includes("the pack's has seed 4242") ||
      !meadow.includes('refused'))
    fail(`the page asked "${asked}" and says "${meadow}"`);
  if (JSON.stringify(await game.files()) !== JSON.stringify(before))
    fail('a refused pack changed the game directory');

  const said = await importPack('kit.zip');
  if (!said.startsWith('Installed KIT ("Made With The Kit") from the course pack kit.zip'))
    fail('the import says: ' + said);
  // The same pack again: nothing to write, and the page says so.
  const again = await importPack('kit.zip');
  if (!again.startsWith('KIT ("Made With The Kit") from the course pack kit.zip is installed already: nothing changed.'))
    fail('the second import of the same pack says: ' + again);
  // Now the player says yes: the pack's MEADOW takes the shipped one's place.
  page.once('dialog', dialog => dialog.accept());
  const replaced = await importPack('meadow.zip');
  const added = (await game.files())['levels.installed'];
  if (!replaced.startsWith('Installed MEADOW') || added !== 'KIT\nMade With The Kit\n42\nMEADOW\nAnother Meadow\n4242\n')
    fail(`the import says "${replaced}"; levels.installed holds ${JSON.stringify(added)}`);
  await game.reload();
  await game.waitForCell(5, 14, GREY, 'no menu after the reload');
  // The shipped six, then KIT: the menu's seventh row, where the list ends.
  const steps = await game.courseSteps('KIT');
  if (steps !== 6 || (await game.courseSteps('ALPS')) !== 5 || (await game.courseSteps('MEADOW')) !== 0)
    fail(`KIT is ${steps} steps down the menu`);
  await game.keys(...Array(7).fill('ArrowDown'));
  await game.waitForCell(5, 20, GREY, 'the menu has no seventh course');
  await game.keys('Enter');
  await game.waitForSky('the flight on KIT did not start');
  await game.keys('Escape');
  await game.waitForText('Esc did not end the flight');
  await game.waitForCell(24, 22, GREY, 'no name prompt: KIT has gates');
  await page.keyboard.type('Kit');
  await game.keys('Enter');
  await waitFor(async () => ((await game.files())['KIT.HI'] || '').includes('Kit'), 20000, 'KIT.HI was not saved');

  // Out again: the shipped six are the menu, KIT's hall of fame stays.
  page.once('dialog', dialog => dialog.accept());
  await game.clickAndReload('#remove-imported');
  await game.waitForCell(5, 14, GREY, 'no menu after the removal');
  const left = await game.files();
  if (['KIT.TRN', 'KIT.OBJ', 'MEADOW.TRN', 'MEADOW.OBJ', 'levels.installed'].some(f => f in left) || !(left['KIT.HI'] || '').includes('Kit'))
    fail('left in the game directory: ' + Object.keys(left).join(', '));
  await game.keys(...Array(7).fill('ArrowDown'));
  await game.waitForCell(5, 19, GREY, 'the menu lost a shipped course');
  if ((await game.cell(5, 20)) === GREY)
    fail('the menu still lists a seventh course');
  await game.close();
  rmSync(scratch, { recursive: true, force: true });
  console.log('web pack: all checks passed');
});
