// A player with only a gamepad and no key at all: from the menu (d-pad, A) to Joystick 1
// for player one, the calibration answered with the pad, a flight through both gates of
// the test course with the stick and its button, B to end it, a name picked letter by
// letter (pulling the pad out and back in on the way, a second pad plugged in finishing
// it), kept after a reload; the desktop's tool verifies the recorded flight. Then the
// menu's other two buttons: Y shows the course's hall of fame (what the key H shows), B
// leaves it; X starts an editing flight, which B ends straight back in the menu.
import { GREY, fail, run, startGame, verifyRecording, waitFor } from './lib.mjs';

const A = 0, B = 1, X = 2, Y = 3, UP = 12, DOWN = 13, RIGHT = 15, LEFT = 14;

await run(async keep => {
  const game = keep(await startGame({
    gamepad: true,
    init: () => {
      window.keyEvents = 0;
      for (const type of ['keydown', 'keyup'])
        window.addEventListener(type, () => ++window.keyEvents, true);
    },
  }));
  const { page } = game;
  await game.importTestCourses();

  // Player one's box: Keyboard 1 -> Keyboard 2 -> Joystick 1; back to the courses, down
  // to FLAT; fly.
  const steps = await game.courseSteps('FLAT');
  if (steps < 0)
    fail('FLAT is not in the menu');
  for (const button of [RIGHT, A, A, LEFT, ...Array(steps).fill(DOWN), A])
    await game.tapPad(button);
  await game.calibratePad();
  await page.waitForTimeout(200);
  await game.tapPad(A);
  await game.waitForSky('A did not accept the calibration');

  // Thrust up (button held, stick forward) for a second, then glide through both gates.
  await game.setPad([0, -1], true);
  await page.waitForTimeout(1000);
  await game.setPad([0, 0], false);
  await page.waitForTimeout(2500);
  await game.tapPad(B);
  await game.waitForText('B did not end the flight');
  await game.waitForCell(24, 22, GREY, 'no name prompt in the hall of fame: the gates were not passed');

  // "AB": up picks A, right moves on, up twice picks B; the pad pulled out while up is
  // held and plugged in again changes nothing; A ends.
  await game.tapPad(UP);
  await game.tapPad(RIGHT);
  await game.tapPad(UP);
  await page.evaluate(() => { window.testPad.buttons[12] = { pressed: true, value: 1 }; });
  await page.waitForTimeout(100);
  await page.evaluate(() => { window.testPad.connected = false; });
  await page.waitForTimeout(100);
  await page.evaluate(() => {
    window.testPad.buttons[12] = { pressed: false, value: 0 };
    window.testPad.connected = true;
  });
  await page.waitForTimeout(100);
  // A second pad plugged in works as well: up picks C, down B again, its A ends.
  await page.evaluate(() => {
    window.testPad2 = { id: 'second pad', index: 1, connected: true, mapping: 'standard', axes: [0, 0],
                        buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  });
  for (const button of [UP, DOWN, A]) {
    for (const pressed of [true, false]) {
      await page.evaluate(([button, pressed]) => {
        window.testPad2.buttons[button] = { pressed, value: pressed ? 1 : 0 };
      }, [button, pressed]);
      await page.waitForTimeout(120);
    }
  }
  await waitFor(async () => ((await game.files())['FLAT.HI'] || '').split('\n')[1] === 'AB', 10000,
                'the name was not saved in FLAT.HI');
  let hi = (await game.files())['FLAT.HI'] || '';
  if (hi.split('\n')[1] !== 'AB')
    fail('FLAT.HI holds: ' + JSON.stringify(hi));
  await waitFor(() => page.evaluate(() => Module.kalven.listRecordings().length > 0), 10000,
                'the flight was not kept in replays/');
  const recording = await page.evaluate(() => Array.from(Module.kalven.listRecordings()[0][1]));
  if (await page.evaluate(() => window.keyEvents) !== 0)
    fail('the page saw key events');

  await game.reload();
  hi = (await game.files())['FLAT.HI'] || '';
  if (hi.split('\n')[1] !== 'AB')
    fail('after a reload FLAT.HI holds: ' + JSON.stringify(hi));

  // A screen is whole once the game waits for a key on it.
  const waiting = () => page.evaluate(() => Module.kalven.keyWaiter !== null);
  await waitFor(waiting, 10000, 'the menu does not wait for a key');
  const menu = await game.picture();
  const backInMenu = what => waitFor(async () => (await game.picture()) === menu, 20000, what);
  await game.tapPad(Y);
  await waitFor(async () => (await game.cell(5, 14)) === '#000000' && (await waiting()), 10000,
                'Y did not leave the menu');
  const hallOfFame = await game.picture();
  await game.tapPad(B);
  await backInMenu('B did not leave the hall of fame for the menu');
  // An editing flight ends with no hall of fame, a flight with one that waits for a key.
  await game.tapPad(X);
  await game.waitForSky('X did not start a flight');
  await game.tapPad(B);
  await backInMenu('the flight X started was not an editing flight: B did not end it in the menu');
  await game.keys('h');
  await waitFor(async () => (await game.picture()) === hallOfFame, 10000, 'Y did not show what H shows');
  await game.close();
  verifyRecording(Buffer.from(recording), hi.split('\n')[0]);
  console.log('web pad alone: all checks passed');
});
