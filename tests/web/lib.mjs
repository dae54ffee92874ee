// The web build in a real headless Chromium: a static server for build-web/site/, the page
// driven by playwright-core (installed by scripts/test.sh into build-web/npm), and the
// canvas read back exactly. Every test file exits 0 when all its checks pass, 1 on the
// first failure, 77 (skipped) when the web build or the browser is missing.
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import { inflateSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '../..');
export const webDir = process.env.KALVEN_WEB_BUILD || path.join(sourceDir, 'build-web');
export const siteDir = path.join(webDir, 'site');
const chromiumPath = process.env.KALVEN_CHROMIUM || '/usr/bin/chromium';

export const SKY = '#1C416D';   // palette entry 255 = 30, 65, 110 as the display keeps it
// The test course directory's files (tests/data/game), as the page imports them.
export const COURSE_FILES = ['levels', 'COLORS', 'OBJECTS', 'FLAT.OBJ', 'FLAT.TRN', 'FLAT.COL', 'EMPTY.TRN', 'SECOND.TRN'];
export const GREY = '#AAAAAA';  // text attribute 7's foreground, the background of reverse video

function skip(why) {
  console.log('skipped: ' + why);
  process.exit(77);
}

export function fail(why) {
  console.error('FAIL: ' + why);
  process.exit(1);
}

let playwright;
try {
  playwright = createRequire(path.join(webDir, 'npm') + '/')('playwright-core');
} catch {
  skip('playwright-core is not installed in ' + path.join(webDir, 'npm'));
}
if (!existsSync(path.join(siteDir, 'kalven.wasm')))
  skip('no web build in ' + webDir + ' (scripts/web.sh makes it)');
if (!existsSync(chromiumPath))
  skip('no browser at ' + chromiumPath);

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream', '.md': 'text/plain' };

// The site as scripts/web.sh serve sends it: gzip copies where the browser takes them, no
// directory listings. dir: another site.
function serve(dir = siteDir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && existsSync(file + '.gz');
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         ...(gzip ? { 'Content-Encoding': 'gzip' } : {}) });
    res.end(readFileSync(gzip ? file + '.gz' : file));
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The game in a fresh browser profile (empty storage). options.gamepad: a simulated pad
// whose axes and button the test sets through setPad. options.query: the page's options.
// options.init: a function run in the page before its own scripts.
// options.site: the address of a server already serving the site (else the tests' own, of
// options.dir, by default the web build's site).
// options.beforeLoad(page): run before the page is opened (network conditions, say).
export async function startGame(options = {}) {
  const server = options.site ? null : await serve(options.dir);
  const url = (options.site || `http://127.0.0.1:${server.address().port}/`) + (options.query || '');
  const browser = await playwright.chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  // options.touch: a phone (touch screen, mobile viewport), by default 390 x 844.
  const context = await browser.newContext({ viewport: options.viewport || (options.touch ? { width: 390, height: 844 }
                                                                              : { width: 1024, height: 900 }),
                                             hasTouch: !!options.touch, isMobile: !!options.touch });
  if (options.init)
    await context.addInitScript(options.init);
  if (options.gamepad) {
    await context.addInitScript(() => {
      const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0],
                    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      window.testPad = pad;
      window.testPad2 = null;  // a second pad, when a test plugs one in
      navigator.getGamepads = () => [pad.connected ? pad : null, window.testPad2];
    });
  }
  const page = await context.newPage();
  const game = pageGame(page, url, context, async () => {
    await browser.close();
    if (server)
      server.close();
  });
  if (options.beforeLoad)
    await options.beforeLoad(page);
  await page.goto(url);
  if (!options.noPicture)  // options.noPicture: a page that shows no game
    await game.waitForPicture();
  return game;
}

// Another page of the same browser profile (another tab), at the game's address; its
// helpers are a game's; it may wait for another tab before its game starts.
export async function openTab(game) {
  const page = await game.context.newPage();
  const tab = pageGame(page, game.url, game.context, () => page.close());
  await page.goto(game.url);
  return tab;
}

