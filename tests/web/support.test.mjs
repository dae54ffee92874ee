// A browser without WebAssembly SIMD (simulated: its check of a SIMD module says no): the
// page says what it lacks instead of loading a program that cannot run there.
import { fail, run, startGame, waitFor } from './lib.mjs';

await run(async keep => {
  const game = keep(await startGame({ noPicture: true, init: () => { WebAssembly.validate = () => false; } }));
  const { page } = game;
  await waitFor(async () => (await page.textContent('#loading-what')).includes('lacks WebAssembly SIMD'), 10000,
                'the page did not say that the browser lacks WebAssembly SIMD');
  await page.waitForTimeout(300);
  if (await page.evaluate(() => typeof Module !== 'undefined' && !!Module.kalven))
    fail('the program was loaded all the same');
  await game.close();
  console.log('web support: all checks passed');
});
