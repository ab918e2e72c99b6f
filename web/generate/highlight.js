// A small C++ highlighter for the program pages: the text is cut into
// comments, strings, preprocessor lines, numbers, keywords and the rest, and
// every piece is HTML-escaped before it is wrapped in its <span>.
'use strict';

const KEYWORDS = new Set(('alignas alignof and asm auto bool break case catch char char16_t char32_t char8_t class ' +
  'co_await co_return co_yield concept const const_cast consteval constexpr constinit continue decltype default ' +
  'delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline int long ' +
  'mutable namespace new noexcept not nullptr operator or override private protected public register ' +
  'reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch template ' +
  'this thread_local throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while')
  .split(' '));

// One alternative a kind, tried in this order at each place.
const TOKEN = new RegExp([
  '(\\/\\/[^\\n]*|\\/\\*[\\s\\S]*?(?:\\*\\/|$))',                  // 1 comment
  '(R"([^(\\s]{0,16})\\([\\s\\S]*?\\)\\3"|"(?:\\\\.|[^"\\\\\\n])*"?|\'(?:\\\\.|[^\'\\\\\\n])*\'?)', // 2 string
  '(^[ \\t]*#[ \\t]*include[ \\t]*<[^>\\n]*>|^[ \\t]*#[ \\t]*[a-z]+)', // 4 preprocessor directive
  '(\\b(?:0[xX][0-9a-fA-F\']+|\\d[\\d\']*(?:\\.\\d*)?(?:[eE][+-]?\\d+)?)[uUlLfF]*\\b)', // 5 number
  '([A-Za-z_]\\w*)',                                               // 6 word
].join('|'), 'gm');

function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

function span(kind, text) {
  return '<span class="' + kind + '">' + escapeHtml(text) + '</span>';
}

// The source as HTML for a <pre><code>: escaped, with spans of classes
// c (comment), s (string), p (preprocessor), n (number), k (keyword).
function highlightCpp(source) {
  let out = '', at = 0, m;
  TOKEN.lastIndex = 0;
  while ((m = TOKEN.exec(source)) !== null) {
    if (m[0] === '') { TOKEN.lastIndex++; continue; }
    out += escapeHtml(source.slice(at, m.index));
    if (m[1] !== undefined) out += span('c', m[1]);
    else if (m[2] !== undefined) out += span('s', m[2]);
    else if (m[4] !== undefined) out += span('p', m[4]);
    else if (m[5] !== undefined) out += span('n', m[5]);
    else if (KEYWORDS.has(m[6])) out += span('k', m[6]);
    else out += escapeHtml(m[6]);
    at = TOKEN.lastIndex;
  }
  return out + escapeHtml(source.slice(at));
}

module.exports = { highlightCpp, escapeHtml };
