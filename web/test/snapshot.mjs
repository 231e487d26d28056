// SPDX-License-Identifier: MIT
// The screen as the page shows it: each row's glyphs read back in the narrow form (glyph
// plus the filler the row records), the cursor mark, and the layout measured: as many
// rows as the grid has, every glyph where its cells are, one or two cells wide, every row
// exactly the grid's width, no glyph drawn wider than its cells.

// The grid's size in cells, as the page's style gives it.
export const gridSize = (page) => page.evaluate(() => {
  const size = (name) => Number(getComputedStyle(document.documentElement).getPropertyValue(name));
  return { columns: size('--columns'), rows: size('--rows') };
});

// selector: the grid to read, the game's by default (a study view's has no cursor mark).
export async function snapshot(page, selector = '#screen') {
  return page.evaluate((gridSelector) => {
    const size = (name) => Number(getComputedStyle(document.documentElement).getPropertyValue(name));
    const columns = size('--columns');
    const screenRows = size('--rows');
    const screen = document.querySelector(gridSelector);
    const cell = screen.getBoundingClientRect().width / columns;
    // The grid is laid out in device pixels and drawn at 1/devicePixelRatio: a width read
    // from the style is in the first, a box in the second.
    const drawnScale = screen.getBoundingClientRect().width / screen.offsetWidth;
    const problems = [];
    const rows = [];
    const glyphs = new Set();
    const range = document.createRange();
    const drawnWidth = () => range.getBoundingClientRect().width;
    [...screen.querySelectorAll('.row')].forEach((row, r) => {
      const box = row.getBoundingClientRect();
      const fillers = new Map([...(row.dataset.fillers ?? '').matchAll(/(\d+)(\D)/gu)].map((m) => [+m[1], m[2]]));
      // Each glyph's place and width: a glyph of the row's text by itself; a unit of its
      // own by its box before any squeeze.
      const units = [];
      for (const node of row.childNodes) {
        if (node.nodeType === Node.TEXT_NODE) {
          let offset = 0;
          for (const glyph of node.data) {
            range.setStart(node, offset);
            range.setEnd(node, offset + glyph.length);
            const rect = range.getBoundingClientRect();
            units.push({ glyph, left: rect.left, top: rect.top, width: rect.width, drawn: rect.width });
            offset += glyph.length;
          }
        } else {
          range.selectNodeContents(node);
          const rect = node.getBoundingClientRect();
          units.push({ glyph: node.textContent, left: rect.left, top: rect.top,
            width: parseFloat(getComputedStyle(node).width) * drawnScale, drawn: drawnWidth() });
        }
      }
      let text = '';
      let column = 1;
      for (const unit of units) {
        const cells = Math.round(unit.width / cell);
        const left = box.left + (column - 1) * cell;
        if (cells < 1 || cells > 2 || Math.abs(unit.left - left) > 0.5 || Math.abs(unit.width - cells * cell) > 0.5 ||
            Math.abs(unit.top - box.top) > 0.5) {
          problems.push(`row ${r + 1} column ${column}: ${unit.glyph} at ${unit.left - box.left},${unit.top - box.top} ` +
                        `width ${unit.width}, expected ${left - box.left},0 width ${cells * cell}`);
        }
        glyphs.add(unit.glyph.codePointAt(0));
        if (unit.glyph.trim() !== '' && unit.drawn > Math.max(cells, 1) * cell + 0.5) {
          problems.push(`row ${r + 1} column ${column}: ${unit.glyph} drawn ${unit.drawn} wide in ${cells * cell}`);
        }
        text += unit.glyph + (fillers.get(column) ?? '');
        column += Math.max(cells, 1);
      }
      if (column !== columns + 1) problems.push(`row ${r + 1} covers ${column - 1} cells`);
      if (Math.abs(box.width - columns * cell) > 0.5) problems.push(`row ${r + 1} is ${box.width} wide, not ${columns * cell}`);
      rows.push(text);
    });
    if (rows.length !== screenRows) problems.push(`${rows.length} rows, not ${screenRows}`);
    const cursor = screen.querySelector('#cursor');
    const mark = cursor?.getBoundingClientRect();
    const screenBox = screen.getBoundingClientRect();
    return {
      rows,
      problems,
      glyphs: [...glyphs],
      cursor: !cursor || cursor.hidden ? null : {
        row: Math.round((mark.top - screenBox.top) / (screenBox.height / screenRows)) + 1,
        column: Math.round((mark.left - screenBox.left) / cell) + 1,
      },
    };
  }, selector);
}
