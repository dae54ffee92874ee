// The whole game in sight on common screens: at each window size the canvas (a 4:3 box
// with the HUD rows at its bottom) lies inside the window, on a first load and after a
// reload from further down the page. Full screen on a 16:9 screen shows the picture at 4:3
// between black bars, pixels crisp, measured on a screenshot of the flight.
import { SKY, decodePng, fail, run, startGame, waitFor } from './lib.mjs';

const SIZES = [[1366, 768], [1280, 720], [1920, 1080], [800, 600], [1024, 768]];

await run(async keep => {
  const game = keep(await startGame({ viewport: { width: 1366, height: 768 } }));
  const { page } = game;

  const checkBox = async what => {
    const box = await page.evaluate(() => {
      const r = canvas.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height, ww: innerWidth, wh: innerHeight, scroll: scrollY };
    });
    const inside = box.x >= 0 && box.y >= 0 && box.x + box.w <= box.ww && box.y + box.h <= box.wh;
    // The largest 4:3 box the window holds; the page's bar and status lines take a little.
    const largest = Math.min(box.ww, box.wh * 4 / 3);
    if (!inside || Math.abs(box.w / box.h - 4 / 3) > 0.01 || box.w < 0.8 * largest)
      fail(`${what}: the canvas is at ${JSON.stringify(box)}`);
  };
  for (const [width, height] of SIZES) {
    await page.setViewportSize({ width, height });
    await page.goto(game.url);
    await game.waitForPicture();
    await checkBox(`${width} x ${height}, first load`);
    await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
    await game.reload();
    await checkBox(`${width} x ${height}, after a reload from the page's end`);
  }

  // Full screen on a 16:9 screen, in a flight: the sky spans exactly the 4:3 picture.
  await page.setViewportSize({ width: 1920, height: 1080 });
  await game.keys('Enter');
  await game.waitForSky('no flight');
  await page.click('#fullscreen');
  await waitFor(() => page.evaluate(() => document.fullscreenElement !== null), 5000, 'no full screen');
  await page.waitForTimeout(300);  // the new layout on screen
  const shot = decodePng(await page.screenshot());
  if (shot.width !== 1920 || shot.height !== 1080)
    fail(`the full-screen screenshot is ${shot.width} x ${shot.height}`);
  const row = 8;  // in the sky at the top of the flight's picture
  let left = 0, right = shot.width - 1;
  while (left < shot.width && shot.at(left, row) !== SKY)
    ++left;
  while (right >= 0 && shot.at(right, row) !== SKY)
    --right;
  const width = right - left + 1;
  if (Math.abs(width - 1440) > 2 || Math.abs(left - 240) > 2)
    fail(`in full screen the picture spans columns ${left} to ${right}, not 240 to 1679`);
  for (const y of [row, 540, 1070])
    for (const x of [0, left - 1, right + 1, shot.width - 1])
      if (shot.at(x, y) !== '#000000')
        fail(`(${x}, ${y}) beside the picture is ${shot.at(x, y)}, not black`);
  // Crisp: from the black bar straight into the sky, no blended column between them.
  if (shot.at(left, row) !== SKY || shot.at(left - 1, row) !== '#000000' || shot.at(left + 3, row) !== SKY)
    fail('the picture\'s edge is blurred');
  await page.evaluate(() => document.exitFullscreen());
  await game.close();
  console.log('web layout: all checks passed');
});