function pageGame(page, url, context, close) {
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push('page error: ' + (e.stack || e.message)));
  const game = {
    page, log, url, context, close,
    async reload() {
      await page.reload();
      await game.waitForPicture();
    },
    // Waits for the first picture on the canvas.
    async waitForPicture() {
      // A page still loading (after a reload) has no Module yet or loses its context.
      await waitFor(() => page.evaluate(() => typeof Module !== 'undefined' && Module.kalven &&
                                              Module.kalven.presents > 0).catch(() => false),
                    20000, 'no picture on the canvas');
    },
    // The canvas pixel (x, y) as #RRGGBB.
    pixel(x, y) {
      return page.evaluate(([x, y]) => {
        const d = canvas.getContext('2d').getImageData(x, y, 1, 1).data;
        return '#' + [d[0], d[1], d[2]].map(v => v.toString(16).padStart(2, '0')).join('').toUpperCase();
      }, [x, y]);
    },
    // The middle of text cell (column, row) of the 80 x 25 screen, while it shows.
    async cell(column, row) {
      const [w] = await page.evaluate(() => [canvas.width]);
      return w === 720 ? game.pixel(column * 9 + 4, row * 16 + 8) : null;
    },
    // The whole canvas as a data URL: equal strings, equal pictures.
    picture() {
      return page.evaluate(() => canvas.width + 'x' + canvas.height + canvas.toDataURL());
    },
    async waitForCell(column, row, colour, what) {
      await waitFor(async () => (await game.cell(column, row)) === colour, 20000, what);
    },
    // The flight screen: 320 x 200 with the sky at the top left.
    async waitForSky(what) {
      await waitFor(async () => (await page.evaluate(() => canvas.width)) === 320 &&
                                (await game.pixel(10, 4)) === SKY, 30000, what);
    },
    // A digest of canvas rows y0 to y1 - 1: equal digests, equal pictures there.
    rows(y0, y1) {
      return page.evaluate(([y0, y1]) => {
        const d = canvas.getContext('2d').getImageData(0, y0, canvas.width, y1 - y0).data;
        let h = 2166136261;
        for (const b of d)
          h = Math.imul(h ^ b, 16777619) >>> 0;
        return canvas.width + 'x' + canvas.height + ':' + h;
      }, [y0, y1]);
    },
    // The page hidden (a switch to another tab) or shown again, as the browser tells it.
    setHidden: hidden => page.evaluate(hidden => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                           get: () => hidden ? 'hidden' : 'visible' });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden),
    // Waits for a line the program printed (the times-th such line).
    async waitForOutput(text, what, times = 1) {
      await waitFor(() => game.log.filter(line => line.includes(text)).length >= times, 20000, what);
    },
    // Clicks a button that reloads the page and waits for the new page's first picture.
    async clickAndReload(selector) {
      await Promise.all([page.waitForEvent('load'), page.click(selector)]);
      await game.waitForPicture();
    },
    keys: async (...names) => { for (const n of names) await page.keyboard.press(n); },
    setPad: (axes, pressed, connected = true) => page.evaluate(([axes, pressed, connected]) => {
      window.testPad.axes = axes;
      window.testPad.buttons[0] = { pressed, value: pressed ? 1 : 0 };
      window.testPad.connected = connected;
    }, [axes, pressed, connected]),
    // The pad's buttons of the standard layout (A 0, B 1, X 2, Y 3, Back 8, Start 9, d-pad
    // up 12, down 13, left 14, right 15): held and let go after ms, with as long a pause after.
    async tapPad(button, ms = 120) {
      for (const pressed of [true, false]) {
        await page.evaluate(([button, pressed]) => {
          window.testPad.buttons[button] = { pressed, value: pressed ? 1 : 0 };
        }, [button, pressed]);
        await page.waitForTimeout(ms);
      }
    },
    // How many times cursor down leads from the first course of the menu to course name:
    // the game directory's course list, or the shipped one followed by the player's added
    // courses (levels.installed).
    courseSteps: name => page.evaluate(name => {
      const read = path => { try { return FS.readFile(path, { encoding: 'utf8' }); } catch { return null; } };
      const names = text => (text || '').split('\n').filter((_, i) => i % 3 === 0 && _ !== '');
      const own = read('/game/levels');
      const list = own !== null ? names(own) : [...names(read('/data/levels')), ...names(read('/game/levels.installed'))];
      return list.indexOf(name);
    }, name),
    // The game directory's files, name to text.
    files: () => page.evaluate(() => Object.fromEntries(
      Module.kalven.listFiles().map(([name, bytes]) => [name, new TextDecoder().decode(bytes)]))),
    // The page's import button: names of files in tests/data/DIR, or [name, text] pairs.
    async importFiles(dir, files) {
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
      await page.setInputFiles('#import', files.map(f => {
        const [name, text] = typeof f === 'string' ? [f, readFileSync(path.join(sourceDir, 'tests/data', dir, f))] : f;
        return { name, mimeType: 'application/octet-stream', buffer: Buffer.from(text) };
      }));
      await waitFor(async () => (await page.textContent('#status')) !== '', 10000,
                    'the import did not finish');
      return page.textContent('#status');
    },
    // The test courses imported through the page's button, then the page loaded again:
    // the menu shows them.
    async importTestCourses() {
      const imported = await game.importFiles('game', COURSE_FILES);
      if (!imported.startsWith('Imported'))
        fail('the import says: ' + imported);
      await game.reload();
      await game.waitForCell(5, 14, GREY, 'no menu after the reload');
    },
    // The joystick calibration once it asks for the first corner: the pad to the top left
    // with its button, then to the bottom right, then back to the middle, released.
    // round: which round of the dialogue (the first, or the one after a "no").
    async calibratePad(round = 1) {
      await game.waitForOutput('move joystick up / left', 'the calibration did not ask for the first corner', round);
      await game.setPad([-1, -1], true);
      await page.waitForTimeout(200);
      await game.setPad([-1, -1], false);
      await game.waitForOutput('move joystick down / right', 'the calibration did not take the first corner', round);
      await game.setPad([1, 1], true);
      await game.waitForOutput('Accept calibration', 'the calibration did not take the second corner', round);
      await game.setPad([0, 0], false);
    },
    // On FLAT once its flight shows: a second of thrust carries the glider through both
    // gates; Esc then ends the flight.
    async throughFlatGates() {
      await page.keyboard.down('/');
      await page.waitForTimeout(1000);
      await page.keyboard.up('/');
      await page.waitForTimeout(2500);
      await game.keys('Escape');
    },
    // The flight's end: back on the text screen.
    async waitForText(what) {
      await waitFor(async () => (await page.evaluate(() => canvas.width)) === 720, 20000, what);
    },
  };
  return game;
}

