// A browser without usable storage (IndexedDB missing, as in some private windows): the
// page says so, and the game still plays and writes its files (in memory).
import { GREY, fail, run, startGame } from './lib.mjs';

await run(async keep => {
  const game = keep(await startGame({ init: () => Object.defineProperty(window, 'indexedDB', { value: undefined }) }));
  await game.waitForCell(5, 14, GREY, 'no title screen without storage');
  const said = await game.page.textContent('#storage');
  if (!said.includes('storage is not available'))
    fail('the page says: ' + JSON.stringify(said));
  await game.importFiles('game', ['levels', 'COLORS', 'OBJECTS', 'FLAT.OBJ', 'FLAT.TRN', 'FLAT.COL', 'EMPTY.TRN']);
  await game.keys('Enter');
  await game.waitForSky('no flight without storage');
  await game.keys('Escape');
  await game.waitForText('Esc did not end the flight');
  await game.keys('Space');
  await game.waitForCell(5, 14, GREY, 'no menu after the flight');
  if (!(await game.page.textContent('#storage')).includes('storage is not available'))
    fail('the page no longer says that nothing is kept');
  await game.close();
  console.log('web storage: all checks passed');
});
