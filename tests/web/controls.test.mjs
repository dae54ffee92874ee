// Keys of one's own on the page: F2 in the menu opens the same Controls screen as on the
// desktop; Keyboard 1's "faster" gets W, kept in the browser's kalven.cfg across a reload,
// and a flight flown on W alone reaches the finish of the test course.
import { GREY, fail, run, startGame, waitFor } from './lib.mjs';

await run(async keep => {
  const game = keep(await startGame());
  const { page } = game;
  await game.importFiles('game', ['levels', 'COLORS', 'OBJECTS', 'FLAT.TRN', 'FLAT.COL', 'FLAT.OBJ',
                                  'EMPTY.TRN', 'SECOND.TRN']);
  await game.reload();
  await game.waitForCell(5, 14, GREY, 'no menu');
  await game.keys('F2');
  // The first action's key of Keyboard 1 in reverse video.
  await game.waitForCell(30, 7, GREY, 'F2 did not show the Controls screen');
  await game.keys('ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'KeyW', 'Escape');
  await game.waitForCell(5, 14, GREY, 'Esc did not go back to the menu');
  await waitFor(async () => ((await game.files())['kalven.cfg'] || '').includes('keyboard1-thrust-up = W'), 10000,
                'kalven.cfg does not hold the key');

  await game.reload();
  await game.waitForCell(5, 14, GREY, 'no menu after the reload');
  await game.keys('Enter');
  await game.waitForSky('no flight');
  await page.keyboard.down('KeyW');
  await page.waitForTimeout(1000);
  await page.keyboard.up('KeyW');
  await page.waitForTimeout(2500);
  await game.keys('Escape');
  await waitFor(async () => (await page.evaluate(() => canvas.width)) === 720, 10000, 'Esc did not end the flight');
  // A finished flight asks for a name: its prompt's row shows grey text.
  await game.waitForCell(24, 22, GREY, 'no name asked: the flight on W did not finish');
  await game.close();
  console.log('web controls: all checks passed');
});
