// SPDX-License-Identifier: MIT
// Settings kept between visits; a browser that keeps nothing (file://, private mode) just forgets.
export const setting = {
  get(name) { try { return localStorage.getItem(`polity.${name}`); } catch { return null; } },
  set(name, value) { try { localStorage.setItem(`polity.${name}`, value); } catch { /* not kept */ } },
};
