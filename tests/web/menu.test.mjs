// The page as a player first meets it: the title screen in the canvas, full screen by the
// button and by F11, Return starts a flight (the sky shows), Esc ends it, a key leaves the
// hall of fame; Esc in the menu leaves the end page, whose button starts the game again.
import { GREY, fail, run, startGame, waitFor } from './lib.mjs';

await run(async keep => {
  const game = keep(await startGame());
  const { page } = game;
  await game.waitForCell(5, 14, GREY, 'no highlighted course on the title screen');
  if ((await game.cell(5, 15)) !== '#000000')
    fail('the second course is highlighted too');
  const firstMenu = await page.evaluate(() => Module.kalven.firstPresentMs);
  console.log(`first menu on the canvas ${firstMenu.toFixed(0)} ms after the page load began`);

  // Full screen: the button, then F11 (the page's key, never the game's) back and forth.
  const fullscreen = () => page.evaluate(() => document.fullscreenElement ? document.fullscreenElement.id : '');
  await page.click('#fullscreen');
  await waitFor(async () => (await fullscreen()) === 'screen', 5000, 'the button did not show the game full screen');
  await game.keys('F11');
  await waitFor(async () => (await fullscreen()) === '', 5000, 'F11 did not leave full screen');
  await game.keys('F11');
  await waitFor(async () => (await fullscreen()) === 'screen', 5000, 'F11 did not show the game full screen');
  await game.keys('F11');
  await game.waitForCell(5, 14, GREY, 'the full-screen key changed the menu');

  await game.keys('ArrowDown');
  await game.waitForCell(5, 15, GREY, 'cursor down did not move to the second course');
  await game.keys('ArrowUp', 'Enter');
  await game.waitForSky('Return did not start a flight');
  await game.keys('Escape');
  await waitFor(async () => (await page.evaluate(() => canvas.width)) === 720, 10000,
                'Esc did not end the flight');
  await game.keys('Space');  // the hall of fame's "Press any key"
  await game.waitForCell(5, 14, GREY, 'the menu did not come back after the hall of fame');

  await game.keys('Escape');
  await waitFor(() => page.isVisible('#end'), 10000, 'Esc in the menu did not leave the end page');
  const title = await page.textContent('#end-title');
  if (!title.includes('left the game'))
    fail('the end page says: ' + title);
  await game.clickAndReload('#restart');
  await game.waitForCell(5, 14, GREY, 'the game did not start again');
  await game.close();
  console.log('web menu: all checks passed');
});
