// The game in several tabs of one browser profile: one tab plays at a time, the others
// say so and take over on request; nothing any tab saved is lost: two tabs saving
// different courses and the same course, one of them crashing right after a save, and a
// third tab then finds every entry and recording. Where the browser has no Web Locks every
// tab plays, and each writes only what it changed: none deletes another's files.
import { COURSE_FILES, GREY, fail, openTab, run, startGame, waitFor } from './lib.mjs';

// A tab that waits for another: it says so and its game has not started.
async function waiting(tab, what) {
  await waitFor(() => tab.page.isVisible('#other-tab'), 10000, what + ': it does not say that another tab plays');
  if (await tab.page.evaluate(() => Module.kalven && Module.kalven.presents > 0 && !document.hidden &&
                                    getComputedStyle(document.getElementById('other-tab')).display === 'none'))
    fail(what + ': its game runs');
}

// Takes over from the playing tab, which starts again as a waiting one.
async function takeOver(tab, from) {
  await Promise.all([from.page.waitForEvent('load', { timeout: 10000 }), tab.page.click('#play-here')]);
  await tab.waitForPicture();
  await tab.waitForCell(5, 14, GREY, 'no menu in the tab that took over');
  if (await tab.page.isVisible('#other-tab'))
    fail('the tab that took over still says that another tab plays');
  await waiting(from, 'the tab that handed over');
}

// The hall of fame's name prompt after a flight, the name, the menu again.
async function enterName(tab, name, row) {
  await tab.waitForText('Esc did not end the flight');
  await tab.waitForCell(24, 22, GREY, 'no name prompt in the hall of fame');
  await tab.page.keyboard.type(name);
  await tab.keys('Enter');
  if (row !== undefined)
    await tab.waitForCell(5, row, GREY, 'the menu did not come back after the name');
}

// EMPTY (the second course) has no gates: Esc ends the flight finished in no time.
async function flyEmpty(tab, name, wait = true) {
  await tab.keys('ArrowDown', 'Enter');
  await tab.waitForSky('the flight on EMPTY did not start');
  await tab.keys('Escape');
  await enterName(tab, name, wait ? 15 : undefined);
}

await run(async keep => {
  const a = keep(await startGame());
  await a.importFiles('game', COURSE_FILES);
  await a.reload();
  await a.waitForCell(5, 14, GREY, 'no menu after the import');

  // --- B opens while A plays: B waits, then takes over; A waits --------------------------
  const b = await openTab(a);
  await waiting(b, 'a second tab');
  await takeOver(b, a);
  // FLAT through both gates (a recording kept), then EMPTY.
  await b.keys('Enter');
  await b.waitForSky('the flight on FLAT did not start');
  await b.throughFlatGates();
  await enterName(b, 'Bee', 14);
  await flyEmpty(b, 'Bee');

  // --- A takes over again: it plays on what B saved ---------------------------------------
  await takeOver(a, b);
  let files = await a.files();
  if (!(files['FLAT.HI'] || '').includes('Bee') || !(files['EMPTY.HI'] || '').includes('Bee'))
    fail('the tab that took over does not have the other tab\'s scores: ' + JSON.stringify(files));
  await flyEmpty(a, 'Ann');
  // One more, and A crashes right after the name: what was saved before stays whole.
  await a.keys('ArrowUp');
  await flyEmpty(a, 'Cat', false);
  await b.close();
  const cdp = await a.context.newCDPSession(a.page);
  // The third tab opens once the crash is over: begun while the crashing renderer still
  // runs the site's service worker, Chromium's navigation can wait for it until it times out.
  const crashed = new Promise(resolve => a.page.once('crash', resolve));
  cdp.send('Page.crash').catch(() => {});
  await crashed;

  // --- A third tab finds every entry and recording ----------------------------------------
  const c = await openTab(a);
  await c.waitForPicture();
  await c.waitForCell(5, 14, GREY, 'no menu in the third tab');
  files = await c.files();
  const names = text => (text || '').split('\n').filter((_, i) => i % 2 === 1);
  const empty = names(files['EMPTY.HI']), flat = names(files['FLAT.HI']);
  if (!empty.includes('Bee') || !empty.includes('Ann') || flat.join() !== 'Bee')
    fail(`the third tab finds EMPTY.HI ${JSON.stringify(files['EMPTY.HI'])}, FLAT.HI ${JSON.stringify(files['FLAT.HI'])}`);
  const recordings = (await c.page.evaluate(() => Module.kalven.listRecordings().map(([name]) => name)));
  if (!recordings.includes('replays/FLAT-01.flight'))
    fail('the third tab finds the recordings ' + recordings.join(', '));
  const leftovers = Object.keys(files).filter(n => n.includes('.tmp'));
  if (leftovers.length)
    fail('half-saved files were kept: ' + leftovers.join(', '));
  await a.close();
  console.log('web tabs: all checks passed');
});

await run(async keep => {
  const a = keep(await startGame({ init: () => Object.defineProperty(navigator, 'locks', { value: undefined }) }));
  await a.importFiles('game', COURSE_FILES);
  await a.reload();
  await a.waitForCell(5, 14, GREY, 'no menu after the import');
  const b = await openTab(a);
  await b.waitForPicture();
  await b.waitForCell(5, 14, GREY, 'without locks the second tab does not play');
  // B edits FLAT (N places an object, O saves the course), then A saves EMPTY.HI.
  await b.keys('e');
  await b.waitForSky('the editing flight did not start');
  await b.keys('n');
  await b.page.waitForTimeout(300);
  await b.keys('o');
  await b.waitForCell(5, 14, GREY, 'no menu after the editing flight');
  const edited = (await b.files())['FLAT.OBJ'];
  await flyEmpty(a, 'Ann');
  await b.close();
  const c = await openTab(a);
  await c.waitForPicture();
  const files = await c.files();
  if (files['FLAT.OBJ'] !== edited || !(files['EMPTY.HI'] || '').includes('Ann'))
    fail('without locks a tab\'s save took another\'s: ' + JSON.stringify(Object.keys(files)));
  await a.close();
  console.log('web tabs without locks: all checks passed');
});
