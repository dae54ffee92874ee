// A browser without usable storage (IndexedDB missing, as in some private windows), and one whose storage is full: the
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

// A full storage: every save is refused (as IndexedDB refuses past the quota); the page
// says so, the game plays on, and what was saved before stays.
await run(async keep => {
  const game = keep(await startGame({ init: () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.storageFull)
        throw new DOMException('the quota is reached', 'QuotaExceededError');
      return put.apply(this, args);
    };
  } }));
  // A file still open for writing (a save's temporary file while the game writes another
  // one) is not stored half written; once closed it is.
  const stored = () => game.page.evaluate(() => new Promise(resolve => IDBFS.getDB('/game', (e, db) => {
    const keys = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => resolve(keys.result);
  })));
  await game.page.evaluate(() => {
    window.halfWritten = FS.open('/game/X.HI.tmpAbCdEf', 'w');
    FS.write(window.halfWritten, new Uint8Array([49]), 0, 1);
  });
  await game.importFiles('game', ['FLAT.OBJ']);
  if ((await stored()).includes('/game/X.HI.tmpAbCdEf') || !(await stored()).includes('/game/FLAT.OBJ'))
    fail('a file open for writing was stored: ' + (await stored()).join(', '));
  await game.page.evaluate(() => { FS.close(window.halfWritten); FS.unlink('/game/X.HI.tmpAbCdEf'); });
  await game.page.evaluate(() => { window.storageFull = true; });
  await game.importFiles('game', ['OBJECTS']);
  const said = await game.page.textContent('#storage');
  if (!said.includes('Saving in the browser\'s storage failed') || !said.includes('quota'))
    fail('with a full storage the page says: ' + JSON.stringify(said));
  await game.page.focus('#canvas');
  await game.keys('Enter');
  await game.waitForSky('no flight with a full storage');
  await game.keys('Escape');
  await game.waitForText('Esc did not end the flight');
  await game.page.evaluate(() => { window.storageFull = false; });
  await game.keys('Space');
  await game.reload();
  const kept = Object.keys(await game.files());
  if (!kept.includes('FLAT.OBJ'))
    fail('after a full storage the earlier save is gone: ' + kept.join(', '));
  await game.close();
  console.log('web storage, full: all checks passed');
});
