// What the program needs of the browser: WebAssembly with SIMD (Chrome and Edge 91,
// Firefox 89, Safari 16.4 and later). Without it the page says so instead of crashing.
import { $ } from './util.js';

// The smallest module using a SIMD instruction: a function returning i8x16.popcnt of a splat.
const SIMD_PROBE = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
                                   10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);

export function browserCanPlay() {
  if (typeof WebAssembly === 'object' && WebAssembly.validate(SIMD_PROBE))
    return true;
  $('loading-bar').hidden = true;
  $('loading-what').textContent = 'This browser cannot run Kalven: it lacks WebAssembly SIMD, which Chrome and ' +
                                  'Edge 91, Firefox 89, Safari 16.4 and later have.';
  return false;
}
