// Runs the wasm frame benchmark (kalven-frame-bench.js in BENCH_DIR, default
// build-web/bench) in node and, when playwright-core and Chromium are there (as for the
// web tests), in headless Chromium; prints "wasm frame (WHERE): N us" for each.
// Pinning (taskset) is the caller's: the browser's processes inherit it.
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { existsSync, readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = process.env.KALVEN_WEB_BUILD || path.join(sourceDir, 'build-web');
const benchDir = path.join(webDir, 'bench');
const chromiumPath = process.env.KALVEN_CHROMIUM || '/usr/bin/chromium';
const NAME = 'kalven-frame-bench';

if (!existsSync(path.join(benchDir, NAME + '.js'))) {
  console.error('no ' + path.join(benchDir, NAME + '.js') + ' (scripts/web.sh bench makes it)');
  process.exit(1);
}

const medianOf = output => {
  const m = /frame_us ([0-9.]+)/.exec(output);
  return m ? Number(m[1]) : null;
};

const node = spawnSync(process.execPath, ['--no-experimental-fetch', NAME + '.js'], { cwd: benchDir, encoding: 'utf8' });
const nodeUs = medianOf(node.stdout);
if (nodeUs === null) {
  console.error(node.stdout + node.stderr);
  process.exit(1);
}
console.log(`wasm frame (node ${process.version}): ${nodeUs} us`);

let playwright = null;
try {
  playwright = createRequire(path.join(webDir, 'npm') + '/')('playwright-core');
} catch {
  // no browser driver: node's figure is all
}
if (!playwright || !existsSync(chromiumPath)) {
  console.log('wasm frame (Chromium): not measured (needs ' + chromiumPath + ' and playwright-core in ' +
              path.join(webDir, 'npm') + ', as for the web tests)');
  process.exit(0);
}

const TYPES = { '.js': 'text/javascript', '.wasm': 'application/wasm' };
const page = `<!doctype html><script>var Module = { print: t => console.log(t) };</script>
<script src="${NAME}.js"></script>`;
const server = http.createServer((req, res) => {
  const name = path.basename(new URL(req.url, 'http://x').pathname);
  if (name === '') {
    res.writeHead(200, { 'Content-Type': 'text/html' }).end(page);
  } else if (name.startsWith(NAME + '.')) {
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
    res.end(readFileSync(path.join(benchDir, name)));
  } else {
    res.writeHead(404).end();
  }
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const browser = await playwright.chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
try {
  const tab = await browser.newPage();
  const lines = [];
  const done = new Promise(resolve => tab.on('console', m => {
    lines.push(m.text()); if (process.env.DEBUG) console.log(m.text());
    if (medianOf(m.text()) !== null)
      resolve(medianOf(m.text()));
  }));
  await tab.goto(`http://127.0.0.1:${server.address().port}/`);
  const us = await Promise.race([done, new Promise(resolve => setTimeout(() => resolve(null), 60000))]);
  if (us === null) {
    console.error('the benchmark gave no figure in Chromium:\n' + lines.join('\n'));
    process.exitCode = 1;
  } else {
    console.log(`wasm frame (Chromium ${browser.version()}): ${us} us`);
  }
} finally {
  await browser.close();
  server.close();
}