// A PNG of 8-bit RGB or RGBA (what the browser's screenshots are) as { width, height,
// at(x, y) -> '#RRGGBB' }.
export function decodePng(png) {
  let p = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (p < png.length) {
    const length = png.readUInt32BE(p), type = png.toString('latin1', p + 4, p + 8);
    const body = png.subarray(p + 8, p + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0)
        throw new Error('a PNG of a kind the tests do not read');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    p += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      const paeth = () => {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      };
      const predicted = [0, a, b, (a + b) >> 1, filter === 4 ? paeth() : 0][filter];
      pixels[y * stride + i] = (x + predicted) & 255;
    }
  }
  const at = (x, y) => '#' + [0, 1, 2].map(k => pixels[(y * width + x) * channels + k].toString(16).padStart(2, '0'))
    .join('').toUpperCase();
  return { width, height, at };
}

// Whether kalven-tool replay --verify's output (stdout) says player 1 finished in the time
// a hall of fame keeps as time. The tool prints the time's float to 9 digits, the hall of
// fame keeps the float itself rounded to 6 decimals (rounding the 9 digits to 6 again can
// differ in the last one).
export function verifiedTimeIs(stdout, time) {
  const finished = /^player 1 finished in .* \((.*)\), as recorded$/m.exec(stdout);
  return !!finished && Math.abs(Math.fround(Number(finished[1])) - Number(time)) <= 5e-7 + 1e-12;
}

// A flight recorded on the test course (replays/FLAT-01.flight, as bytes) flown again by
// the desktop's kalven-tool replay --verify (when built): it must finish in time, the
// first line of FLAT.HI.
export function verifyRecording(bytes, time) {
  const tool = path.join(process.env.KALVEN_BUILD || path.join(sourceDir, 'build'), 'kalven-tool');
  if (!existsSync(tool)) {
    console.log('no desktop build at ' + tool + ': the recording was not verified');
    return;
  }
  const dir = mkdtempSync(path.join(os.tmpdir(), 'kalven-verify-'));
  try {
    cpSync(path.join(sourceDir, 'tests/data/game'), dir, { recursive: true });
    mkdirSync(path.join(dir, 'replays'));
    writeFileSync(path.join(dir, 'replays/FLAT-01.flight'), bytes);
    const verify = spawnSync(tool, ['replay', 'replays/FLAT-01.flight', '--verify'], { cwd: dir, encoding: 'utf8' });
    if (verify.status !== 0)
      fail(`kalven-tool replay --verify: status ${verify.status}\n${verify.stdout}${verify.stderr}`);
    if (!verifiedTimeIs(verify.stdout, time))
      fail(`the verified time is not FLAT.HI's ${time}:\n${verify.stdout}`);
    console.log('verified by the desktop tool: ' + verify.stdout.trim().split('\n').join('; '));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

export async function waitFor(check, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await check())
      return;
    if (Date.now() > end)
      fail(what);
    await new Promise(r => setTimeout(r, 50));
  }
}

// Runs a test body; a thrown error is a failure with the page's log.
export async function run(body) {
  let game;
  try {
    await body(g => (game = g));
  } catch (e) {
    if (game)
      console.error(game.log.slice(-20).join('\n'));
    fail(e.stack || String(e));
  }
}
