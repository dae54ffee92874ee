// The game as an installable, offline site: the service worker (sw.js) keeps the files of
// one build; a newer build, once cached whole, takes over before the game starts (the
// page reloads once into it). After the first save the page asks the browser to keep its
// storage and says whether it will.
import { $, status } from './util.js';

const UPDATE_CHECK_MS = 1000;   // longest wait for the server's answer about a newer build
const INSTALL_WAIT_MS = 30000;  // longest wait for a newer build to be cached whole

const after = ms => new Promise(resolve => setTimeout(resolve, ms));

// Resolves true once worker is installed (waiting to take over), false if it failed.
function installed(worker) {
  return new Promise(resolve => {
    const look = () => {
      if (worker.state === 'installed' || worker.state === 'activated')
        resolve(true);
      else if (worker.state === 'redundant')
        resolve(false);
    };
    worker.addEventListener('statechange', look);
    look();
  });
}

async function newerBuild(registration) {
  if (!registration.active)
    return null;  // the first visit: this build is being cached now
  if (navigator.onLine)
    await Promise.race([registration.update().catch(() => {}), after(UPDATE_CHECK_MS)]);
  const fresh = registration.waiting || registration.installing;
  if (!fresh)
    return null;
  status('Loading the new version of the game...');
  const ready = await Promise.race([installed(fresh), after(INSTALL_WAIT_MS).then(() => false)]);
  status('');
  return ready ? fresh : null;
}

// Resolves when the game may start: at once on a visit no service worker serves (the
// first one: the worker is registered after the first picture, so that caching the site
// does not slow the program's own loading), else once any newer build has been looked for
// (which then reloads the page instead and never resolves). The program is fetched and
// compiled meanwhile.
export async function newerBuildFirst() {
  Module.onSaved = keepStorage;
  if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller)
    return;
  try {
    const registration = await navigator.serviceWorker.getRegistration();
    const fresh = registration && await newerBuild(registration);
    if (fresh) {
      await new Promise(resolve => {
        navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
        fresh.postMessage('take-over');
      });
      location.reload();
      await new Promise(() => {});
    }
  } catch {
    // No service worker after all (a private window, a page not on https): the game plays online.
  }
}

// After the first picture: the service worker that keeps the site for offline visits,
// and the page's icon and manifest (the browser fetches them at once, so only now).
export function afterFirstPicture() {
  $('icon').href = 'icons/kalven-192.png';
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.appendChild(manifest);
  if ('serviceWorker' in navigator && !navigator.serviceWorker.controller)
    navigator.serviceWorker.register('sw.js').catch(() => {
      // No service worker here (a private window, a page not on https): the game plays online.
    });
}

let asked = false;

// After a save: the player's files are worth keeping, so the browser is asked once.
async function keepStorage() {
  if (asked || !navigator.storage || !navigator.storage.persist)
    return;
  asked = true;
  let kept = false;
  try {
    kept = (await navigator.storage.persisted()) || (await navigator.storage.persist());
  } catch {
    // the browser did not answer: as refused
  }
  let line = $('kept');
  if (!line) {
    line = document.createElement('p');
    line.id = 'kept';
    $('storage').after(line);
  }
  line.textContent = kept ? 'This browser keeps your high scores, recordings and courses for good.'
                          : 'This browser may clear your high scores, recordings and courses when it runs short ' +
                            'of space; "Export my files" saves a copy.';
}
