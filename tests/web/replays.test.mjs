// The recordings behind the hall of fame on the page: after a flight through both gates of
// FLAT the list shows its entry; "Watch" flies it again and every checkpoint agrees; "Race
// this ghost" opens the menu on FLAT and the next, slower flight sees the recorded glider
// straight ahead, where a flight without it sees only sky; a recording file opened from
// disk is watched the same way, a damaged one refused with the game's message.
import { COURSE_FILES, GREY, SKY, fail, run, startGame, waitFor } from './lib.mjs';

// One flight on FLAT with thrust for ms; the most pixels other than sky straight ahead at
// eye level (the horizon's row) in four pictures a quarter second apart, a second after.
async function fly(game, ms) {
  const { page } = game;
  await game.keys('Enter');
  await game.waitForSky('the flight on FLAT did not start');
  await page.keyboard.down('/');
  await page.waitForTimeout(ms);
  await page.keyboard.up('/');
  await page.waitForTimeout(750);
  let most = 0;
  for (let shot = 0; shot < 4; ++shot) {
    await page.waitForTimeout(250);
    most = Math.max(most, await page.evaluate(sky => {
      const d = canvas.getContext('2d').getImageData(135, 60, 50, 11).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4)
        n += '#' + [d[i], d[i + 1], d[i + 2]].map(v => v.toString(16).padStart(2, '0')).join('').toUpperCase() !== sky;
      return n;
    }, SKY));
  }
  return most;
}

await run(async keep => {
  const game = keep(await startGame());
  const { page } = game;
  await game.importFiles('game', COURSE_FILES);
  await game.reload();
  await game.waitForCell(5, 14, GREY, 'no menu after the import');
  if (!(await page.isVisible('#no-replays')))
    fail('with no recordings the page does not say so');

  // --- A flight through both gates: its entry in the list ----------------------------------
  await fly(game, 1000);
  await page.waitForTimeout(1000);
  await game.keys('Escape');
  await game.waitForText('Esc did not end the flight');
  await game.waitForCell(24, 22, GREY, 'no name prompt: the gates were not passed');
  await page.keyboard.type('Ace');
  await game.keys('Enter');
  await game.waitForCell(5, 14, GREY, 'no menu after the name');
  await waitFor(() => page.isVisible('#replay-list button'), 5000, 'the recording is not listed');
  const row = await page.textContent('#replay-list tbody tr');
  if (!/^FLAT1Ace\d+\.\d\d/.test(row))
    fail('the list shows: ' + row);

  // --- Watch: the recorded flight flies again, every checkpoint as recorded ------------------
  await Promise.all([page.waitForEvent('load'), page.click('#replay-list button:text("Watch")')]);
  await game.waitForPicture();
  await game.waitForSky('watching shows no flight');
  await waitFor(async () => /Replay: \d+ frames, \d+ checkpoints, all as recorded/.test(await page.textContent('#status')),
                20000, 'the watched flight did not end as recorded');
  await game.waitForCell(5, 14, GREY, 'no menu after watching');

  // --- Race this ghost: the recorded glider ahead of a slower flight ---------------------------
  const finish = async name => {
    await page.waitForTimeout(1000);
    await game.keys('Escape');
    await game.waitForText('Esc did not end the flight');
    await game.waitForCell(24, 22, GREY, 'no name prompt after the slower flight');
    await page.keyboard.type(name);
    await game.keys('Enter');
    await game.waitForCell(5, 14, GREY, 'no menu after the slower flight');
  };
  const without = await fly(game, 500);
  await finish('Bo');
  await Promise.all([page.waitForEvent('load'), page.click('#replay-list button:text("Race this ghost")')]);
  await game.waitForPicture();
  await game.waitForCell(5, 14, GREY, 'racing the ghost, the menu is not on FLAT');
  if (!(await page.textContent('#status')).includes('Racing the ghost of FLAT:1'))
    fail('the page says: ' + (await page.textContent('#status')));
  const withGhost = await fly(game, 500);
  if (without !== 0 || withGhost < 5)
    fail(`straight ahead: ${without} pixels without the ghost, ${withGhost} with it`);
  await finish('Cy');

  // --- A recording file from disk: watched; a damaged one refused, nothing stored changed -----
  const recording = await page.evaluate(() => Array.from(FS.readFile('/game/replays/FLAT-01.flight')));
  const open = async (name, bytes) => {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#open-flight')]);
    await Promise.all([page.waitForEvent('load'), chooser.setFiles({ name, mimeType: 'application/octet-stream',
                                                                      buffer: Buffer.from(bytes) })]);
    await game.waitForPicture();
  };
  await open('record.flight', recording);
  await waitFor(async () => /all as recorded/.test(await page.textContent('#status')), 20000,
                'the opened recording was not watched to its end');
  await open('broken.flight', recording.slice(0, 60));
  await waitFor(async () => /kalven: /.test(await page.textContent('#status')), 20000,
                'the damaged recording was not refused with a message');
  await game.waitForCell(5, 14, GREY, 'no menu after the refused recording');
  const files = await game.files();
  if (!(files['FLAT.HI'] || '').includes('Ace'))
    fail('the hall of fame changed: ' + JSON.stringify(files['FLAT.HI']));
  await game.close();
  console.log('web replays: all checks passed');
});
