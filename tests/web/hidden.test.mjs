// A hidden page (another tab in front) stops the game's clock: the flight's picture, race
// clock included, stays as it was while hidden and goes on once the page shows again.
import { fail, run, startGame } from './lib.mjs';

// Both with one frame per display refresh and uncapped (frames go on, time stands still).
for (const query of ['', '?uncapped']) await run(async keep => {
  const game = keep(await startGame({ query }));
  await game.keys('Enter');
  await game.waitForSky('Return did not start a flight');
  await game.page.waitForTimeout(500);
  await game.setHidden(true);
  await game.page.waitForTimeout(100);
  const hidden = await game.picture();
  await game.page.waitForTimeout(1500);
  if ((await game.picture()) !== hidden)
    fail('the flight went on while the page was hidden');
  await game.setHidden(false);
  await game.page.waitForTimeout(1500);
  if ((await game.picture()) === hidden)
    fail('the flight did not go on once the page showed again');
  await game.close();
  console.log(`web hidden${query}: all checks passed`);
});
