// How often a flight makes a frame: by default once per display refresh, so that a page
// never keeps a core busy; with the page's "uncapped" option as often as it can. Browsers
// hold chained zero timers back (4 ms, far more in the background), so an uncapped flight
// must not wait for a timer: here the page's timers are made slow, and it still makes
// many frames for each refresh.
import { fail, run, startGame } from './lib.mjs';

const SLOW_TIMERS = () => {
  const setTimeoutNow = window.setTimeout;
  window.setTimeout = (fn, ms, ...args) => setTimeoutNow(fn, Math.max(ms || 0, 100), ...args);
};

// Flight frames and display refreshes counted over a second of a flight.
async function frameCount(query, init) {
  const game = await startGame({ query, init });
  await game.keys('Enter');
  await game.waitForSky('Return did not start a flight');
  const count = () => game.page.evaluate(() => [Module.kalven.frames, Module.kalven.refreshes]);
  const [frames0, refreshes0] = await count();
  await game.page.waitForTimeout(1000);
  const [frames1, refreshes1] = await count();
  await game.close();
  return { frames: frames1 - frames0, refreshes: refreshes1 - refreshes0 };
}

await run(async () => {
  const capped = await frameCount('');
  console.log(`default: ${capped.frames} frames in ${capped.refreshes} refreshes`);
  if (capped.frames < 1 || capped.frames > capped.refreshes + 1)
    fail('the default is not one frame per display refresh');

  const uncapped = await frameCount('?uncapped', SLOW_TIMERS);
  console.log(`uncapped, slow timers: ${uncapped.frames} frames in ${uncapped.refreshes} refreshes`);
  if (uncapped.frames <= 2 * uncapped.refreshes)
    fail('the uncapped flight waits for timers or refreshes');
  console.log('web frames: all checks passed');
});
