// The program's files, fetched by the page itself as soon as it runs (the page's head
// preloads them even earlier) so that a bar shows how far the loading has come from the
// first byte on; the wasm is compiled while it arrives, and the browser keeps the compiled
// code for the next visits. Then the game's start, until its first picture.
import { $ } from './util.js';

// The script runs by name once the data has come (it takes the data as it starts): the
// head preloads it as a script, so it is fetched once, and the browser keeps its compiled
// code too. The bar counts the other two.
const SCRIPT = 'kalven.js';
const FILES = ['kalven.wasm', 'kalven.data'];

// The sizes the build wrote into the page (bytes as unpacked); without them the bar only
// says that something is happening.
function programSizes() {
  const meta = document.querySelector('meta[name="kalven-program"]');
  const sizes = {};
  for (const pair of (meta ? meta.content : '').split(' ')) {
    const [name, n] = pair.split('=');
    if (FILES.includes(name) && Number(n) > 0)
      sizes[name] = Number(n);
  }
  return FILES.every(f => sizes[f]) ? sizes : null;
}

async function fetched(name) {
  const res = await fetch(name);
  if (!res.ok)
    throw new Error(`${name}: ${res.status} ${res.statusText}`);
  return res;
}

// A response's bytes, each chunk counted as it comes.
async function readCounted(res, counted) {
  const reader = res.body.getReader(), chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done)
      break;
    chunks.push(value);
    length += value.length;
    counted(value.length);
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const c of chunks) {
    bytes.set(c, at);
    at += c.length;
  }
  return bytes;
}

// The wasm compiled from its response as it streams in (the browser then keeps the code
// beside its cached copy); a server that does not send it as application/wasm gets it
// compiled from the counted bytes instead.
function compiled(res, counted) {
  const bytes = readCounted(res.clone(), counted);
  const module = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(res) : Promise.reject();
  return { bytes, module: module.catch(() => bytes.then(b => WebAssembly.compile(b))) };
}

function failed(e) {
  $('loading-bar').hidden = true;
  $('loading-what').textContent = `Kalven could not be loaded (${e.message || e}). Reload the page to try again.`;
}

// Fetches the program and starts it once mayStart has resolved (the program is fetched
// and compiled meanwhile); the loading box goes when the first picture shows, and
// ready() is called then.
export function loadProgram(mayStart, ready) {
  const sizes = programSizes();
  const total = sizes ? FILES.reduce((n, f) => n + sizes[f], 0) : 0;
  const bar = $('loading-bar'), what = $('loading-what');
  let received = 0;
  const counted = n => {
    received += n;
    if (!total)
      return;
    bar.max = total;
    bar.value = Math.min(received, total);
    what.textContent = `Loading Kalven: ${Math.round(received / 1024)} of ${Math.round(total / 1024)} KB`;
  };
  const [wasmRes, dataRes] = FILES.map(fetched);
  const data = dataRes.then(r => readCounted(r, counted));
  const wasm = wasmRes.then(r => compiled(r, counted));
  const wasmBytes = wasm.then(w => w.bytes);
  Module.locateFile = path => path;  // beside the page
  Module.instantiateWasm = (imports, success) => {
    wasm.then(w => w.module).then(module => WebAssembly.instantiate(module, imports))
      .then(instance => success(instance, null)).catch(failed);
    return {};
  };
  Module.onFirstPicture = () => {
    $('loading').hidden = true;
    ready();
  };
  Promise.all([data, mayStart]).then(([bytes]) => {
    Module.getPreloadedPackage = () => bytes.buffer;
    const script = document.createElement('script');
    script.src = SCRIPT;
    script.onerror = () => failed(new Error(SCRIPT + ' could not be loaded'));
    document.body.appendChild(script);
  }).catch(failed);
  Promise.all([wasmBytes, data]).then(() => {
    what.textContent = 'Starting Kalven…';
    bar.removeAttribute('value');
  }, () => {});
}
