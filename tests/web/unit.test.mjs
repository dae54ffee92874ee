// The unit tests built for the browser's machine (wasm, build-web/kalven-tests.js) run
// under node: the recorded flights replay there with the same page hashes as on the
// desktop. Left out: what wasm's in-memory files cannot be (FIFOs, size limits).
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = process.env.KALVEN_WEB_BUILD || path.join(sourceDir, 'build-web');
const tests = path.join(webDir, 'kalven-tests.js');
if (!existsSync(tests)) {
  console.log('skipped: no ' + tests + ' (scripts/web.sh -DKALVEN_WEB_TESTS=ON makes it)');
  process.exit(77);
}
// FIFOs, and the file-size limits of setrlimit (a no-op in wasm) that make saves fail.
const NOT_IN_WASM = ['PlatformFiles.OnlyRegularFilesOpen', 'PlatformDataLookup.PlantedFifoIsNotHiddenBehindTheShippedFile',
                     'WorldFileTest.FailedSaveLeavesTheOldFile', 'HallOfFame.FailedWriteKeepsTheOldFile',
                     'Editing.AFailedSaveIsToldAndKeepsTheOldFile'];
const run = spawnSync(process.execPath, ['--no-experimental-fetch', tests, '--gtest_brief=1',
                                         '--gtest_filter=-' + NOT_IN_WASM.join(':')],
                      { stdio: 'inherit', env: { ...process.env, KALVEN_SOURCE: sourceDir } });
process.exit(run.status === null ? 1 : run.status);
