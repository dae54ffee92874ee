// What the game writes stays in the browser's storage: a course without gates finishes,
// the name typed into the hall of fame is in the .HI after a reload; an editing flight
// places an object (N) and saves the course (O), and the object is there after a reload.
// The test courses come in through the page's import button, which refuses odd names and
// asks before it replaces one of the player's files.
import { COURSE_FILES, GREY, fail, run, startGame } from './lib.mjs';

const objects = text => (text.match(/^OBJECT$/gm) || []).length;

await run(async keep => {
  const game = keep(await startGame());
  await game.importTestCourses();

  // --- EMPTY, the second course: no gates, so Esc ends the flight finished in no time ---
  await game.keys('ArrowDown', 'Enter');
  await game.waitForSky('the flight on EMPTY did not start');
  await game.keys('Escape');
  await game.waitForText('Esc did not end the flight');
  await game.waitForCell(24, 22, GREY, 'no name prompt in the hall of fame');
  await game.page.keyboard.type('Ace');
  await game.keys('Enter');
  await game.waitForCell(5, 15, GREY, 'the menu did not come back after the name');
  let files = await game.files();
  if (files['EMPTY.HI'] !== '0.000000\nAce\n')
    fail('EMPTY.HI holds: ' + JSON.stringify(files['EMPTY.HI']));

  // --- FLAT in an editing flight: N places an object, O saves the course ---------------
  const before = objects(files['FLAT.OBJ']);
  await game.keys('ArrowUp', 'e');
  await game.waitForSky('the editing flight did not start');
  await game.keys('n');
  await game.page.waitForTimeout(300);
  await game.keys('o');
  await game.waitForCell(5, 14, GREY, 'no menu after the editing flight');
  files = await game.files();
  if (objects(files['FLAT.OBJ']) !== before + 1)
    fail(`the editor saved ${objects(files['FLAT.OBJ'])} objects, not ${before + 1}`);

  // --- Both survive a reload: they came back from IndexedDB ------------------------------
  await game.reload();
  await game.waitForCell(5, 14, GREY, 'no menu after the second reload');
  const again = await game.files();
  if (again['EMPTY.HI'] !== files['EMPTY.HI'] || again['FLAT.OBJ'] !== files['FLAT.OBJ'])
    fail('the saved files did not survive the reload');

  // --- An import never takes the player's own files without asking; odd names stay out ---
  game.page.once('dialog', dialog => dialog.dismiss());
  const said = await game.importFiles('game', ['FLAT.OBJ', ['notes.txt', 'x'], ['FLAT\x01.OBJ', 'x']]);
  if (!said.includes('Kept your own FLAT.OBJ') || !said.includes('Refused (not a course file): notes.txt, FLAT\x01.OBJ'))
    fail('the import says: ' + said);
  const after = await game.files();
  if (after['FLAT.OBJ'] !== files['FLAT.OBJ'] || Object.keys(after).some(n => !COURSE_FILES.includes(n) && !['EMPTY.HI', 'FLAT.OBJ.bak'].includes(n)))
    fail('the refused import changed the game directory: ' + Object.keys(after).join(', '));
  await game.close();
  console.log('web files: all checks passed');
});
