// The page's own figures, in one run of headless Chromium against scripts/serve_site.py
// (gzip copies as a web server sends them): the first menu's picture after the navigation
// began, locally and at 1.6 Mbit/s with 150 ms of latency (median of three fresh visits),
// and offline with the service worker warm (median of three reloads);
// the bytes a first visit fetches; the main thread's busy share of a core (and that of all
// the browser's processes) while the menu waits, without and with a gamepad connected, and
// during a flight at one frame per display refresh. Run by hand (node bench/web/page.mjs)
// with the site built and the web tests' driver installed.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = process.env.KALVEN_WEB_BUILD || path.join(sourceDir, 'build-web');
const playwright = createRequire(path.join(webDir, 'npm') + '/')('playwright-core');
const chromiumPath = process.env.KALVEN_CHROMIUM || '/usr/bin/chromium';

const server = spawn('python3', [path.join(sourceDir, 'scripts/serve_site.py'), '0', path.join(webDir, 'site')],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
const site = await new Promise(resolve => server.stdout.once('data', d => resolve(/http:\S+\//.exec(String(d))[0])));
const browser = await playwright.chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });

// A fresh profile's first visit: the first picture's time and the bytes fetched.
async function visit(network) {
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', e => { bytes += e.encodedDataLength; });
  if (network)
    await cdp.send('Network.emulateNetworkConditions', { offline: false, ...network });
  await page.goto(site);
  await page.waitForFunction(() => window.Module && Module.kalven && Module.kalven.presents > 0, null, { timeout: 30000 });
  const ms = await page.evaluate(() => Module.kalven.firstPresentMs);
  return { ms, bytes, page, cdp, context };
}

const median = xs => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
async function firstMenu(network) {
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    const v = await visit(network);
    runs.push(v);
    if (i < 2)
      await v.context.close();
  }
  return { ms: median(runs.map(r => r.ms)), last: runs[2] };
}

// The CPU ticks (of USER_HZ, 100 a second) each of the browser's processes (every process
// started by this one but the site's server) has used so far, from /proc.
function browserTicks() {
  const parent = new Map(), ticks = new Map();
  for (const pid of readdirSync('/proc').filter(name => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(pid), Number(f[1]));
      ticks.set(Number(pid), Number(f[11]) + Number(f[12]));
    } catch {
      // gone meanwhile
    }
  }
  const ours = pid => pid === process.pid || (pid !== server.pid && parent.has(pid) && ours(parent.get(pid)));
  return new Map([...ticks].filter(([pid]) => pid !== process.pid && ours(pid)));
}
// CPU seconds used between two looks by the processes alive at the second.
function cpuBetween(before, after) {
  let sum = 0;
  for (const [pid, t] of after)
    sum += t - (before.get(pid) || 0);
  return sum / 100;
}

// The main thread's busy time over ms, as a share of one core, and the share of all the
// browser's processes.
async function busy(cdp, ms) {
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find(m => m.name === 'TaskDuration').value;
  const t0 = await task(), c0 = browserTicks(), w0 = Date.now();
  await new Promise(r => setTimeout(r, ms));
  const seconds = (Date.now() - w0) / 1000;
  return { main: (await task() - t0) / seconds, all: cpuBetween(c0, browserTicks()) / seconds };
}
const share = b => `${(100 * b.main).toFixed(1)} % of a core (all the browser's processes: ${(100 * b.all).toFixed(1)} %)`;

const local = await firstMenu(null);
console.log(`first menu, local server: ${local.ms.toFixed(0)} ms`);
console.log(`bytes of a first visit: ${(local.last.bytes / 1024).toFixed(0)} KB as sent`);
const slow = await firstMenu({ latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 });
console.log(`first menu at 1.6 Mbit/s, 150 ms: ${slow.ms.toFixed(0)} ms`);
await slow.last.context.close();

// A visit with the service worker warm (the site cached whole by an earlier one) and the
// network gone: the median of three reloads.
async function offlineMenu() {
  const v = await visit(null);
  await v.page.waitForFunction(async () => (await navigator.serviceWorker.ready).active &&
                                            (await caches.keys()).length === 1, null, { timeout: 30000 });
  await v.page.waitForTimeout(500);  // the worker's install done
  await v.context.setOffline(true);
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    await v.page.reload();
    await v.page.waitForFunction(() => window.Module && Module.kalven && Module.kalven.presents > 0, null, { timeout: 30000 });
    runs.push(await v.page.evaluate(() => Module.kalven.firstPresentMs));
  }
  await v.context.close();
  return median(runs);
}
console.log(`first menu offline, service worker warm: ${(await offlineMenu()).toFixed(0)} ms`);

const { page, cdp } = local.last;
await page.waitForTimeout(1000);
console.log(`idle menu: ${share(await busy(cdp, 5000))}`);

// The same menu with a gamepad connected, which sends no events: only looked at.
{
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  await context.addInitScript(() => {
    const pad = { id: 'bench pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    navigator.getGamepads = () => [pad];
  });
  const padPage = await context.newPage();
  const padCdp = await context.newCDPSession(padPage);
  await padPage.goto(site);
  await padPage.waitForFunction(() => window.Module && Module.kalven && Module.kalven.presents > 0, null, { timeout: 30000 });
  await padPage.waitForTimeout(1000);
  console.log(`idle menu, a gamepad connected: ${share(await busy(padCdp, 5000))}`);
  await context.close();
}
await page.focus('#canvas');
await page.keyboard.press('Enter');
await page.waitForFunction(() => canvas.width === 320, null, { timeout: 30000 });
await page.waitForTimeout(1000);
console.log(`flight, one frame per refresh: ${share(await busy(cdp, 5000))}`);
await browser.close();
server.kill();
