// SPDX-License-Identifier: MIT
// The index's print-all buttons: every level as one document, a page each, its answer
// chart and key (for the teacher) or its question chart and candidates (for the pupils,
// without the answers). The classes that say so act in print alone and last one print:
// the view on screen is the same before, during and after.

const WHAT = { answers: 'printing-answers', questions: 'printing-questions' };
const ALL = 'printing-all';

export function setUpPrintAll(study = document.getElementById('study')) {
  if (!study) return;
  const clear = () => study.classList.remove(ALL, ...Object.values(WHAT));
  for (const button of study.querySelectorAll('button[data-print-all]')) {
    const what = WHAT[button.dataset.printAll];
    if (!what) continue;
    button.addEventListener('click', () => {
      clear();
      study.classList.add(ALL, what);
      // afterprint comes once the print is done or cancelled (in some browsers only after
      // print() has returned); a later print of the page's own is of the screen shown.
      window.addEventListener('afterprint', clear, { once: true });
      window.print();
    });
  }
}
