// The settings panel and the screenshot: detail 2 saved in the panel gives the next flight
// a 640 x 400 page, kept in kalven.cfg as the desktop writes it; a kalven.cfg imported is
// read by the game's reader, a bad one refused with its messages and nothing changed; the
// screenshot button and F12 on the game download the picture as a PNG at 4:3.
import { readFileSync } from 'node:fs';
import { GREY, decodePng, fail, run, startGame, waitFor } from './lib.mjs';

await run(async keep => {
  const game = keep(await startGame());
  const { page } = game;
  await game.waitForCell(5, 14, GREY, 'no menu');

  // --- Screenshots: the button, and F12 while the game has the focus -----------------------
  for (const take of [() => page.click('#screenshot'), () => page.focus('#canvas').then(() => game.keys('F12'))]) {
    // Headless Chromium encodes the 1280 x 960 PNG slowly (seconds on a busy machine).
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 30000 }), take()]);
    const shot = decodePng(readFileSync(await download.path()));
    if (!/^kalven-\d{4}\.png$/.test(download.suggestedFilename()) || shot.width * 3 !== shot.height * 4 || shot.width < 1280)
      fail(`the screenshot ${download.suggestedFilename()} is ${shot.width} x ${shot.height}`);
  }

  // --- Detail 2 in the panel: the next flight's page is 640 x 400 ------------------------
  if ((await page.inputValue('#set-detail')) !== '1' || (await page.inputValue('#set-fps-mode')) !== 'refresh')
    fail('the panel does not show the defaults');
  await page.selectOption('#set-detail', '2');
  await page.click('#save-settings');
  await waitFor(async () => (await page.textContent('#settings-said')).startsWith('Saved'), 5000,
                'the settings were not saved: ' + (await page.textContent('#settings-said')));
  const cfg = (await game.files())['kalven.cfg'] || '';
  if (!/^detail = 2$/m.test(cfg) || /fps/.test(cfg))
    fail('kalven.cfg holds: ' + JSON.stringify(cfg));
  await page.focus('#canvas');
  await game.keys('Enter');
  await waitFor(() => page.evaluate(() => canvas.width === 640 && canvas.height === 400), 20000,
                'the flight after detail 2 is not 640 x 400');
  await game.keys('Escape');
  await game.waitForText('Esc did not end the flight');
  await game.keys('Space');
  await game.waitForCell(5, 14, GREY, 'no menu after the flight');

  // --- kalven.cfg imported: a bad one refused as the game's reader says, a good one taken -----
  let said = await game.importFiles('', [['kalven.cfg', 'detail = 3\nbogus = 1\n']]);
  if (!said.includes('kalven.cfg refused') || !said.includes('kalven.cfg:1:') || !said.includes('kalven.cfg:2:'))
    fail('a bad kalven.cfg: ' + said);
  if ((await game.files())['kalven.cfg'] !== cfg)
    fail('the refused kalven.cfg changed the stored one');
  said = await game.importFiles('', [['kalven.cfg', '# from the desktop\nfps = 30\n']]);
  if (!said.includes('Settings taken from kalven.cfg'))
    fail('a good kalven.cfg: ' + said);
  if ((await page.inputValue('#set-fps-mode')) !== 'cap' || (await page.inputValue('#set-fps')) !== '30' ||
      (await page.inputValue('#set-detail')) !== '1')
    fail('the panel does not show the imported settings');
  await game.close();
  console.log('web settings: all checks passed');
});
