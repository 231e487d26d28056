// SPDX-License-Identifier: MIT
// Just enough of a PDF reader for the PDFs Chromium prints: its pages, in order, each with
// the text its content draws (through each font's ToUnicode map, as a text extractor reads
// it) and the images it paints. Uncompressed cross-reference, Flate streams, one content
// stream or an array of them a page; a PDF it cannot follow is an error, not an empty page.
import { inflateSync } from 'node:zlib';

// Every object: number -> { dict (its text up to its stream or end), stream (Buffer, inflated) }.
function objects(bytes) {
  const text = bytes.toString('latin1');
  const found = new Map();
  const start = /(\d+) 0 obj\s*/g;
  let m;
  while ((m = start.exec(text))) {
    const from = start.lastIndex;
    const end = text.indexOf('endobj', from);
    if (end < 0) throw new Error(`pdf: object ${m[1]} has no end`);
    // The keyword after the dictionary, not the word inside a name or a string.
    const keyword = />>\s*(stream)\r?\n/g;
    keyword.lastIndex = from;
    const streamMatch = keyword.exec(text);
    const streamAt = streamMatch ? streamMatch.index + streamMatch[0].indexOf('stream') : -1;
    if (streamAt < 0 || streamAt > end) {
      found.set(Number(m[1]), { dict: text.slice(from, end) });
      continue;
    }
    const dict = text.slice(from, streamAt);
    const length = /\/Length (\d+)(?!\d| \d+ R)/.exec(dict);
    if (!length) throw new Error(`pdf: object ${m[1]}'s stream has no direct length`);
    const dataAt = streamMatch.index + streamMatch[0].length;
    const raw = bytes.subarray(dataAt, dataAt + Number(length[1]));
    const stream = /\/Filter \/FlateDecode/.test(dict) ? inflateSync(raw) : raw;
    found.set(Number(m[1]), { dict, stream });
    start.lastIndex = dataAt + Number(length[1]);
  }
  return found;
}

const hexBytes = (hex) => Buffer.from(hex.replace(/\s/g, '').padEnd(Math.ceil(hex.replace(/\s/g, '').length / 2) * 2, '0'), 'hex');
const utf16 = (hex) => {
  const b = hexBytes(hex);
  let s = '';
  for (let i = 0; i + 1 < b.length; i += 2) s += String.fromCharCode(b.readUInt16BE(i));
  return s;
};

// A ToUnicode CMap: { width (bytes a code), map: code -> text }.
function toUnicode(cmap) {
  const text = cmap.toString('latin1');
  const space = /begincodespacerange\s*<([0-9A-Fa-f]+)>/.exec(text);
  const width = space ? space[1].length / 2 : 1;
  const map = new Map();
  for (const block of text.matchAll(/beginbfchar([\s\S]*?)endbfchar/g)) {
    for (const [, src, dst] of block[1].matchAll(/<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]*)>/g)) map.set(parseInt(src, 16), utf16(dst));
  }
  for (const block of text.matchAll(/beginbfrange([\s\S]*?)endbfrange/g)) {
    for (const [, lo, hi, dst] of block[1].matchAll(/<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*(<[0-9A-Fa-f]*>|\[[^\]]*\])/g)) {
      const from = parseInt(lo, 16);
      const to = parseInt(hi, 16);
      if (dst.startsWith('[')) {
        [...dst.matchAll(/<([0-9A-Fa-f]*)>/g)].forEach((d, i) => map.set(from + i, utf16(d[1])));
      } else {
        const first = utf16(dst.slice(1, -1));
        for (let code = from; code <= to; code++) {
          map.set(code, first.slice(0, -1) + String.fromCharCode(first.charCodeAt(first.length - 1) + code - from));
        }
      }
    }
  }
  return { width, map };
}

// A literal string's bytes, its escapes undone.
function literalBytes(body) {
  const out = [];
  for (let i = 0; i < body.length; i++) {
    let c = body[i];
    if (c === '\\') {
      c = body[++i];
      const escaped = { n: 10, r: 13, t: 9, b: 8, f: 12 }[c];
      if (escaped !== undefined) out.push(escaped);
      else if (/[0-7]/.test(c)) {
        const octal = /^[0-7]{1,3}/.exec(body.slice(i))[0];
        out.push(parseInt(octal, 8) & 0xff);
        i += octal.length - 1;
      } else if (c !== '\n') out.push(c.charCodeAt(0));
    } else {
      out.push(c.charCodeAt(0));
    }
  }
  return Buffer.from(out);
}

