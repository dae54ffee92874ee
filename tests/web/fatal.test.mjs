// A fatal error leaves the end page with the game's message and a way to start again,
// never a dead canvas: a course whose TRN file is missing, a truncated world file; and
// a way to start again without the imported files that caused it.
import { GREY, fail, run, startGame, waitFor } from './lib.mjs';

await run(async keep => {
  const game = keep(await startGame());
  const { page } = game;
  // SECOND.TRN stays out; FLAT.OBJ ends in the middle of an object.
  await game.importFiles('game', ['levels', 'COLORS', 'OBJECTS', 'FLAT.TRN', 'FLAT.COL',
                                  ['FLAT.OBJ', 'OBJECT\nUSE:gate1\n0,-20,16\n']]);
  const fatal = async (keys, message) => {
    await game.reload();
    await game.waitForCell(5, 14, GREY, 'no menu');
    await game.keys(...keys);
    await waitFor(() => page.isVisible('#end'), 20000, `no end page after ${message}`);
    const title = await page.textContent('#end-title');
    const lines = await page.textContent('#end-lines');
    if (!title.includes('error') || !lines.includes(message))
      fail(`the end page says "${title}" and "${lines}"`);
    await game.clickAndReload('#restart');
    await game.waitForCell(5, 14, GREY, 'Start again did not start the game');
  };
  await fatal(['ArrowDown', 'ArrowDown', 'Enter'], 'ERROR: Can not open height-transformation table');
  await fatal(['Enter'], 'Unexpected end of file!');

  // The way out: the end page takes the imported files out again; the shipped courses play.
  await game.keys('Enter');
  await waitFor(() => page.isVisible('#restart-clean'), 20000, 'no way to start without the imported files');
  await game.clickAndReload('#restart-clean');
  await game.waitForCell(5, 14, GREY, 'no menu without the imported files');
  const left = Object.keys(await game.files());
  if (left.length !== 0)
    fail('still in the game directory: ' + left.join(', '));
  await game.keys('Enter');
  await game.waitForSky('the shipped first course does not fly');
  await game.close();
  console.log('web fatal: all checks passed');
});
