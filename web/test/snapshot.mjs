// The screen as the page shows it: each row's units read back in the narrow form (glyph
// plus filler), the cursor mark, and the layout measured: every unit where its cells are,
// every row exactly 80 cells, no glyph wider than its unit.

export async function snapshot(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const cell = screen.getBoundingClientRect().width / 80;
    const problems = [];
    const rows = [];
    const glyphs = new Set();
    const range = document.createRange();
    [...screen.querySelectorAll('.row')].forEach((row, r) => {
      const box = row.getBoundingClientRect();
      let text = '';
      let column = 1;
      for (const unit of row.children) {
        const cells = unit.classList.contains('u2') ? 2 : 1;
        const rect = unit.getBoundingClientRect();
        const left = box.left + (column - 1) * cell;
        if (Math.abs(rect.left - left) > 0.5 || Math.abs(rect.width - cells * cell) > 0.5 ||
            Math.abs(rect.top - box.top) > 0.5) {
          problems.push(`row ${r + 1} column ${column}: unit at ${rect.left - box.left},${rect.top - box.top} ` +
                        `width ${rect.width}, expected ${left - box.left},0 width ${cells * cell}`);
        }
        const glyph = unit.textContent;
        glyphs.add(glyph.codePointAt(0));
        if (glyph.trim() !== '') {
          range.selectNodeContents(unit);
          const ink = range.getBoundingClientRect();
          if (ink.width > cells * cell + 0.5) {
            problems.push(`row ${r + 1} column ${column}: ${glyph} drawn ${ink.width} wide in ${cells * cell}`);
          }
        }
        if (+unit.dataset.column !== column) problems.push(`row ${r + 1}: unit marked ${unit.dataset.column} at ${column}`);
        text += glyph + (unit.dataset.filler ?? '');
        column += cells;
      }
      if (column !== 81) problems.push(`row ${r + 1} covers ${column - 1} cells`);
      if (Math.abs(box.width - 80 * cell) > 0.5) problems.push(`row ${r + 1} is ${box.width} wide, not ${80 * cell}`);
      rows.push(text);
    });
    const cursor = document.getElementById('cursor');
    const mark = cursor.getBoundingClientRect();
    const screenBox = screen.getBoundingClientRect();
    return {
      rows,
      problems,
      glyphs: [...glyphs],
      cursor: cursor.hidden ? null : {
        row: Math.round((mark.top - screenBox.top) / (screenBox.height / 25)) + 1,
        column: Math.round((mark.left - screenBox.left) / cell) + 1,
      },
    };
  });
}
