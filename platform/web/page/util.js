// Small helpers shared by the page's parts.
export const $ = id => document.getElementById(id);

// The status line under the game.
export function status(text) {
  $('status').textContent = text || '';
}

// Lists kept in the browser's local storage (names of imported files). The browser may
// refuse local storage: then there is no list.
export function stored(key) {
  try {
    return JSON.parse(localStorage.getItem(key) || '[]');
  } catch {
    return [];
  }
}

export function store(key, list) {
  try {
    if (list.length)
      localStorage.setItem(key, JSON.stringify(list));
    else
      localStorage.removeItem(key);
  } catch {
    // no local storage: nothing to remember
  }
}

// A button click by the pointer (not by Enter or Space): the game may have the focus back.
export const byPointer = e => e.detail > 0;

// Hands a Blob to the browser as a download called name.
export function download(blob, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  a.click();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}
