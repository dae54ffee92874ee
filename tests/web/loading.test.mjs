// Loading and serving: scripts/web.sh's server sends the site's gzip copies with the
// right Content-Encoding and types, and nothing but the site (no listings, no build
// files); through it, at 1.6 Mbit/s with 150 ms of latency, the page shows its progress
// bar from the start, moving, until the menu's first picture.
import { spawn } from 'node:child_process';
import http from 'node:http';
import path from 'node:path';
import { GREY, fail, run, sourceDir, startGame, webDir } from './lib.mjs';

const server = spawn('python3', [path.join(sourceDir, 'scripts/serve_site.py'), '0', path.join(webDir, 'site')],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
const site = await new Promise((resolve, reject) => {
  server.stdout.once('data', d => resolve(/http:\S+\//.exec(String(d))[0]));
  server.once('exit', code => reject(new Error('the server ended: ' + code)));
});

function get(name, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(site + name, { headers }, res => {
      let length = 0;
      res.on('data', d => { length += d.length; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, length }));
    }).on('error', reject);
  });
}

await run(async keep => {
  try {
    // --- What the server sends ---------------------------------------------------------
    const packed = await get('kalven.wasm', { 'Accept-Encoding': 'gzip, deflate' });
    const plain = await get('kalven.wasm');
    if (packed.status !== 200 || packed.headers['content-encoding'] !== 'gzip' ||
        packed.headers['content-type'] !== 'application/wasm' || packed.length >= plain.length / 2)
      fail('the packed program: ' + JSON.stringify([packed.status, packed.headers, packed.length]));
    if (plain.status !== 200 || plain.headers['content-encoding'] || plain.headers['content-type'] !== 'application/wasm')
      fail('the program for a client without gzip: ' + JSON.stringify([plain.status, plain.headers]));
    for (const name of ['', 'page.js', 'page.css', 'docs/COURSES.md', 'kalven.data', 'kalven.js']) {
      const r = await get(name, { 'Accept-Encoding': 'gzip' });
      if (r.status !== 200 || r.headers['content-encoding'] !== 'gzip')
        fail(`/${name}: ${r.status} ${r.headers['content-encoding']}`);
    }
    for (const name of ['page/', 'docs/', 'CMakeCache.txt', 'libkalven-core.a', 'kalven-tests.js', '../CMakeCache.txt',
                        '%2e%2e/CMakeCache.txt'])
      if ((await get(name)).status !== 404)
        fail(`/${name} is served`);

    // --- The page at a slow connection: the bar from the start until the menu -----------
    const game = keep(await startGame({
      site,
      init: () => {
        // What the loading box shows, every 20 ms from the first moment there is one.
        window.loadingSeen = [];
        const look = setInterval(() => {
          const box = document.getElementById('loading'), bar = document.getElementById('loading-bar');
          if (!box)
            return;
          window.loadingSeen.push({ shown: !box.hidden, value: bar.value, max: bar.max, text: box.textContent.trim(),
                                    picture: !!(window.Module && Module.kalven && Module.kalven.presents) });
          if (box.hidden)
            clearInterval(look);
        }, 20);
      },
      beforeLoad: async page => {
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
                                                            downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 });
      },
    }));
    await game.waitForCell(5, 14, GREY, 'no menu at the slow connection');
    const seen = await game.page.evaluate(() => window.loadingSeen);
    const first = seen[0], last = seen[seen.length - 1];
    const moving = seen.filter(s => s.shown && s.value > 0 && s.value < s.max && /of \d+ KB/.test(s.text));
    if (!first || !first.shown || moving.length < 3 || new Set(moving.map(s => s.value)).size < 3)
      fail('the progress bar: ' + JSON.stringify(seen.slice(0, 5)) + ' ... ' + JSON.stringify(moving.slice(0, 5)));
    if (seen.some(s => !s.shown && !s.picture) || last.shown)
      fail('the loading box went before the menu, or stayed: ' + JSON.stringify(last));
    const firstMenu = await game.page.evaluate(() => Module.kalven.firstPresentMs);
    console.log(`first menu at 1.6 Mbit/s, 150 ms: ${firstMenu.toFixed(0)} ms after the navigation began`);
    await game.close();
  } finally {
    server.kill();
  }
  console.log('web loading: all checks passed');
});
