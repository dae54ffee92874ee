// The page as an installable, offline site: the browser finds nothing missing to install
// it. Loaded once, its service worker keeps every file; with the
// network gone a reload shows the menu and the test course flies, its name kept; the first
// save made the page ask the browser to keep its storage and say whether it will. A cache
// the browser cleared is filled again at the next visit with the network. A rebuilt site
// (two files changed) is served whole, and only it, at the next visit.
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { COURSE_FILES, GREY, fail, run, siteDir, sourceDir, startGame, waitFor } from './lib.mjs';

const KEPT = /^This browser (keeps your high scores|may clear your high scores)/;

// The site's files, as its service worker names them.
const siteFiles = dir => [...readFileSync(path.join(dir, 'sw.js'), 'utf8').matchAll(/^  \['([^']+)', '[0-9a-f]{64}'\],$/mg)]
  .map(m => m[1]);

await run(async keep => {
  const site = mkdtempSync(path.join(os.tmpdir(), 'kalven-site-'));
  const files = siteFiles(siteDir);
  if (files.length < 10 || !files.includes('kalven.wasm') || !files.includes('icons/kalven-512.png'))
    fail('the service worker names only ' + files.join(', '));
  cpSync(siteDir, site, { recursive: true });
  // A file of the site changed, its gzip copy with it.
  const change = (name, edit) => {
    const text = edit(readFileSync(path.join(site, name), 'utf8'));
    writeFileSync(path.join(site, name), text);
    writeFileSync(path.join(site, name + '.gz'), gzipSync(text));
  };
  try {
    const game = keep(await startGame({ dir: site }));
    const { page, context } = game;
    // Every file of the build in its cache: the worker is active.
    const cached = () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = names.length === 1 ? await caches.open(names[0]) : null;
      return { names, active: !!registration.active, count: cache ? (await cache.keys()).length : 0 };
    });
    await waitFor(async () => (await cached()).count === files.length, 20000, 'the files were not cached');
    // The browser would install it: manifest, icons and worker as it wants them.
    const cdp = await context.newCDPSession(page);
    // (A test browser's profile is a private one, which installs nothing: that one is not the page's.)
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    if (installabilityErrors.some(e => e.errorId !== 'in-incognito'))
      fail('the browser would not install the page: ' + JSON.stringify(installabilityErrors));
    const manifest = await cdp.send('Page.getAppManifest');
    if (manifest.errors.length || !manifest.data.includes('"standalone"'))
      fail('the manifest: ' + JSON.stringify(manifest.errors));

    const imported = await game.importFiles('game', COURSE_FILES);
    if (!imported.startsWith('Imported'))
      fail('the import says: ' + imported);
    await waitFor(async () => KEPT.test((await page.textContent('#kept').catch(() => '')) || ''), 5000,
                  'after the first save the page did not say whether the browser keeps its storage');

    // --- No network: the menu, a flight, a name ------------------------------------------
    await context.setOffline(true);
    await game.reload();
    await game.waitForCell(5, 14, GREY, 'no menu offline');
    const firstMenu = await page.evaluate(() => Module.kalven.firstPresentMs);
    console.log(`first picture offline, the service worker warm: ${firstMenu.toFixed(0)} ms after the navigation`);
    await game.keys(...Array(await game.courseSteps('FLAT')).fill('ArrowDown'), 'Enter');
    await game.waitForSky('the flight did not start offline');
    await game.throughFlatGates();
    await game.waitForCell(24, 22, GREY, 'no name prompt offline: the gates were not passed');
    await page.keyboard.type('Off');
    await game.keys('Enter');
    await waitFor(async () => ((await game.files())['FLAT.HI'] || '').split('\n')[1] === 'Off', 10000,
                  'the name was not saved in FLAT.HI');
    await game.reload();
    if (((await game.files())['FLAT.HI'] || '').split('\n')[1] !== 'Off')
      fail('offline the name was not kept');

    // --- The cache cleared by the browser: with the network the game plays and refills it ---
    await page.evaluate(async () => { for (const name of await caches.keys()) await caches.delete(name); });
    await context.setOffline(false);
    await game.reload();
    await game.waitForCell(5, 14, GREY, 'no menu after the cache was cleared');
    await waitFor(async () => (await cached()).count === files.length, 20000, 'the cleared cache was not filled again');
    const first = (await cached()).names;

    // --- A rebuilt site: two files changed, a new service worker naming them ------------
    change('index.html', text => text.replace('<head>', '<head>\n<meta name="build" content="two">'));
    change('page.css', text => text + '#build-two { color: red; }\n');
    const made = spawnSync('cmake', [`-DSITE=${site}`, `-DFILES=${files.join(',')}`,
                                     `-DTEMPLATE=${path.join(sourceDir, 'platform/web/sw.js.in')}`,
                                     `-DOUT=${path.join(site, 'sw.js')}`,
                                     '-P', path.join(sourceDir, 'cmake/web_site_version.cmake')], { encoding: 'utf8' });
    if (made.status !== 0)
      fail('the service worker of the rebuilt site was not made: ' + made.stderr);
    change('sw.js', text => text);
    // The next visit plays the rebuilt site. (The page waits a second for the server's
    // word on a newer build; on a machine too busy to answer in that time the visit plays
    // the old one while the new is cached, and the visit after that the new.)
    let whole;
    for (let visit = 0; visit < 2 && !(whole && whole.html && whole.css); ++visit) {
      await page.goto(game.url);
      await game.waitForPicture();
      await game.waitForCell(5, 14, GREY, 'no menu on the rebuilt site');
      whole = await page.evaluate(() => ({
        html: !!document.querySelector('meta[name="build"][content="two"]'),
        css: [...document.styleSheets].some(s => [...s.cssRules].some(r => r.selectorText === '#build-two')),
      }));
      if (!whole.html || !whole.css)
        await page.evaluate(async () => {
          const r = await navigator.serviceWorker.getRegistration();
          const fresh = r && (r.installing || r.waiting);
          if (fresh && fresh.state === 'installing')
            await new Promise(resolve => fresh.addEventListener('statechange', () => fresh.state !== 'installing' && resolve()));
        });
    }
    const now = await cached();
    if (!whole.html || !whole.css)
      fail('the next visit did not get the rebuilt site whole: ' + JSON.stringify(whole));
    if (now.names.length !== 1 || now.names[0] === first[0] || now.count !== files.length)
      fail(`the caches after the rebuild: ${now.names.join(', ')} (${now.count} files; before ${first.join(', ')})`);
    if (((await game.files())['FLAT.HI'] || '').split('\n')[1] !== 'Off')
      fail('the rebuilt site lost the hall of fame');
    await game.close();
  } finally {
    rmSync(site, { recursive: true, force: true });
  }
  console.log('web offline: all checks passed');
});
