// "Export my files": with nothing of the player's yet it says so, and odd things in
// replays/ do not count; after a flight through both gates of the test course it downloads
// one ZIP with the high scores, the edited course file and the flight kept behind the new
// entry as replays/FLAT-01.flight, and nothing else of replays/. The desktop tool (when
// built) verifies that recording from the unpacked ZIP on the same course files and makes
// a GIF of it.
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { GREY, fail, run, sourceDir, startGame, verifiedTimeIs, waitFor } from './lib.mjs';

const NOTHING = 'There are no high scores, recorded flights or edited courses to export yet.';
const tool = path.join(process.env.KALVEN_BUILD || path.join(sourceDir, 'build'), 'kalven-tool');

// Things in replays/ that are not the game's recordings: other names, an entry beyond the
// table, a leftover temporary file, a directory with a recording's name, a recording in a
// folder below, and a recording's name outside replays/.
const DECOYS = ['replays/notes.txt', 'replays/FLAT-16.flight', 'replays/FLAT-00.flight', 'replays/FLAT-1.flight',
                'replays/OTHER-01.flight.tmpAb12Cd', 'replays/sub/OTHER-02.flight', 'OTHER-03.flight'];
const DECOY_DIR = 'replays/OTHER-04.flight';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k)
    c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = bytes => {
  let c = 0xFFFFFFFF;
  for (const b of bytes)
    c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
};

// The entries of a ZIP archive, name to bytes, read through its central directory; every
// entry must be stored (no compression) and match its CRC.
function unzip(zip) {
  const end = zip.length - 22;
  if (end < 0 || zip.readUInt32LE(end) !== 0x06054B50)
    fail('the export is no ZIP archive (no end record)');
  const count = zip.readUInt16LE(end + 10);
  let p = zip.readUInt32LE(end + 16);
  const entries = new Map();
  for (let i = 0; i < count; ++i) {
    if (zip.readUInt32LE(p) !== 0x02014B50)
      fail(`entry ${i} of the central directory is damaged`);
    const method = zip.readUInt16LE(p + 10), crc = zip.readUInt32LE(p + 16);
    const packed = zip.readUInt32LE(p + 20), size = zip.readUInt32LE(p + 24);
    const nameLength = zip.readUInt16LE(p + 28);
    const skip = nameLength + zip.readUInt16LE(p + 30) + zip.readUInt16LE(p + 32);
    const local = zip.readUInt32LE(p + 42);
    const name = zip.toString('utf8', p + 46, p + 46 + nameLength);
    p += 46 + skip;
    if (zip.readUInt32LE(local) !== 0x04034B50)
      fail(`the local header of ${name} is damaged`);
    const start = local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
    const data = zip.subarray(start, start + size);
    if (method !== 0 || packed !== size || data.length !== size || crc32(data) !== crc)
      fail(`${name}: method ${method}, ${packed} of ${size} bytes, CRC ${crc.toString(16)}`);
    entries.set(name, data);
  }
  return entries;
}

