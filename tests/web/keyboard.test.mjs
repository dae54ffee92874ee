// The page from the keyboard alone: the game has the keys only while its canvas has the
// focus (framed); Tab and Shift+Tab leave it for the page's buttons, which work with
// Enter and Space and never pass their keys to the game; cursor keys then scroll the
// page; F5, Ctrl+R and Alt+Left stay the browser's.
import { GREY, fail, run, startGame, waitFor } from './lib.mjs';

await run(async keep => {
  const game = keep(await startGame({ viewport: { width: 1024, height: 768 } }));
  const { page } = game;
  // Listened for from the start: the browser is told to hand file choosers to the test
  // only once a listener exists, and a listener added just before the key could lose that
  // race on a busy machine.
  const chooser = new Promise(resolve => page.once('filechooser', resolve));
  await game.waitForCell(5, 14, GREY, 'no title screen');
  const focused = () => page.evaluate(() => document.activeElement ? document.activeElement.id : '');
  const ring = () => page.evaluate(() => getComputedStyle(canvas).outlineStyle);
  if ((await focused()) !== 'canvas' || (await ring()) === 'none')
    fail(`after the load the focus is on "${await focused()}", the canvas's outline ${await ring()}`);

  // Something to export: an edited course file imported.
  const imported = await game.importFiles('game', ['FLAT.OBJ']);
  if (!imported.startsWith('Imported'))
    fail('the import says: ' + imported);
  await page.focus('#canvas');

  // Tab away from the game to "Export my files".
  for (let i = 0; i < 12 && (await focused()) !== 'export'; ++i)
    await game.keys('Shift+Tab');
  if ((await focused()) !== 'export')
    fail('Shift+Tab never reached the export button');
  if ((await ring()) !== 'none')
    fail('the canvas is still framed without the focus');
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 30000 }), game.keys('Enter')]);
  if (download.suggestedFilename() !== 'kalven-files.zip')
    fail('Enter on the export button downloaded ' + download.suggestedFilename());
  // Space on the import button opens the file chooser.
  for (let i = 0; i < 3 && (await focused()) !== 'import-button'; ++i)
    await game.keys('Tab');
  if ((await focused()) !== 'import-button')
    fail('Tab after the export button does not reach the import button but ' + (await focused()));
  await game.keys('Space');
  await Promise.race([chooser, page.waitForTimeout(30000).then(() => fail('Space on the import button opened no file chooser'))]);

  // The keys went to the page, not the game: no flight began, the first course still chosen;
  // the cursor keys scroll the page.
  await game.keys('ArrowDown', 'ArrowDown', 'PageDown');
  await waitFor(() => page.evaluate(() => scrollY > 0), 5000, 'the cursor keys did not scroll the page');
  let last = -1;  // until the smooth scroll has come to rest
  await waitFor(async () => last === (last = await page.evaluate(() => scrollY)), 5000, 'the page never stopped scrolling');
  if ((await page.evaluate(() => canvas.width)) !== 720 || (await game.cell(5, 14)) !== GREY)
    fail('keys on the page\'s buttons reached the game');

  // Back to the game with Tab: its keys work again, and the whole game is in sight.
  for (let i = 0; i < 12 && (await focused()) !== 'canvas'; ++i)
    await game.keys('Tab');
  if ((await focused()) !== 'canvas')
    fail('Tab never came back to the game');
  const top = await page.evaluate(() => canvas.getBoundingClientRect().top);
  if (top < 0)
    fail('the game got the focus out of sight');
  await game.keys('ArrowDown');
  await game.waitForCell(5, 15, GREY, 'the game did not take cursor down with the focus');

  // F5, Ctrl+R and Alt+Left stay the browser's: the page leaves them alone on the game's
  // canvas (headless Chromium runs no browser shortcuts for keys sent to a page, so what is
  // checked is that nothing stops them).
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', e => window.keysSeen.push([e.key, e.defaultPrevented]));
  });
  await game.keys('F5', 'Control+r', 'Alt+ArrowLeft', 'ArrowUp');
  const seen = Object.fromEntries(await page.evaluate(() => window.keysSeen));
  if (seen.F5 !== false || seen.r !== false || seen.ArrowLeft !== false || seen.ArrowUp !== true)
    fail('on the canvas the page stopped or let through: ' + JSON.stringify(seen));
  await game.waitForCell(5, 14, GREY, 'cursor up did not reach the game');
  await game.close();
  console.log('web keyboard: all checks passed');
});