// The text a content stream draws: each string shown, through its font's map; inside a
// marked span with an ActualText (which Chromium writes where a glyph's map is not the
// character shown, such as a CJK glyph shared with a radical), that text instead.
function contentText(content, fonts) {
  const text = content.toString('latin1');
  const tokens = new RegExp([
    /\/([^\s/<>[\]()]+)\s+[\d.]+\s+Tf/.source,  // 1: a font
    /\/\w+\s*<<\s*\/ActualText\s*<([0-9A-Fa-f\s]*)>\s*>>\s*BDC/.source,  // 2: a span's text
    /<<[^>]*>>\s*BDC|\bBMC\b/.source,  // another marked span
    /\b(EMC)\b/.source,  // 3: a span's end
    /<([0-9A-Fa-f\s]*)>/.source,  // 4: a hex string
    /\(((?:\\.|[^\\)])*)\)/.source,  // 5: a literal string
    /(T[Jj]|'|")/.source,  // 6: what shows the strings
  ].join('|'), 'gs');
  let font = null;
  let shown = '';
  let pending = [];
  const spans = [];  // true for a span that has its text
  for (const m of text.matchAll(tokens)) {
    if (m[1] !== undefined) {
      font = fonts.get(m[1]);
      if (!font) throw new Error(`pdf: the content names a font it has not: ${m[1]}`);
    } else if (m[2] !== undefined) {
      if (!spans.includes(true)) shown += utf16(m[2]).replace(/^\ufeff/, '');
      spans.push(true);
    } else if (m[3] !== undefined) {
      spans.pop();
    } else if (m[4] !== undefined || m[5] !== undefined) {
      pending.push(m[4] !== undefined ? hexBytes(m[4]) : literalBytes(m[5]));
    } else if (m[6] !== undefined) {
      if (!font) throw new Error('pdf: text shown before any font');
      if (!spans.includes(true)) {
        for (const bytes of pending) {
          for (let i = 0; i + font.width <= bytes.length; i += font.width) {
            const code = font.width === 2 ? bytes.readUInt16BE(i) : bytes[i];
            shown += font.map.get(code) ?? '\ufffd';
          }
        }
        shown += ' ';
      }
      pending = [];
    } else {
      spans.push(false);
    }
  }
  return shown;
}

const ref = (dict, key) => {
  const m = new RegExp(`/${key} (\\d+) 0 R`).exec(dict);
  return m ? Number(m[1]) : null;
};

// [{ text, images }] a page, in the document's order.
export function pdfPages(bytes) {
  const all = objects(bytes);
  const catalogue = [...all.values()].find((o) => /\/Type \/Catalog\b/.test(o.dict));
  if (!catalogue) throw new Error('pdf: no catalogue');
  const pageNumbers = [];
  const walk = (n) => {
    const node = all.get(n);
    if (!node) throw new Error(`pdf: no object ${n}`);
    if (/\/Type \/Pages\b/.test(node.dict)) {
      for (const [, kid] of /\/Kids \[([^\]]*)\]/.exec(node.dict)[1].matchAll(/(\d+) 0 R/g)) walk(Number(kid));
    } else {
      pageNumbers.push(n);
    }
  };
  walk(ref(catalogue.dict, 'Pages'));
  return pageNumbers.map((n) => {
    const { dict } = all.get(n);
    const fonts = new Map();
    const fontDict = /\/Font <<([^>]*)>>/.exec(dict);
    for (const [, name, object] of fontDict ? fontDict[1].matchAll(/\/(\S+) (\d+) 0 R/g) : []) {
      const map = ref(all.get(Number(object)).dict, 'ToUnicode');
      if (map === null) throw new Error(`pdf: font ${name} has no ToUnicode map: its text cannot be read`);
      fonts.set(name, toUnicode(all.get(map).stream));
    }
    const contents = /\/Contents (?:(\d+) 0 R|\[([^\]]*)\])/.exec(dict);
    if (!contents) throw new Error(`pdf: page object ${n} has no contents`);
    const parts = contents[1] ? [contents[1]] : [...contents[2].matchAll(/(\d+) 0 R/g)].map((r) => r[1]);
    const text = parts.map((p) => contentText(all.get(Number(p)).stream, fonts)).join(' ');
    const xobjects = /\/XObject <<([^>]*)>>/.exec(dict);
    const images = xobjects ? [...xobjects[1].matchAll(/(\d+) 0 R/g)]
      .filter((r) => /\/Subtype \/Image\b/.test(all.get(Number(r[1])).dict)).length : 0;
    return { text, images };
  });
}
