// The first gamepad is Joystick 1: chosen in the menu for player one, plugged in while the
// calibration dialogue waits for it, calibrated (centre, one corner, the other, accepted
// with Y), then it steers: held centred the view stays, held left it turns.
import { fail, run, startGame } from './lib.mjs';

const SKY_ROWS = [0, 120];  // the landscape and sky above the instruments

await run(async keep => {
  const game = keep(await startGame({ gamepad: true }));
  const { page } = game;
  // Player one's box, Enter twice: Keyboard 1 -> Keyboard 2 -> Joystick 1; back; fly.
  // The pad is plugged in only once the dialogue has said that there is none.
  await game.setPad([0, 0], false, false);
  await game.keys('ArrowRight', 'Enter', 'Enter', 'ArrowLeft', 'Enter');
  await game.waitForOutput('release joystick', 'no calibration dialogue');
  await game.waitForOutput('No joystick found', 'the dialogue did not miss the unplugged pad');
  await game.setPad([0, 0], false, true);
  await game.calibratePad();
  if (!game.log.some(line => line.includes('pdx:32767 ndx:-32768')))
    fail('the calibration measured other ranges: ' + game.log.filter(l => l.startsWith('pd')).join(', '));
  await page.keyboard.type('y');
  await game.waitForSky('the flight did not start after the calibration');

  await page.waitForTimeout(500);
  const centred = await game.rows(...SKY_ROWS);
  await page.waitForTimeout(500);
  if ((await game.rows(...SKY_ROWS)) !== centred)
    fail('the view moved with the stick centred');
  await game.setPad([-1, 0], false);
  await page.waitForTimeout(1000);
  if ((await game.rows(...SKY_ROWS)) === centred)
    fail('the stick held left did not turn the glider');
  await game.close();
  console.log('web gamepad: all checks passed');
});
