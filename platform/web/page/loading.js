// The program's three files, fetched by the page itself so that a bar shows how far the
// loading has come from the first byte on; then the game's start, until its first picture.
import { $ } from './util.js';

const FILES = ['kalven.js', 'kalven.wasm', 'kalven.data'];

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

async function fetchCounted(name, counted) {
  const res = await fetch(name);
  if (!res.ok)
    throw new Error(`${name}: ${res.status} ${res.statusText}`);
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

function failed(e) {
  $('loading-bar').hidden = true;
  $('loading-what').textContent = `Kalven could not be loaded (${e.message || e}). Reload the page to try again.`;
}

// Fetches the program and starts it; the loading box goes when the first picture shows,
// and ready() is called then.
export function loadProgram(ready) {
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
  const [js, wasm, data] = FILES.map(f => fetchCounted(f, counted));
  Module.locateFile = path => path;  // beside the page
  Module.instantiateWasm = (imports, success) => {
    wasm.then(bytes => WebAssembly.instantiate(bytes, imports))
      .then(r => success(r.instance, r.module)).catch(failed);
    return {};
  };
  Module.onFirstPicture = () => {
    $('loading').hidden = true;
    ready();
  };
  Promise.all([js, data]).then(([code, bytes]) => {
    Module.getPreloadedPackage = () => bytes.buffer;
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }).catch(failed);
  Promise.all([js, wasm, data]).then(() => {
    what.textContent = 'Starting Kalven…';
    bar.removeAttribute('value');
  }, () => {});
}
