// The Online panel of the page served by kalven-server: a player registers, flies the
// test course through both gates, and the panel shows the time listed at rank 1 in the
// course's online table; racing the online record fetches it for the game's ghost. Served
// by anything else, the page shows no panel and asks no server for anything.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { COURSE_FILES, GREY, fail, run, siteDir, sourceDir, startGame, waitFor } from './lib.mjs';

const build = process.env.KALVEN_BUILD || path.join(sourceDir, 'build');

// kalven-server on a port of its own over the test courses, serving the web build.
async function startServer() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'kalven-web-online-'));
  const server = spawn(path.join(build, 'kalven-server'), ['--port', '0', '--db', 'sqlite:' + dir,
    '--data-dir', path.join(sourceDir, 'tests/data/game'), '--web', siteDir], { stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  server.stdout.on('data', d => { out += d; });
  // A failing check ends the test at once: the server goes with it.
  process.on('exit', () => server.kill());
  await waitFor(() => /http:\/\/127\.0\.0\.1:\d+\//.test(out), 10000, 'kalven-server did not start');
  return { url: out.match(/http:\/\/127\.0\.0\.1:\d+/)[0],
           stop() { server.kill(); rmSync(dir, { recursive: true, force: true }); } };
}

await run(async keep => {
  // --- Served by a static server: no panel, no request to any API -----------------------
  const plain = await startGame();
  const asked = [];
  plain.page.on('request', r => { if (r.url().includes('/api/')) asked.push(r.url()); });
  await plain.page.waitForTimeout(1500);
  if (!(await plain.page.isHidden('#online')))
    fail('the Online panel shows on a page served without the hall of fame');
  if (asked.length)
    fail('the page asked ' + asked.join(', '));
  await plain.close();

  const server = await startServer();
  try {
    const game = keep(await startGame({ site: server.url + '/' }));
    const { page } = game;
    await page.click('#online summary');
    await waitFor(async () => (await page.textContent('#online-who')).startsWith('Register'), 10000,
                  'the Online panel does not offer to register');
    await page.fill('#online-name', 'Web <Pilot>');
    await page.click('#online-register');
    await waitFor(async () => (await page.textContent('#online-who')) === 'Playing online as Web <Pilot>.', 10000,
                  'not registered: ' + await page.textContent('#online-says'));

    // --- A flight on FLAT through both gates: listed at rank 1 ------------------------------
    const imported = await game.importFiles('game', COURSE_FILES);
    if (!imported.startsWith('Imported'))
      fail('the import says: ' + imported);
    await game.reload();
    await page.click('#online summary');
    await game.waitForCell(5, 14, GREY, 'no menu after the reload');
    await page.focus('#canvas');
    await game.keys('Enter');
    await game.waitForSky('the flight on FLAT did not start');
    await game.throughFlatGates();
    await game.waitForCell(24, 22, GREY, 'no name prompt in the hall of fame: the gates were not passed');
    await page.keyboard.type('Ace');
    await game.keys('Enter');
    await waitFor(async () => (await page.textContent('#online-says')).startsWith('FLAT: listed, rank 1'), 20000,
                  'the flight was not listed: ' + await page.textContent('#online-says'));
    const row = await page.$$eval('#online-table tbody tr:first-child td', tds => tds.map(td => td.textContent));
    const hi = (await game.files())['FLAT.HI'].split('\n')[0];
    if (row[0] !== '1' || row[1] !== 'Web <Pilot>' || row[2] !== Number(hi).toFixed(2))
      fail('the online table shows ' + JSON.stringify(row) + ', the hall of fame ' + hi);

    // --- Racing the online record: the setting, and the record where the ghost looks -------
    // (A click, not page.check: the page starts again at once, and the new page's box is
    // ticked only once it has read kalven.cfg.)
    await Promise.all([page.waitForEvent('load'), page.click('#online-ghost')]);
    await game.waitForPicture();
    await waitFor(() => page.evaluate(() => FS.analyzePath('/game/online-ghosts/FLAT.flight').exists), 30000,
                  'the online record was not fetched for the ghost');
    const cfg = (await game.files())['kalven.cfg'] || '';
    if (!/^ghost = online$/m.test(cfg))
      fail('kalven.cfg holds ' + JSON.stringify(cfg));
    if (!(await page.isChecked('#online-ghost')))
      fail('after the page started again the box for racing the online record is not ticked');
    const [ghost, kept] = await page.evaluate(() => [Array.from(FS.readFile('/game/online-ghosts/FLAT.flight')),
                                                       Array.from(Module.kalven.listRecordings()[0][1])]);
    if (ghost.join() !== kept.join())
      fail('the fetched ghost is not the recording of the record');
  } finally {
    server.stop();
  }
  console.log('online page: all checks passed');
  process.exit(0);
});