await run(async keep => {
  const game = keep(await startGame());
  const { page } = game;
  await game.waitForCell(5, 14, GREY, 'no title screen');
  const exportSays = async () => {
    await page.evaluate(() => { document.getElementById('status').textContent = ''; });
    await page.click('#export');
    return page.textContent('#status');
  };

  // --- Nothing to export yet, and nothing that only looks like a recording counts --------
  let said = await exportSays();
  if (said !== NOTHING)
    fail('with no files the export says: ' + said);
  await page.evaluate(([decoys, dir]) => {
    FS.mkdir('/game/replays');
    FS.mkdir('/game/replays/sub');
    FS.mkdir('/game/' + dir);
    for (const name of decoys)
      FS.writeFile('/game/' + name, 'kalven-flight 1\n');
  }, [DECOYS, DECOY_DIR]);
  said = await exportSays();
  if (said !== NOTHING)
    fail('with only look-alikes in replays/ the export says: ' + said);

  // --- A flight on FLAT: a second of thrust, through both gates, the name "Ace" ----------
  await game.importTestCourses();
  await game.keys('Enter');
  await game.waitForSky('the flight on FLAT did not start');
  await game.throughFlatGates();
  await game.waitForText('Esc did not end the flight');
  await game.waitForCell(24, 22, GREY, 'no name prompt in the hall of fame: the gates were not passed');
  await page.keyboard.type('Ace');
  await game.keys('Enter');
  await game.waitForCell(5, 14, GREY, 'the menu did not come back after the name');
  await waitFor(() => page.evaluate(() => Module.kalven.listRecordings().length > 0), 10000,
                'the flight was not kept in replays/');
  const hi = (await game.files())['FLAT.HI'] || '';
  if (hi.split('\n')[1] !== 'Ace')
    fail('FLAT.HI holds: ' + JSON.stringify(hi));
  const kept = await page.evaluate(() => {
    const all = {};
    for (const [name, bytes] of [...Module.kalven.listFiles(), ...Module.kalven.listRecordings()])
      all[name] = Array.from(bytes);
    return all;
  });

  // --- The export: one stored ZIP with exactly the player's files -------------------------
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  if (download.suggestedFilename() !== 'kalven-files.zip')
    fail('the download is called ' + download.suggestedFilename());
  const zipFile = await download.path();
  const entries = unzip(readFileSync(zipFile));
  // A standard unpacker, where there is one, reads it too.
  if (existsSync('/usr/bin/unzip')) {
    const test = spawnSync('/usr/bin/unzip', ['-tq', zipFile], { encoding: 'utf8' });
    if (test.status !== 0)
      fail(`unzip -t refuses the export: ${test.stdout}${test.stderr}`);
  }
  const names = [...entries.keys()].sort();
  const wanted = ['FLAT.HI', 'FLAT.OBJ', 'replays/FLAT-01.flight'];
  if (names.join() !== wanted.join())
    fail('the ZIP holds: ' + names.join(', '));
  for (const name of names)
    if (!kept[name] || Buffer.compare(entries.get(name), Buffer.from(kept[name])) !== 0)
      fail(name + ' in the ZIP is not the game\'s file');
  const recording = entries.get('replays/FLAT-01.flight');
  if (!recording.toString('latin1').startsWith('kalven-flight 1\ncourse FLAT 42\n'))
    fail('replays/FLAT-01.flight is no recording of FLAT');
  said = await page.textContent('#status');
  if (!said.startsWith('Exported ') || !wanted.every(n => said.includes(n)) ||
      !said.includes('kalven-tool replay replays/FILE.flight --verify') || !said.includes('--gif OUT.gif'))
    fail('after the export the page says: ' + said);
  await game.close();

  // --- The desktop tool flies the exported recording again on the same course files -------
  if (!existsSync(tool)) {
    console.log('no desktop build at ' + tool + ': the recording was not verified');
  } else {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'kalven-export-'));
    try {
      cpSync(path.join(sourceDir, 'tests/data/game'), dir, { recursive: true });
      mkdirSync(path.join(dir, 'replays'));
      for (const [name, data] of entries)
        if (name.startsWith('replays/'))
          writeFileSync(path.join(dir, name), data);
      const verify = spawnSync(tool, ['replay', 'replays/FLAT-01.flight', '--verify'], { cwd: dir, encoding: 'utf8' });
      if (verify.status !== 0)
        fail(`kalven-tool replay --verify: status ${verify.status}\n${verify.stdout}${verify.stderr}`);
      if (!verifiedTimeIs(verify.stdout, hi.split('\n')[0]))
        fail(`the verified time is not FLAT.HI's ${hi.split('\n')[0]}:\n${verify.stdout}`);
      const gif = spawnSync(tool, ['replay', 'replays/FLAT-01.flight', '--gif', 'flight.gif'], { cwd: dir, encoding: 'utf8' });
      if (gif.status !== 0 || !readFileSync(path.join(dir, 'flight.gif')).toString('latin1').startsWith('GIF8'))
        fail(`kalven-tool replay --gif: status ${gif.status}\n${gif.stdout}${gif.stderr}`);
      console.log('verified by the desktop tool: ' + verify.stdout.trim().split('\n').join('; '));
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }
  console.log('web export: all checks passed');
});
