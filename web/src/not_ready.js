// SPDX-License-Identifier: MIT
// The sign that the game is not ready yet: while the program is still being loaded, a
// moment after the start, a quiet 載入中 Loading… at the end of the controls, over no part of the
// grid and moving nothing (keys typed meanwhile are kept). The first screen drawn into the
// page looks ready; without the sign, a slow load would look like a game that ignores keys.

const SHOW_AFTER_MS = 1000;

let sign = null;
function signElement() {
  if (!sign) {
    sign = Object.assign(document.createElement('p'), { id: 'not-ready', role: 'status', hidden: true });
    sign.append('載入中… ', Object.assign(document.createElement('span'), { lang: 'en', textContent: 'Loading…' }));
    document.getElementById('controls').append(sign);
  }
  return sign;
}

// Shows the sign from a moment after now until `loading` settles.
export function watch(loading) {
  const shown = signElement();
  const timer = setTimeout(() => { shown.hidden = false; }, SHOW_AFTER_MS);
  const hide = () => {
    clearTimeout(timer);
    shown.hidden = true;
  };
  loading.then(hide, hide);
}
