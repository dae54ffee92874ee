// A phone (390 x 844, touch, no keyboard): the touch controls choose the test course and
// fly it through both gates, a drag and a pinch on the game neither scroll nor zoom the
// page, two fingers hold two keys at once (thrust and a turn), the name is typed on the
// system's keyboard (text put into the page's field, as an on-screen keyboard does) and is
// in FLAT.HI after a reload; the desktop's tool verifies the recorded flight. An editing
// flight places and saves an object by touch. A key pressed meanwhile hides the controls,
// letting go of what they held, and so does a gamepad's button; a touch brings them back.
// With the pad as Joystick 1, the calibration's question is answered by touch: N
// calibrates again, Y accepts and the flight starts.
// Lying on its side the phone shows the picture as large as its height allows.
import { GREY, fail, run, startGame, verifyRecording, waitFor } from './lib.mjs';

const SKY_ROWS = [0, 120];

await run(async keep => {
  const game = keep(await startGame({ touch: true, gamepad: true }));
  const { page } = game;
  const cdp = await game.context.newCDPSession(page);
  const centre = async name => {
    const box = await page.locator(`#touch .key[aria-label="${name}"]`).boundingBox();
    if (!box)
      fail(`no touch key "${name}" in sight`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  // Fingers: touch points by id, sent as the screen reports them.
  const fingers = new Map();
  const touch = async (type, id, point) => {
    if (type === 'touchEnd')
      fingers.delete(id);
    else
      fingers.set(id, point);
    await cdp.send('Input.dispatchTouchEvent', {
      type: type === 'touchEnd' && fingers.size > 0 ? 'touchEnd' : type,
      touchPoints: [...fingers].map(([id, p]) => ({ id, x: p.x, y: p.y })),
    });
  };
  const tapKey = async name => {
    await page.touchscreen.tap(...Object.values(await centre(name)));
    await page.waitForTimeout(100);
  };
  const isDown = name => page.locator(`#touch .key[aria-label="${name}"]`).evaluate(k => k.classList.contains('down'));

  if (!(await page.locator('#touch').isVisible()))
    fail('no touch controls on a touch screen');
  await game.importTestCourses();

  // --- The flight: Enter, a second of thrust, through both gates -----------------------
  const steps = await game.courseSteps('FLAT');
  if (steps < 0)
    fail('FLAT is not in the menu');
  for (let i = 0; i < steps; ++i)
    await tapKey('cursor down (in a flight: climb)');
  await tapKey('Enter');
  await game.waitForSky('the touch Enter did not start the flight');
  const thrust = await centre('thrust up');
  await touch('touchStart', 1, thrust);
  await page.waitForTimeout(1000);
  await touch('touchEnd', 1);

  // A drag and a pinch on the picture: the page stays where it is, at its scale.
  const stage = await page.locator('#stage').boundingBox();
  const mid = { x: stage.x + stage.width / 2, y: stage.y + stage.height / 2 };
  await touch('touchStart', 2, mid);
  for (let i = 1; i <= 5; ++i)
    await touch('touchMove', 2, { x: mid.x, y: mid.y - 40 * i });
  await touch('touchEnd', 2);
  await touch('touchStart', 3, { x: mid.x - 20, y: mid.y });
  await touch('touchStart', 4, { x: mid.x + 20, y: mid.y });
  for (let i = 1; i <= 5; ++i) {
    await touch('touchMove', 3, { x: mid.x - 20 - 20 * i, y: mid.y });
    await touch('touchMove', 4, { x: mid.x + 20 + 20 * i, y: mid.y });
  }
  await touch('touchEnd', 3);
  await touch('touchEnd', 4);
  const view = await page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale]);
  if (view.join() !== '0,0,1')
    fail('a drag or a pinch moved or zoomed the page: scroll and scale ' + view.join(', '));
  await page.waitForTimeout(1800);  // past the finish gate

  // Two fingers: thrust and a turn at once.
  const before = await game.rows(...SKY_ROWS);
  await touch('touchStart', 5, thrust);
  await touch('touchStart', 6, await centre('cursor left (turn left)'));
  await page.waitForTimeout(400);
  if (!(await isDown('thrust up')) || !(await isDown('cursor left (turn left)')))
    fail('two fingers did not hold two keys');
  await page.waitForTimeout(400);
  await touch('touchEnd', 6);
  await touch('touchEnd', 5);
  if ((await game.rows(...SKY_ROWS)) === before)
    fail('held with another finger on thrust, the turn did not turn');

  // A key meanwhile hides the controls and lets go of what they held; a touch shows them.
  await touch('touchStart', 7, thrust);
  await page.keyboard.press('Shift');
  if (await page.locator('#touch').isVisible())
    fail('a key did not hide the touch controls');
  if (await isDown('thrust up'))
    fail('hidden, the touch controls still hold thrust');
  await touch('touchEnd', 7);
  await page.touchscreen.tap(mid.x, mid.y);
  if (!(await page.locator('#touch').isVisible()))
    fail('a touch did not bring the touch controls back');

  await tapKey('Esc');
  await game.waitForText('the touch Esc did not end the flight');
  await game.waitForCell(24, 22, GREY, 'no name prompt in the hall of fame: the gates were not passed');

  // --- The name on the system's keyboard ---------------------------------------------------
  await tapKey('the keyboard, to type your name');
  if (!(await page.evaluate(() => document.activeElement && document.activeElement.id === 'touch-text')))
    fail('the keyboard key did not give the text field the focus');
  await page.keyboard.insertText('Acf');
  await tapKey('Backspace');
  await page.keyboard.insertText('e');
  await tapKey('Enter');
  await waitFor(async () => ((await game.files())['FLAT.HI'] || '').split('\n')[1] === 'Ace', 10000,
                'the name was not saved in FLAT.HI');
  await waitFor(() => page.evaluate(() => Module.kalven.listRecordings().length > 0), 10000,
                'the flight was not kept in replays/');
  const recording = await page.evaluate(() => Array.from(Module.kalven.listRecordings()[0][1]));

  // --- The editor by touch: E, the editor's keys behind Edit, N places an object, O saves --
  const objects = () => game.files().then(files => ((files['FLAT.OBJ'] || '').match(/^OBJECT$/gm) || []).length);
  const placed = await objects();
  await tapKey('E: an editing flight');
  await game.waitForSky('the touch E did not start an editing flight');
  await tapKey('the editor\'s keys');
  await tapKey('editor key N');
  await page.waitForTimeout(300);
  await tapKey('editor key O');
  await waitFor(async () => (await objects()) === placed + 1, 10000, 'the editor\'s N and O by touch did not save an object');
  await game.reload();
  const hi = (await game.files())['FLAT.HI'] || '';
  if (hi.split('\n')[1] !== 'Ace')
    fail('after a reload FLAT.HI holds: ' + JSON.stringify(hi));

  // A gamepad used hides the controls too; a touch brings them back.
  await game.tapPad(13);
  if (await page.locator('#touch').isVisible())
    fail('a gamepad did not hide the touch controls');
  await page.touchscreen.tap(10, 10);
  if (!(await page.locator('#touch').isVisible()))
    fail('after the gamepad a touch did not bring the touch controls back');

  // --- The calibration's yes/no by touch ---------------------------------------------------
  // Back up to FLAT (the pad moved down), player one's box to Joystick 1, back, fly. The
  // pad's stick hides the controls during each round; a touch brings them back.
  for (const name of ['cursor up (in a flight: sink)', 'cursor right (turn right)', 'Enter', 'Enter',
                      'cursor left (turn left)', 'Enter'])
    await tapKey(name);
  await game.calibratePad();
  await page.touchscreen.tap(10, 10);
  await tapKey('N (no)');
  await game.waitForOutput('release joystick', 'the touch N did not calibrate again', 2);
  await game.calibratePad(2);
  await page.touchscreen.tap(10, 10);
  await tapKey('Y (yes)');
  await game.waitForSky('the touch Y did not accept the calibration');
  if (game.log.filter(line => line.includes('Accept calibration')).length !== 2)
    fail('the calibration asked again after the touch Y');
  await tapKey('Esc');
  await game.waitForText('the touch Esc did not end the flight with the pad');

  // --- Lying on its side: the picture fills the height, the controls beside it -----------
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(200);
  const screen = await page.locator('#screen').boundingBox();
  const bar = await page.locator('#bar').boundingBox();
  if (screen.height < 390 - bar.height - 16 || Math.abs(screen.width - screen.height * 4 / 3) > 2)
    fail(`in landscape the picture is ${screen.width} x ${screen.height}`);
  if (!(await page.locator('#touch .key[aria-label="Enter"]').isVisible()))
    fail('in landscape the touch controls are gone');
  await game.close();
  verifyRecording(Buffer.from(recording), hi.split('\n')[0]);
  console.log('web touch: all checks passed');
});
